#include "coloring/page/VectorBoard.h"

#include "coloring/board/MeshFactory.h"
#include "coloring/board/NumberControl.h"
#include "coloring/files/ColorFilesManager.h"
#include "coloring/files/HomeStruct.h"
#include "coloring/page/UIPaintingPanel.h"

#include "paint/complete/CompletionRecords.h"
#include "paint/ui/PaletteController.h"

#include "core/FileHelper.h"
#include "core/SystemManagerContex.h"
#include "data/HttpUrlConfig.h"
#include "ui/UIPage.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gesture/Gesture.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "engine/io/Io.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

using Vantrel::Control::BlockStatus;
using Vantrel::Control::Coloring;

namespace {

constexpr std::string_view kPage = "UIPaintingPanel";

// The ready block a ray at a world point meets first.
BlockStatus* ReadyBlockAt(engine::World& world, engine::Vector2 point) {
    for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(point, world)) {
        auto* block = hit.object ? hit.object->GetComponent<BlockStatus>() : nullptr;
        if (block && block->status() == BlockStatus::Status::readyfill) return block;
    }
    return nullptr;
}

}  // namespace

Coloring* VectorBoard::ColoringControl() const {
    return ApplicationState::SystemManagerContex::Instance().GetSystemManager<Coloring>();
}

engine::Camera* VectorBoard::BoardCamera() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    for (const char* name : {"DragCamera", "Main Camera"}) {
        engine::Object* object = world->FindObject(name);
        if (auto* camera = object ? object->GetComponent<engine::Camera>() : nullptr) return camera;
    }
    return nullptr;
}

UIPaintingPanel* VectorBoard::Page() const {
    if (!UIPage::IsLive(kPage, m_pageSerial)) return nullptr;
    return dynamic_cast<UIPaintingPanel*>(UIPage::TryGetUIPage(kPage));
}

void VectorBoard::Open(const CardVO& picture, UIPaintingPanel& page) {
    m_picture = picture;
    m_pageSerial = page.Serial();
    m_files = engine::Handle<ColorFilesManager>(&GetObject()->AddComponent<ColorFilesManager>());
    auto& gestures = GetObject()->AddComponent<engine::GestureRecognizer>();
    gestures.onTap.AddListener([this](const engine::GestureEvent& gesture) { OnTap(gesture); }, this);
    gestures.onDrag.AddListener([this](const engine::GestureEvent& gesture) { OnDrag(gesture); }, this);
    gestures.onPinch.AddListener([this](const engine::GestureEvent& gesture) { OnPinch(gesture); }, this);
    m_gestures = engine::Handle<engine::GestureRecognizer>(&gestures);
    if (engine::Camera* camera = BoardCamera()) {
        camera->SetOrthographicSize(kStartCameraSize);
        camera->GetObject()->GetTransform().SetPosition({0, 0, -10});
    }
    LoadFiles();
}

void VectorBoard::Retry() { LoadFiles(); }

void VectorBoard::LoadFiles() {
    std::optional<Vantrel::Data::Struct::HomeStruct::Details> details =
        Vantrel::Data::Struct::HomeStruct::Details::ForPicture(m_picture.uid, m_picture.id,
                                                               HttpUrlConfig::CdnHost());
    UIPaintingPanel* page = Page();
    if (!details) {
        if (page) page->ShowLoadFailure("This picture cannot be painted.", false);
        return;
    }
    if (page) page->ShowLoading(true);
    m_files->Init(*details);
    if (!m_files->NeedDownload()) {
        StartColoring();
        return;
    }
    // The download runs on the files manager: the board's end ends it without a callback.
    m_files->Download([this](bool ok) {
        if (ok) m_files->CheckFilesStatus();
        if (ok && !m_files->NeedDownload()) {
            StartColoring();
            return;
        }
        engine::Log::Warning("vector picture {}: download failed", m_picture.id);
        if (UIPaintingPanel* failed = Page())
            failed->ShowLoadFailure("The picture could not be downloaded.", true);
    });
}

