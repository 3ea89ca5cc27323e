/*
 * Turns a click on the picture into a painted region and saved progress. An accepted click becomes
 * a picture pixel, which then starts the first zoom, fills a matching region nearby or sets off a
 * bomb. A tapped fill is recorded at once, shown by a radial reveal and saved when that ends,
 * while FillRegionNow saves without a reveal. Fills awaiting their reveal stand in m_unsaved, and
 * whichever of SaveAfterReveal and FinishPendingSaves takes an entry out first does its save.
 * minPt and maxPt hold the bounds of the current fill and are reset before each one.
 */
#include "paint/canvas/CanvasTap.h"

#include "core/ConstantUtils.h"
#include "core/DebugDataStore.h"
#include "core/FileHelper.h"
#include "core/NoneSpaceTipPage.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"
#include "imaging/pixels/ColorSpaceConstant.h"
#include "imaging/textures/TextureUtils.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/canvas/ColorHelper.h"
#include "paint/complete/PictureBook.h"
#include "paint/fill/PaintedPictureRecords.h"
#include "paint/fill/RadialFillManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The probe around a tap, in search order: reach 24 along the axes, 16 on the diagonals.
constexpr std::array<IntPoint, 32> kProbe{{
    {0, 0},     {5, 0},  {10, 0},  {16, 0},  {24, 0},  {5, 5},   {10, 10},   {8, 8},
    {16, 16},   {0, 5},  {0, 10},  {0, 16},  {0, 24},  {-5, 8},  {-10, 8},   {-8, 8},
    {-16, 16},  {-5, 0}, {-10, 0}, {-16, 0}, {-24, 0}, {-5, -5}, {-10, -10}, {-8, -8},
    {-16, -16}, {0, -5}, {0, -8},  {0, -16}, {0, -24}, {5, -5},  {10, -10},  {8, -8},
}};

// The value of a per-pixel map at (x, y); 0 outside the picture, where a point would read a pixel
// of another row, and past the map's end.
template <typename Value>
int PixelOf(const std::vector<Value>& map, int x, int y, int width, int height) {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
    // An empty map gives 0 everywhere, which callers read as no region or no colour.
    return index < map.size() ? map[index] : 0;
}

}  // namespace

void CanvasTap::PointerUp(engine::Vector2 screen) {
    // Compares only the press and release points. The bomb branch of TapAtPixel uses the result; a
    // normal fill goes ahead regardless.
    isMoving = engine::Vector2::Distance(screen, pressPosition) > kMoveThreshold;
}

bool CanvasTap::PointerClick(engine::Vector2 screen, engine::Vector2 delta) {
    // Squared lengths are compared, which makes pointerDelta a squared distance: a limit of 100
    // would allow a movement of 10.
    if (delta.SquaredLength() > ColorSpaceConstant::pointerDelta) return false;
    if (const engine::Input* input = engine::Input::Current(); input && input->TouchCount() > 1) return false;
    if (CameraDrag* drag = m_canvas.dragComp.Get(); drag && drag->isMoving()) {
        // A glide to a point lasts over a second; a tap then is kept, not lost. A drag's or a
        // fling's end is no tap.
        const bool dragging = CameraDrag::touchBegan && CameraDrag::isCameraDraging;
        if (!drag->doingHelp || dragging || m_canvas.completion.isCompleted ||
            tapsAfterGlide.size() >= kMaxTapsAfterGlide)
            return false;
        // The pixel is worked out now, because the glide keeps moving the camera and the same
        // screen point would later lie over another pixel.
        tapsAfterGlide.push_back({PixelAt(screen), screen});
        return true;
    }
    HandleSingleTap(screen);
    // True means the click was accepted as a tap, not that a region was filled.
    return true;
}

IntPoint CanvasTap::PixelAt(engine::Vector2 screen) const {
    const TexturePixel pixel = TextureUtils::ScreenPosToTextureCoordinateByCenter(
        m_canvas.dragCam, m_canvas.GetTransform(), m_canvas.texWidth, m_canvas.texHeight,
        {screen.x, screen.y, 0.0f}, m_canvas.unitsToPixels);
    return {pixel.x, pixel.y};
}

