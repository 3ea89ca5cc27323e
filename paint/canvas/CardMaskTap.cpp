// The canvas's tap path: click acceptance, the probe around the touch, the fill, its radial reveal
// and the save after it, and the per-frame update of the labels by zoom.

#include "core/ConstantUtils.h"
#include "core/DebugDataStore.h"
#include "core/FileHelper.h"
#include "core/NoneSpaceTipPage.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "imaging/pixels/ColorSpaceConstant.h"
#include "imaging/textures/TextureUtils.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/canvas/ColorHelper.h"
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
    // Checked before the index is built: with a width of 100, x -1 on row 1 would give index 99,
    // the last pixel of row 0.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
    return index < map.size() ? map[index] : 0;
}

}  // namespace

void CardMaskController::OnPointerDown(const engine::PointerEventData& eventData) {
    pressPosition = eventData.position;
}

void CardMaskController::OnPointerUp(const engine::PointerEventData& eventData) {
    // Set on release and read by TapAtPixel, where a press that travelled too far starts no bomb.
    // An ordinary fill does not look at it.
    isMoving = engine::Vector2::Distance(eventData.position, pressPosition) > kMoveThreshold;
}

void CardMaskController::OnPointerClick(const engine::PointerEventData& eventData) {
    if (eventData.delta.SquaredLength() > ColorSpaceConstant::pointerDelta) return;
    if (const engine::Input* input = engine::Input::Current(); input && input->TouchCount() > 1) return;
    if (dragComp && dragComp->isMoving()) {
        // A glide to a point lasts over a second; a tap then is kept, not lost. A drag's or a
        // fling's end is no tap.
        const bool dragging = CameraDrag::touchBegan && CameraDrag::isCameraDraging;
        if (dragComp->doingHelp && !dragging && !isCompleted && tapsAfterGlide.size() < kMaxTapsAfterGlide) {
            // The pixel is worked out now, while the camera is still where the player saw it;
            // after the glide the same screen point would lie over another part of the picture.
            tapsAfterGlide.push_back(PointerPixel());
            OnClickImage.Raise();
        }
        return;
    }
    HandleSingleTap();
    OnClickImage.Raise();
}

IntPoint CardMaskController::PointerPixel() const {
    const engine::Input* input = engine::Input::Current();
    const engine::Vector2 screen = input ? input->PointerPosition() : engine::Vector2{};
    const TexturePixel pixel = TextureUtils::ScreenPosToTextureCoordinateByCenter(
        dragCam, GetTransform(), texWidth, texHeight, {screen.x, screen.y, 0.0f}, unitsToPixels);
    return {pixel.x, pixel.y};
}

void CardMaskController::HandleSingleTap() {
    if (isCompleted || !engine::Input::Current()) return;
    TapAtPixel(PointerPixel());
}

// Called from each Update and does nothing until the glide is over. The list is moved out first,
// so a handler run by TapAtPixel can queue new taps without disturbing the loop.
void CardMaskController::PlayTapsAfterGlide() {
    if (tapsAfterGlide.empty() || (dragComp && dragComp->doingHelp)) return;
    const std::vector<IntPoint> taps = std::move(tapsAfterGlide);
    tapsAfterGlide.clear();
    for (const IntPoint pixel : taps) TapAtPixel(pixel);
}

// Decides what one tap does, in this order: a first tap may only move and zoom the camera, a tap
// with no colour selected is dropped, and then either a region is filled or, with the bomb in use,
// a bomb starts or its shop opens.
void CardMaskController::TapAtPixel(IntPoint pixel) {
    if (isCompleted || !IsValidPoint(pixel, texWidth, texHeight)) return;
    if (!firstClick && czc && dragComp && !czc->CancelFirstZoom() && !Player::Instance().isGuiding) {
        const float z = dragCam && dragCam->GetTransform() ? dragCam->GetTransform()->Position().z : 0.0f;
        // The target is measured from the picture's centre: with a width of 1000 and 0.01 units a
        // pixel, x 750 gives 0.01 * (750 - 500) = 2.5. The camera keeps its own z. The tap is
        // spent on this move and fills nothing.
        dragComp->TranslateToPos(
            {pixelToUnit * static_cast<float>(pixel.x - texWidth / 2),
             pixelToUnit * static_cast<float>(pixel.y - texHeight / 2) + kFirstTapLift, z},
            nullptr);
        czc->FirstZoom();
        firstClick = true;
        return;
    }
    if (SelectedColorIndex() == 0) return;
    if (!isUsedBomb) {
        static_cast<void>(FillBestMatchRegion(pixel));
        return;
    }
    if (isMoving) return;
    if (PlayerPrefHelper::GetInstance().curBombCount() > 0 || DebugDataStore::isUnlimitBomb) {
        StartBomb(pixel);
        return;
    }
    if (powerupHost) powerupHost->OpenBombShop();
}