void VectorBoard::StartColoring() {
    std::optional<std::string> svg;
    if (engine::Result<std::string> text = engine::io::ReadText(m_files->GetSvgPath()))
        svg = std::move(text.Value());
    Coloring* coloring = ColoringControl();
    if (!coloring) coloring = ApplicationState::SystemManagerContex::Instance().AddSystemManager<Coloring>();
    std::optional<Vantrel::Data::SvgInfo> info;
    if (svg) {
        const std::string number =
            Vantrel::Data::Struct::HomeStruct::Details::ForPicture(m_picture.uid, m_picture.id, "")
                ->ToString();
        info =
            Vantrel::Data::SvgInfo{number, m_picture.id, std::move(svg), Vantrel::Data::SvgInfo::TYPE_EXTEND};
    }
    coloring->LoadFailed = [this](const std::string& reason) {
        engine::Log::Error("vector picture {}: {}", m_picture.id, reason);
        if (UIPaintingPanel* page = Page()) page->ShowLoadFailure("This picture cannot be painted.", false);
    };
    coloring->PaintSuccessed.Subscribe(this, [this] { OnCompleted(); });
    coloring->init(
        std::move(info), this, [this] { BuildBoard(); },
        [this](int blockID) {
            if (Vantrel::ImageBorad* board = m_board.Get()) board->numberControl().FilledBlock(blockID);
            if (UIPaintingPanel* page = Page()) page->UpdateProgressText();
        });
}

void VectorBoard::BuildBoard() {
    Coloring* coloring = ColoringControl();
    engine::World* world = engine::World::CurrentOrNull();
    if (!coloring || !world) return;
    engine::Object& object = world->CreateObject("ImageBoard");
    object.GetTransform().SetParent(&GetObject()->GetTransform(), engine::KeepPlacement::Local);
    m_board = engine::Handle<Vantrel::ImageBorad>(&object.AddComponent<Vantrel::ImageBorad>());
    m_board->Init(&coloring->getPaintInfo(), &coloring->getBlocksStatusControl(), nullptr, [this] {
        Coloring* control = ColoringControl();
        if (!control) return;
        m_ready = true;
        control->colorBarControl().ExcuteFirstSelect();
        if (UIPaintingPanel* page = Page()) {
            page->ShowLoading(false);
            page->RebuildStrip();
            page->UpdateProgressText();
        }
        // A picture whose blocks were all filled before completes at once.
        if (control->getColoringProgressData().getPercent() >= 1.0f) OnCompleted();
    });
}

void VectorBoard::OnDestroy() {
    if (Coloring* coloring = ColoringControl()) {
        coloring->PaintSuccessed.Unsubscribe(this);
        coloring->LoadFailed = nullptr;
    }
}

// ---- gestures ----------------------------------------------------------------------------------

void VectorBoard::OnTap(const engine::GestureEvent& gesture) {
    if (engine::EventSystem* events = engine::EventSystem::Current();
        events && events->IsPointerOverUi(gesture.fingerId))
        return;
    (void)TapAt(gesture.position);
}

bool VectorBoard::TapAt(engine::Vector2 screen) {
    engine::World* world = engine::World::CurrentOrNull();
    engine::Camera* camera = BoardCamera();
    if (!m_ready || m_finished || !world || !camera) return false;
    engine::Physics2D::SyncTransforms(*world);
    const engine::Vector3 centre = camera->ScreenToWorldPoint({screen.x, screen.y, 10});
    // A finger covers more than its centre: rings around the tap catch a block just beside it.
    const float pixel =
        camera->OrthographicSize() * 2 / static_cast<float>(std::max(1, camera->PixelHeight()));
    BlockStatus* block = ReadyBlockAt(*world, {centre.x, centre.y});
    for (const float ring : {6.0f, 12.0f, 20.0f, 30.0f}) {
        for (int ray = 0; !block && ray < 12; ++ray) {
            const float angle = static_cast<float>(ray) * 3.14159265f / 6;
            block = ReadyBlockAt(*world, {centre.x + std::cos(angle) * ring * pixel,
                                          centre.y + std::sin(angle) * ring * pixel});
        }
        if (block) break;
    }
    if (!block) return false;
    block->SetTouchPoint(centre);
    block->ShowFillScatterAnim();
    block->onClick(false);
    return true;
}