void CanvasTap::HandleSingleTap(engine::Vector2 screen) {
    if (m_canvas.completion.isCompleted) return;
    TapAtPixel(PixelAt(screen), screen);
}

void CanvasTap::PlayTapsAfterGlide() {
    if (tapsAfterGlide.empty()) return;
    // The queue waits until the glide has ended.
    if (const CameraDrag* drag = m_canvas.dragComp.Get(); drag && drag->doingHelp) return;
    // The queue is emptied before any tap is played, so a tap queued meanwhile cannot disturb the
    // list being walked. The clear is needed because a moved-from vector has no guaranteed
    // content.
    const std::vector<GlideTap> taps = std::move(tapsAfterGlide);
    tapsAfterGlide.clear();
    for (const GlideTap& tap : taps) TapAtPixel(tap.pixel, tap.screen);
}

void CanvasTap::TapAtPixel(IntPoint pixel, engine::Vector2 screen) {
    CardMaskController& canvas = m_canvas;
    // Completion is tested here as well, since queued taps do not pass through HandleSingleTap and
    // the picture may have been completed while they waited.
    if (canvas.completion.isCompleted || !IsValidPoint(pixel, canvas.texWidth, canvas.texHeight)) return;
    CameraZoomComponent* zoom = canvas.czc.Get();
    CameraDrag* drag = canvas.dragComp.Get();
    // CancelFirstZoom counts its reads, so the order of these tests matters: it is not read once
    // firstClick is set or while either component is missing.
    if (!firstClick && zoom && drag && !zoom->CancelFirstZoom() && !Player::Instance().isGuiding) {
        const engine::Camera* camera = canvas.dragCam;
        const float z = camera && camera->GetTransform() ? camera->GetTransform()->Position().z : 0.0f;
        // The pixel's offset from the picture's centre becomes world units: in a picture 1024
        // wide, x = 612 lies 100 * pixelToUnit to the right. The camera's own z is passed on so
        // that the glide does not change its depth.
        drag->TranslateToPos(
            {canvas.pixelToUnit * static_cast<float>(pixel.x - canvas.texWidth / 2),
             canvas.pixelToUnit * static_cast<float>(pixel.y - canvas.texHeight / 2) + kFirstTapLift, z},
            nullptr);
        zoom->FirstZoom();
        firstClick = true;
        // The first tap only zooms in; it fills nothing.
        return;
    }
    // Index 0 means that no colour is selected.
    if (canvas.SelectedColorIndex() == 0) return;
    if (!canvas.powerups.isUsedBomb) {
        static_cast<void>(FillBestMatchRegion(pixel));
        return;
    }
    if (isMoving) return;
    if (PlayerPrefHelper::GetInstance().curBombCount() > 0 || DebugDataStore::isUnlimitBomb) {
        canvas.powerups.StartBomb(pixel, screen);
        return;
    }
    if (canvas.powerups.host) canvas.powerups.host->OpenBombShop();
}

bool CanvasTap::IsValidPoint(IntPoint point, int width, int height) {
    // (0, 0) is refused although it lies inside the picture; it is also the value of a default
    // IntPoint.
    if (point.x == 0 && point.y == 0) return false;
    return point.x >= 0 && point.x < width && point.y >= 0 && point.y < height;
}

std::vector<IntPoint> CanvasTap::GetPotentialPointList(IntPoint centre) const {
    std::vector<IntPoint> points;
    points.reserve(kProbe.size());
    points.push_back(centre);
    const int width = m_canvas.texWidth;
    const int height = m_canvas.texHeight;
    // Starts at 1 because the centre has already been added. Probes beyond the edge are pulled
    // back to the border: 1020 + 16 in a width of 1024 gives 1023. The inner max keeps the clamp's
    // bounds in order for an empty picture.
    for (size_t i = 1; i < kProbe.size(); ++i) {
        points.push_back({std::clamp(centre.x + kProbe[i].x, 0, std::max(width - 1, 0)),
                          std::clamp(centre.y + kProbe[i].y, 0, std::max(height - 1, 0))});
    }
    return points;
}

int CanvasTap::UidAtPoint(int x, int y) const {
    return PixelOf(m_canvas.fill.fillEng.uidMap, x, y, m_canvas.texWidth, m_canvas.texHeight);
}