bool CardMaskController::IsValidPoint(IntPoint point, int width, int height) {
    // The corner pixel (0, 0) is refused although it lies in the picture, so a tap that maps there
    // does nothing.
    if (point.x == 0 && point.y == 0) return false;
    return point.x >= 0 && point.x < width && point.y >= 0 && point.y < height;
}

// The tapped pixel comes first and unclamped; the others are pulled to the picture's edge, so near
// a border some repeat. At x 2 the x offsets from -5 to -24 all give 0. The max with 0 keeps the
// clamp's range valid for a picture of size 0.
std::vector<IntPoint> CardMaskController::GetPotentialPointList(IntPoint centre) const {
    std::vector<IntPoint> points;
    points.reserve(kProbe.size());
    points.push_back(centre);
    for (size_t i = 1; i < kProbe.size(); ++i) {
        points.push_back({std::clamp(centre.x + kProbe[i].x, 0, std::max(texWidth - 1, 0)),
                          std::clamp(centre.y + kProbe[i].y, 0, std::max(texHeight - 1, 0))});
    }
    return points;
}

int CardMaskController::UidAtPoint(int x, int y) const {
    return PixelOf(fill.fillEng.uidMap, x, y, texWidth, texHeight);
}

int CardMaskController::PalatteIndexAtPoint(int x, int y) const {
    return PixelOf(fill.fillEng.palatteMap, x, y, texWidth, texHeight);
}

bool CardMaskController::IsRegionFinished(int uid) const {
    const std::vector<int>& filled = fill.opProgress.filledRegions;
    return std::find(filled.begin(), filled.end(), uid) != filled.end();
}

// Finds a region near the point, fills it in the model, records the step and starts the reveal.
// The filling state stays on after a success and is ended by SaveAfterFill once the reveal calls
// back; a refused fill ends it here.
int CardMaskController::FillBestMatchRegion(IntPoint point) {
    int uid = 0;
    IntPoint fillPoint = point;
    GetAttaptUid(point, uid, fillPoint);
    if (uid == 0) return kFillNoMatch;
    minPt = {kMaxPictureSide, kMaxPictureSide};
    maxPt = {0, 0};
    SetIsFilling(true);
    int count = 0;
    // A fill that clears no pixel would start no reveal and so never save: it is refused as well.
    if (!DoFillAlgorithm(fillPoint.x, fillPoint.y, count) || count < 1) {
        SetIsFilling(false);
        return kFillRefused;
    }
    ++paintedNum;
    // Recorded before the reveal starts, so another tap on the region during it is passed over by
    // IsRegionFinished.
    fill.opProgress.AddStep(uid, fillPoint.x, fillPoint.y);
    if (NumberManager) NumberManager->ShowNumberByID(uid, false);
    // The next highlight pass restores the regions in this list, and a filled region needs no
    // restoring.
    std::erase(fill.lastHighlightList, uid);
    // The save runs when the reveal ends, by when the player may have picked another colour: the
    // progress it reports is the filled region's colour's.
    const int colour = PalatteIndexAtPoint(fillPoint.x, fillPoint.y);
    DoRadialFill(
        fill.fillEng.pointNodeArray, fillPoint, [this, colour] { StartTask(SaveAfterFill(colour)); }, count);
    OnClickImg.Raise();
    return kFillDone;
}

// The first match in probe order wins, which is not always the nearest: offset (24, 0) is tried
// before (5, 5). Background and finished regions are passed over, and with a bomb in use the
// colour need not match. uid stays 0 when nothing fits.
void CardMaskController::GetAttaptUid(IntPoint point, int& uid, IntPoint& foundPoint) const {
    uid = 0;
    foundPoint = point;
    for (const IntPoint probe : GetPotentialPointList(point)) {
        const int found = UidAtPoint(probe.x, probe.y);
        if (found < 1 || IsRegionFinished(found)) continue;
        const int colour = PalatteIndexAtPoint(probe.x, probe.y);
        if (colour < 1) continue;
        if (colour == SelectedColorIndex() || isUsedBomb) {
            uid = found;
            foundPoint = probe;
            return;
        }
    }
}

bool CardMaskController::DoFillAlgorithm(int x, int y, int& count) {
    return fill.DoFillAlgorithm(x, y, minPt, maxPt, count);
}