std::optional<engine::Vector2> VectorBoard::NextBlockPoint() const {
    Coloring* coloring = ColoringControl();
    engine::Camera* camera = BoardCamera();
    Vantrel::ImageBorad* board = m_board.Get();
    if (!m_ready || !coloring || !camera || !board) return std::nullopt;
    BlockStatus* block = coloring->getBlocksStatusControl().GetFirstReadyFillBlock();
    if (!block) return std::nullopt;
    const auto& labels = board->meshFactory().NumInfos();
    if (block->blockID() < 0 || static_cast<std::size_t>(block->blockID()) >= labels.size())
        return std::nullopt;
    const Vantrel::Data::ColorNumInfo& label = labels[static_cast<std::size_t>(block->blockID())];
    engine::Transform& layer = *board->numberControl().GetTransform();
    const engine::Vector3 world =
        layer.TransformPoint(board->imageControl().ImagePosToBoardPos({label.x, label.y, 0}));
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return engine::Vector2{screen.x, screen.y};
}

void VectorBoard::OnDrag(const engine::GestureEvent& gesture) {
    engine::Camera* camera = BoardCamera();
    if (!m_ready || !camera || gesture.fingerCount > 1) return;
    const float pixel =
        camera->OrthographicSize() * 2 / static_cast<float>(std::max(1, camera->PixelHeight()));
    engine::Transform& transform = GetObject()->GetTransform();
    const engine::Vector3 at = transform.Position();
    transform.SetPosition({at.x + gesture.delta.x * pixel, at.y + gesture.delta.y * pixel, at.z});
    ClampBoard();
}

void VectorBoard::OnPinch(const engine::GestureEvent& gesture) {
    engine::Camera* camera = BoardCamera();
    if (!m_ready || !camera || gesture.pinchScale <= 0) return;
    Zoom(camera->OrthographicSize() / gesture.pinchScale, gesture.centre);
}

// The desktop's wheel zooms at the cursor.
void VectorBoard::Update() {
    if (m_completionDue && !IsAnimating()) ShowCompletion();
    engine::Input* input = engine::Input::Current();
    engine::Camera* camera = BoardCamera();
    if (!m_ready || m_finished || !input || !camera) return;
    if (const float wheel = input->MouseScrollDelta().y; wheel != 0)
        Zoom(camera->OrthographicSize() * std::pow(0.9f, wheel), input->PointerPosition());
}

void VectorBoard::Zoom(float size, engine::Vector2 aboutScreen) {
    engine::Camera* camera = BoardCamera();
    if (!camera) return;
    const engine::Vector3 before = camera->ScreenToWorldPoint({aboutScreen.x, aboutScreen.y, 10});
    camera->SetOrthographicSize(std::clamp(size, kMinCameraSize, kMaxCameraSize));
    const engine::Vector3 after = camera->ScreenToWorldPoint({aboutScreen.x, aboutScreen.y, 10});
    // The point under the fingers stays under them.
    engine::Transform& transform = GetObject()->GetTransform();
    const engine::Vector3 at = transform.Position();
    transform.SetPosition({at.x + after.x - before.x, at.y + after.y - before.y, at.z});
    ClampBoard();
    if (Vantrel::ImageBorad* board = m_board.Get()) board->OnPinch(camera->OrthographicSize());
}

// The picture's centre stays within the camera's view.
void VectorBoard::ClampBoard() {
    engine::Camera* camera = BoardCamera();
    if (!camera) return;
    const float halfHeight = camera->OrthographicSize();
    const float halfWidth = halfHeight * camera->Aspect();
    const engine::Vector3 eye = camera->GetObject()->GetTransform().Position();
    engine::Transform& transform = GetObject()->GetTransform();
    const engine::Vector3 at = transform.Position();
    transform.SetPosition({std::clamp(at.x, eye.x - halfWidth, eye.x + halfWidth),
                           std::clamp(at.y, eye.y - halfHeight, eye.y + halfHeight), at.z});
}

// ---- completion --------------------------------------------------------------------------------

void VectorBoard::OnCompleted() {
    if (m_finished) return;
    m_finished = true;
    Coloring* coloring = ColoringControl();
    const int blocks =
        coloring ? static_cast<int>(coloring->getColoringProgressData().GetTotalBlocksCount()) : 0;
    (void)completion::KeepCompletedPicture(m_picture);
    completion::ReportCompletion(m_picture, blocks, blocks);
    // The last fill spreads to its end first: the finished picture shows it whole.
    m_completionDue = true;
}