int CanvasTap::PalatteIndexAtPoint(int x, int y) const {
    return PixelOf(m_canvas.fill.fillEng.palatteMap, x, y, m_canvas.texWidth, m_canvas.texHeight);
}

// Call this only after a fill has succeeded. Both fill paths run it before their save, so the step
// is on record by then.
void CanvasTap::MarkPainted(int uid, IntPoint point) {
    ++paintedNum;
    m_canvas.fill.opProgress.AddStep(uid, point.x, point.y);
    if (m_canvas.NumberManager) m_canvas.NumberManager->ShowNumberByID(uid, false);
    std::erase(m_canvas.fill.lastHighlightList, uid);
}

int CanvasTap::FillBestMatchRegion(IntPoint point) {
    int uid = 0;
    IntPoint fillPoint = point;
    // The fill starts from the probe that matched, since the tapped pixel itself may lie outside
    // the region.
    GetAttaptUid(point, uid, fillPoint);
    if (uid == 0) return kFillNoMatch;
    // The corners start inverted, low at the largest side and high at 0, so that bounds narrowed
    // from them fit this fill and nothing remains of the previous one.
    minPt = {CardMaskController::kMaxPictureSide, CardMaskController::kMaxPictureSide};
    maxPt = {0, 0};
    int count = 0;
    // A fill that clears no pixel would start no reveal and so never save: it is refused as well.
    if (!DoFillAlgorithm(fillPoint.x, fillPoint.y, count) || count < 1) return kFillRefused;
    MarkPainted(uid, fillPoint);
    // The save runs when the reveal ends, by when the player may have picked another colour: the
    // progress it reports is the filled region's colour's.
    const int colour = PalatteIndexAtPoint(fillPoint.x, fillPoint.y);
    // Several reveals can overlap, even in one colour; the serial tells their saves apart.
    const int serial = ++m_nextSerial;
    // Must come before DoRadialFill, which runs the action at once when there is no reveal
    // manager. SaveAfterReveal would then find no entry and skip the save.
    m_unsaved.push_back({serial, colour});
    DoRadialFill(
        m_canvas.fill.fillEng.fillRuns, fillPoint,
        [this, serial, colour] { m_canvas.StartTask(SaveAfterReveal(serial, colour)); }, count);
    OnClickImg.Raise();
    return kFillDone;
}

int CanvasTap::FillRegionNow(IntPoint point, int uid) {
    if (uid == 0) return kFillNoMatch;
    // The uid comes from the caller instead of the probe search, which passes over finished
    // regions, so it has to be tested here.
    if (m_canvas.IsRegionFinished(uid)) return kFillRefused;
    minPt = {CardMaskController::kMaxPictureSide, CardMaskController::kMaxPictureSide};
    maxPt = {0, 0};
    std::erase(m_canvas.fill.lastHighlightList, uid);
    int count = 0;
    if (!DoFillAlgorithm(point.x, point.y, count)) return kFillRefused;
    MarkPainted(uid, point);
    // By uid: the region list need not be in uid order.
    const ArtRegion* region = m_canvas.fill.artData ? m_canvas.fill.artData->GetRegionInfo(uid) : nullptr;
    // A region missing from the data gives colour 0: the fill is still saved and the total still
    // reported, but no single colour's progress is updated.
    if (SaveFill(region ? region->palatteId : 0)) m_canvas.completion.CheckCompletion();
    return kFillDone;
}

// The first match in probe order wins, not the nearest: (24, 0) is tried before (5, 5). When
// nothing matches, uid stays 0 and foundPoint stays the tapped point.
void CanvasTap::GetAttaptUid(IntPoint point, int& uid, IntPoint& foundPoint, AnyColour any) const {
    uid = 0;
    foundPoint = point;
    for (const IntPoint probe : GetPotentialPointList(point)) {
        const int found = UidAtPoint(probe.x, probe.y);
        // Finished regions are passed over, so a tap just inside one can still reach an unfinished
        // neighbour.
        if (found < 1 || m_canvas.IsRegionFinished(found)) continue;
        const int colour = PalatteIndexAtPoint(probe.x, probe.y);
        if (colour < 1) continue;
        if (colour == m_canvas.SelectedColorIndex() || any == AnyColour::Yes) {
            uid = found;
            foundPoint = probe;
            return;
        }
    }
}