// Works in box coordinates counted from minPt: the points are shifted first, then the click and
// the texture use the same origin. Both corners belong to the box, so one from 10 to 14 is 5
// pixels wide.
void CardMaskController::DoRadialFill(std::span<QuilletSpace::Point> points, IntPoint fillPoint,
                                      std::function<void()> action, int count) {
    if (count < 1) return;
    ColorHelper::TranlateToMin(points, count, minPt);
    const IntPoint size{maxPt.x - minPt.x + 1, maxPt.y - minPt.y + 1};
    // Centre relative to the picture centre; x.5 rounds to the even neighbour.
    const auto centreOf = [](int low, int side, int extent) {
        // With low 10, side 100 and extent 5, n is 10 - 50 + 2 = -38 and -37.5 rounds to -38; n =
        // -39 gives -38.5, which also rounds to -38.
        const int n = low - side / 2 + extent / 2;
        return static_cast<int>(std::nearbyint(static_cast<double>(n) + 0.5));
    };
    const IntPoint centre{centreOf(minPt.x, texWidth, size.x), centreOf(minPt.y, texHeight, size.y)};
    const IntPoint click{fillPoint.x - minPt.x, fillPoint.y - minPt.y};
    std::shared_ptr<engine::Texture2D> texture = TextureUtils::CreateTextureByColorList(
        {0, 0}, {size.x - 1, size.y - 1}, points.first(static_cast<size_t>(count)), count);
    if (!radialMgr && GetObject()) {
        engine::Object& holder = GetObject()->GetWorld().CreateObject("RadialFillManager", GetObject());
        // Just in front of the white mask, behind the line art (which sorts later).
        holder.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.05f});
        radialMgr = &holder.AddComponent<RadialFillManager>();
    }
    // With no object to hold the reveal the action still runs, because the save and the end of the
    // filling state hang on it.
    if (!radialMgr) {
        if (action) action();
        return;
    }
    radialMgr->Fill(click, centre, size, std::move(texture), std::move(action));
}

// Runs when the reveal is over. The first call also drops the card's cached package, if there is
// one, and the flag keeps later fills from repeating that. A failed save skips the progress update
// and the completion check, but the filling state is ended on both paths.
engine::Task<> CardMaskController::SaveAfterFill(int palatteId) {
    if (!isClearBundleCache) {
        isClearBundleCache = true;
        const std::string package = FileHelper::ThumbnailFileNameForCard(cardVO.id);
        PaintedPictureRecords* records = engine::FindService<PaintedPictureRecords>();
        if (records && records->IsPackageCached(package)) records->DropCachedPackage(package);
    }
    if (SaveFillStep()) {
        UpdateProgressBomb(palatteId);
        CheckCompletion();
    }
    SetIsFilling(false);
    co_await engine::NextFrame();
}

// The progress file goes first: a failed write returns before the count, the records and the
// thumbnail are touched, so none of them shows a step that was not saved.
bool CardMaskController::SaveFillStep(bool writeThumbnail) {
    if (!SaveOp()) return false;
    ++m_savedFillCount;
    if (PaintedPictureRecords* records = engine::FindService<PaintedPictureRecords>())
        records->PictureChanged(cardName);
    UpdatePaintedDataList();
    // The card shows this progress even if the game is killed before the page is left.
    if (writeThumbnail) DumpThumbnail();
    return true;
}

engine::Status CardMaskController::SaveOp() {
    const std::string path = FileHelper::OpDataPathForCard(cardVO.id);
    // An empty path becomes an error here so that it takes the same route as a failed write: kept
    // in m_lastSaveStatus, logged and shown to the player.
    engine::Status saved = path.empty()
                               ? engine::Status(engine::Error("no progress file for picture " + cardVO.id))
                               : fill.SaveOpCommands(path);
    m_lastSaveStatus = saved;
    if (!saved) {
        // The fill stays in memory only: the player must learn that it was not kept.
        engine::Log::Error("progress of {} not saved: {}", cardVO.id, saved.GetError().Message());
        NoneSpaceTipPage::Get().ShowNoneSpaceTip(FileHelper::kNoneSpaceTextId);
    }
    return saved;
}

void CardMaskController::UpdatePaintedDataList() {
    if (_isPaintSave) return;
    _isPaintSave = true;
    PaintedPictureRecords* records = engine::FindService<PaintedPictureRecords>();
    if (!records) return;
    records->AddPictureData(ConstantUtils::PaintedPictureID, cardName);
    if (!records->PaintedNewContains(cardName))
        records->AddPictureData(ConstantUtils::PaintedNewPictureID, cardName);
}