bool VectorBoard::IsAnimating() const {
    Vantrel::ImageBorad* board = m_board.Get();
    if (!board) return false;
    return std::ranges::any_of(board->meshFactory().blockObjStatus(),
                               [](const auto& block) { return block.Get() && block->IsFilling(); });
}

void VectorBoard::ShowCompletion() {
    m_completionDue = false;
    RenderFinishedPicture();
    if (UIPaintingPanel* page = Page()) page->Hide();
    // The completion page shows the finished board; it tears the board down when it is left.
    PaletteController::FinishFilled(m_picture);
}

std::shared_ptr<engine::Texture2D> VectorBoard::RenderFinished(const Vantrel::ImageBorad& board,
                                                               engine::Vector3 centre) {
    engine::Camera* drawing = BoardCamera();
    engine::World* world = engine::World::CurrentOrNull();
    if (!drawing || !world) return nullptr;
    // A camera of its own drawing what the board's camera draws: that one keeps the player's zoom,
    // and in the game it clears nothing (the main camera behind it clears the page's background).
    engine::Object& object = world->CreateObject("ThumbnailCamera");
    object.GetTransform().SetPosition(
        {centre.x, centre.y, drawing->GetObject()->GetTransform().Position().z});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(engine::Color::White());
    camera.SetCullingMask(drawing->CullingMask());
    camera.SetOrthographicSize(std::max(board.GetWidthInWorldSize(), board.GetHeightInWorldSize()) * 0.55f);
    auto target = engine::RenderTexture::Create(kThumbnailSize, kThumbnailSize, 24,
                                                engine::RenderTextureFormat::ARGB32, 4);
    camera.SetTargetTexture(target);
    camera.Render();
    auto texture = engine::Texture2D::Create(kThumbnailSize, kThumbnailSize, engine::TextureFormat::RGBA32);
    engine::RenderTexture::SetActive(target);
    engine::ReadPixels(*texture, {0, 0, kThumbnailSize, kThumbnailSize}, 0, 0);
    engine::RenderTexture::SetActive(nullptr);
    texture->Apply();
    // Destroyed at the frame's end: switched off now, so the frame's render leaves it out.
    object.SetActive(false);
    world->Destroy(object);
    return texture;
}

void VectorBoard::RenderFinishedPicture() {
    Vantrel::ImageBorad* board = m_board.Get();
    std::shared_ptr<engine::Texture2D> texture =
        board ? RenderFinished(*board, GetObject()->GetTransform().Position()) : nullptr;
    if (!texture) return;
    // The library's card shows the coloured thumbnail of a finished picture.
    if (auto png = texture->EncodeToPNG())
        FileHelper::SaveBytesDataToLocal(FileHelper::ColorThumbnailPathForCard(m_picture.id), *png);
    else
        engine::Log::Error("thumbnail of {} does not encode: {}", m_picture.id, png.GetError().Message());
    m_finishedPicture = texture;
}

// ---- the colour bar's strip ----------------------------------------------------------------------

void VectorBoard::TrySetItemProgress(int) {
    if (UIPaintingPanel* page = Page()) page->UpdateProgressText();
}

void VectorBoard::SetColorBarCtrl(Vantrel::Control::ColorBarControl*) {
    if (UIPaintingPanel* page = Page()) page->RebuildStrip();
}

void VectorBoard::TrySetItemSelected(int, bool) {
    if (UIPaintingPanel* page = Page()) page->RebuildStrip();
}

// A finished colour leaves the strip whether or not its cell is in view, and the selection moves
// on to the next open colour, so a tap never lands on a finished colour.
void VectorBoard::TrySetItemCompleted(int groupID) {
    Coloring* coloring = ColoringControl();
    if (!coloring) return;
    Vantrel::Control::ColorBarControl& bar = coloring->colorBarControl();
    bar.RemoveItem(coloring->MeterialList()[static_cast<std::size_t>(groupID)]);
    if (const int next = bar.FindNextItem(groupID); next >= 0) bar.select(next);
}

void VectorBoard::DeleteItemData(const Vantrel::Data::MaterialInfo&) {
    if (UIPaintingPanel* page = Page()) page->RebuildStrip();
}