bool CanvasTap::DoFillAlgorithm(int x, int y, int& count) {
    return m_canvas.fill.DoFillAlgorithm(x, y, minPt, maxPt, count);
}

std::shared_ptr<engine::Texture2D> CanvasTap::RevealTexture(std::span<const PixelRun> runs, int pictureWidth,
                                                            IntPoint low, IntPoint size) {
    if (size.x <= 0 || size.y <= 0 || pictureWidth <= 0) return nullptr;
    // Every pixel is written once, row by row: clear up to a run, the reveal colour over it.
    engine::Image image = engine::Image::CreateUninitialised(size.x, size.y, engine::PixelFormat::RGBA32);
    auto* pixels = reinterpret_cast<engine::Color32*>(image.pixels.data());
    // This pointer only moves forward across all rows, so the runs must be sorted by start, and
    // each must stay within one picture row.
    const PixelRun* run = runs.data();
    const PixelRun* const last = runs.data() + runs.size();
    for (int y = 0; y < size.y; ++y) {
        engine::Color32* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(size.x);
        const int pictureRow = low.y + y;
        // The first column of this row not yet written.
        int done = 0;
        for (; run != last; ++run) {
            const int runRow = run->start / pictureWidth;
            // A run of a later row is left for its own turn; one above the box is skipped for
            // good.
            if (runRow > pictureRow) break;
            if (runRow < pictureRow) continue;
            // The column inside the box. With a picture 1000 wide and low at (10, 4), a run
            // starting at 5020 is in row 5, box row 1, at x = 5020 - 5000 - 10 = 10. A length of 5
            // clears columns 0 to 9, colours 10 to 14 and sets done to 15.
            const int x = run->start - runRow * pictureWidth - low.x;
            // The clamps keep writes inside the row and never before done, so a run that sticks
            // out or overlaps is cut.
            const int first = std::clamp(x, done, size.x), end = std::clamp(x + run->length, first, size.x);
            std::fill(row + done, row + first, engine::Color32::Clear());
            std::fill(row + first, row + end, ColorSpaceConstant::baseColor);
            done = end;
        }
        // Clears the rest, or the whole row if it had no run; the image was created without
        // initial contents.
        std::fill(row + done, row + size.x, engine::Color32::Clear());
    }
    auto texture = engine::Texture2D::FromImage(std::move(image));
    texture->Apply();
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    return texture;
}

void CanvasTap::DoRadialFill(std::span<const PixelRun> runs, IntPoint fillPoint, std::function<void()> action,
                             int count) {
    // Returns without running the action, so the caller has to rule out an empty fill itself, as
    // FillBestMatchRegion does.
    if (count < 1) return;
    const int width = m_canvas.texWidth;
    const int height = m_canvas.texHeight;
    // Both corners are inclusive, hence the + 1: columns 10 to 19 are 10 pixels.
    const IntPoint size{maxPt.x - minPt.x + 1, maxPt.y - minPt.y + 1};
    // Centre relative to the picture centre; x.5 rounds to the even neighbour.
    const auto centreOf = [](int low, int side, int extent) {
        // For low 100, side 1000 and extent 50, n is 100 - 500 + 25 = -375, and -374.5 rounds to
        // -374.
        const int n = low - side / 2 + extent / 2;
        return static_cast<int>(std::nearbyint(static_cast<double>(n) + 0.5));
    };
    const IntPoint centre{centreOf(minPt.x, width, size.x), centreOf(minPt.y, height, size.y)};
    // Counted from the box's low corner, like the pixels of the reveal texture.
    const IntPoint click{fillPoint.x - minPt.x, fillPoint.y - minPt.y};
    std::shared_ptr<engine::Texture2D> texture = RevealTexture(runs, width, {minPt.x, minPt.y}, size);
    // The manager is created at the first reveal and reused by later ones.
    if (!radialMgr && m_canvas.GetObject()) {
        engine::Object& holder =
            m_canvas.GetObject()->GetWorld().CreateObject("RadialFillManager", m_canvas.GetObject());
        // Just in front of the white mask, behind the line art (which sorts later).
        holder.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.05f});
        radialMgr = engine::Handle<RadialFillManager>(&holder.AddComponent<RadialFillManager>());
    }
    RadialFillManager* manager = radialMgr.Get();
    if (!manager) {
        // Without a manager no reveal will ever end, so the action runs now; otherwise the fill
        // would wait for its save.
        if (action) action();
        return;
    }
    manager->Fill(click, centre, size, std::move(texture), std::move(action));
}