void CardMaskController::UpdateProgressBomb(int palatteId) {
    const float colour = fill.FillProgressOfPalatteIndex(palatteId);
    fill.palProgressDict[palatteId] = colour;
    // The strip fills the colour's ring, and a finished colour leaves the row.
    if (CanvasPalette* strip = palette ? palette : engine::FindService<CanvasPalette>())
        strip->SetProgressOfPalatte(palatteId, colour);
    // The total has a floor, so a started picture does not show as untouched: a progress of 0.001
    // is stored and raised as 0.01.
    const float total = std::max(FilledProgress(), 0.01f);
    PlayerPrefHelper::GetInstance().SetCardProgress(cardVO.id, total);
    OnProgressShow.Raise(total);
    OnSingleStepPaintedForActivity.Raise();
}

// Counts distinct uids that the description knows, so repeated or unknown steps cannot finish a
// picture. With regions 3 and 4, the steps 3, 3, 9 count as one of two. A description without
// regions is never complete.
bool CardMaskController::IsCompleted() const {
    if (!fill.artData || fill.artData->TotalRegionCount() == 0) return false;
    const std::set<int> uids = fill.artData->GetUids();
    std::set<int> done;
    for (const int uid : fill.opProgress.filledRegions) {
        if (uids.contains(uid)) done.insert(uid);
    }
    return static_cast<int>(done.size()) >= fill.artData->TotalRegionCount();
}

void CardMaskController::Update() {
    PlayTapsAfterGlide();
    UpdateNumbers();
    UpdateFlowLight();
    const engine::Input* input = engine::Input::Current();
    if (!input) return;
    if (input->GetKeyDown(engine::KeyCode::Space)) {
        for (const auto& [id, progress] : fill.palProgressDict)
            engine::Log::Info("colour {}: {}", id, progress);
    }
    if (input->GetKeyDown(engine::KeyCode::W)) engine::Log::Info("picture filled: {}", FilledProgress());
}

void CardMaskController::UpdateNumbers() {
    if (initialOrthographicSize <= 0.0f || !dragCam) return;
    const float size = dragCam->OrthographicSize();
    // The labels depend on the camera only through its size, so panning at a constant zoom costs
    // nothing here.
    if (size == lastOrthographicSize) return;
    lastOrthographicSize = size;
    const float depth = czc ? czc->MaxScaleRatio() : 0.0f;
    // The share of the zoom range used so far: from a starting size of 5 with a depth of 4, a size
    // of 3 gives (5 - 3) / 4 = 0.5. Without a range the labels count as fully revealed.
    const float scale =
        depth > 0.0f ? std::clamp((initialOrthographicSize - size) / depth, 0.0f, 1.0f) : 1.0f;
    // The orthographic size is half the visible height, so 1000 pixels at size 5 make 1000 / 10 =
    // 100 pixels a unit.
    const float screenPixelsPerUnit =
        size > 0.0f ? static_cast<float>(dragCam->PixelHeight()) / (2.0f * size) : 0.0f;
    if (NumberManager) NumberManager->UpdateNumberHideStatus(scale, screenPixelsPerUnit);
}

void CardMaskController::ResetFlowLight() {
    flowLight = true;
    timer = ConstantUtils::flowLightTime;
}

// Counts the timer down and feeds it to the material. The finish effect is due when the timer has
// come down to completeTimer, and completeEffect then blocks a second one.
void CardMaskController::UpdateFlowLight() {
    if (!flowLight) return;
    timer -= engine::Time::DeltaTime() * lightFlowScaler;
    if (BaseSpriteRender && BaseSpriteRender->GetSharedMaterial())
        BaseSpriteRender->GetMaterial()->SetFloat("_FillValue", timer);
    if (completeEffect || timer > completeTimer) return;
    completeEffect = true;
    if (!laLayerGo || !GetTransform()) return;
    const engine::Vector3 scale = laLayerGo->GetTransform().LocalScale();
    PlayFinishEffect(*GetTransform(),
                     GetTransform()->Position() + engine::Vector3{scale.x * 0.5f, -(scale.y * 0.5f), 0.0f});
}

engine::Object* CardMaskController::PlayFinishEffect(engine::Transform& parent, engine::Vector3 position) {
    engine::Object* burst = engine::Templates::Instantiate(GetObject()->GetWorld(), "Effect/GeneralParticle");
    if (!burst) return nullptr;
    burst->GetTransform().SetParent(&parent);
    burst->GetTransform().SetPosition(position + engine::Vector3{0.0f, 0.6f, 0.0f});
    return burst;
}

void CardMaskController::ChangeCameraAction(bool on) {
    if (dragComp) dragComp->SetEnabled(on);
    if (czc) czc->SetEnabled(on);
}