engine::Task<> CanvasTap::SaveAfterReveal(int fillSerial, int palatteId) {
    // A fill the page saved already when it left is not saved twice.
    const auto pending = std::find_if(m_unsaved.begin(), m_unsaved.end(),
                                      [fillSerial](const Unsaved& u) { return u.serial == fillSerial; });
    if (pending == m_unsaved.end()) co_return;
    // Removed before saving, so that FinishPendingSaves cannot take the same fill again.
    m_unsaved.erase(pending);
    if (SaveFill(palatteId)) m_canvas.completion.CheckCompletion();
    co_await engine::NextFrame();
}

void CanvasTap::FinishPendingSaves() {
    if (m_unsaved.empty()) return;
    const std::vector<Unsaved> pending = std::move(m_unsaved);
    m_unsaved.clear();
    // One file write covers them all; each colour's progress is brought up to date.
    if (!SaveFill(pending.front().palatteId, Thumbnail::Skip)) return;
    // Starts at 1 because SaveFill has already updated the first entry's colour.
    for (size_t i = 1; i < pending.size(); ++i) UpdateProgress(pending[i].palatteId);
}

bool CanvasTap::SaveFill(int palatteId, Thumbnail thumbnail) {
    CardMaskController& canvas = m_canvas;
    if (!m_packageDropped) {
        // The uncoloured preview package is stale once the picture has colours of its own.
        m_packageDropped = true;
        const std::string package = FileHelper::ThumbnailFileNameForCard(canvas.cardVO.id);
        PaintedPictureRecords* records = engine::FindService<PaintedPictureRecords>();
        if (records && records->IsPackageCached(package)) records->DropCachedPackage(package);
    }
    // The file is written first: the fill count, the records, the thumbnail and the shown progress
    // change only after a successful save.
    if (!SaveOp()) return false;
    ++m_savedFillCount;
    if (PaintedPictureRecords* records = engine::FindService<PaintedPictureRecords>())
        records->PictureChanged(canvas.cardName);
    canvas.completion.book.FillKept();
    // The card shows this progress even if the game is killed before the page is left.
    if (thumbnail == Thumbnail::Write) canvas.completion.DumpThumbnail();
    UpdateProgress(palatteId);
    return true;
}

engine::Status CanvasTap::SaveOp() {
    const std::string& id = m_canvas.cardVO.id;
    const std::string path = FileHelper::OpDataPathForCard(id);
    // A missing path becomes an error like a failed write, so both end in the same log line and
    // the same tip to the player.
    engine::Status saved = path.empty() ? engine::Status(engine::Error("no progress file for picture " + id))
                                        : m_canvas.fill.SaveOpCommands(path);
    m_lastSaveStatus = saved;
    if (!saved) {
        // The fill stays in memory only: the player must learn that it was not kept.
        engine::Log::Error("progress of {} not saved: {}", id, saved.GetError().Message());
        NoneSpaceTipPage::Get().ShowNoneSpaceTip(FileHelper::kNoneSpaceTextId);
    }
    return saved;
}

void CanvasTap::UpdateProgress(int palatteId) {
    CardMaskFill& fill = m_canvas.fill;
    // Colour 0 or below skips the single colour's part, but the total below is still sent to the
    // listeners.
    if (palatteId > 0) {
        const float colour = fill.FillProgressOfPalatteIndex(palatteId);
        fill.palProgressDict[palatteId] = colour;
        // The strip fills the colour's ring, and a finished colour leaves the row.
        if (CanvasPalette* strip = m_canvas.palette ? m_canvas.palette : engine::FindService<CanvasPalette>())
            strip->SetProgressOfPalatte(palatteId, colour);
    }
    const float total = PictureBook::ShownProgress(m_canvas.FilledProgress());
    OnProgressShow.Raise(total);
    OnSingleStepPaintedForActivity.Raise();
}
