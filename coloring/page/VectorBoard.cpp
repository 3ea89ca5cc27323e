/*
 * Takes one vector picture from its files to the completion page. Open starts the load; once the
 * files are there, the colouring control is fed the SVG and calls back to build the board, and
 * m_ready then lets gestures through. A touch-up hands the block under it to the control, whose
 * fill callback records progress and whose success event marks the picture finished. Update plays
 * pinch steps and wheel zoom, watches slow loads and opens the completion page once the last fill
 * has stopped moving. Panning moves this object while zooming changes the camera's orthographic
 * size, so every conversion from screen to world depends on both.
 */
#include "coloring/page/VectorBoard.h"

#include "coloring/board/MeshFactory.h"
#include "coloring/board/NumberControl.h"
#include "coloring/board/TouchArea.h"
#include "coloring/files/ColorFilesManager.h"
#include "coloring/files/HomeStruct.h"
#include "coloring/page/ColorBtnManager.h"
#include "coloring/page/UIPaintingPanel.h"

#include "paint/powerups/HintAchievements.h"
#include "paint/ui/PaletteController.h"

#include "core/PlayerPrefHelper.h"
#include "core/SystemManagerContex.h"
#include "data/HttpUrlConfig.h"
#include "imaging/textures/TextureCachePoolManager.h"
#include "services/ads/AdManager.h"
#include "services/analytics/TrackingManager.h"
#include "ui/UIGrade.h"
#include "ui/UIPage.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/gesture/Gesture.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "engine/io/Io.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

using Vantrel::Control::BlockStatus;
using Vantrel::Control::Coloring;

namespace {

// The events are static and outlive a board, so their listeners are dropped at the process reset.
// The constant exists for the side effect of registering that reset during static initialisation.
const bool g_eventsReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    VectorBoard::OnCompletedBeforeSave.Clear();
    VectorBoard::OnSingleStepPaintedForActivity.Clear();
    VectorBoard::OnLoadingSlow.Clear();
});

constexpr std::string_view kPage = "UIPaintingPanel";

}  // namespace

// Looked up afresh on each call instead of being kept, and null when no control is registered;
// callers have to test for it.
Coloring* VectorBoard::ColoringControl() const {
    return ApplicationState::SystemManagerContex::Instance().GetSystemManager<Coloring>();
}

// The first name whose object carries a camera wins, so "DragCamera" takes precedence over "Main
// Camera". An object found without a camera component is passed over and the search goes on.
engine::Camera* VectorBoard::BoardCamera() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    for (const char* name : {"DragCamera", "Main Camera"}) {
        engine::Object* object = world->FindObject(name);
        if (auto* camera = object ? object->GetComponent<engine::Camera>() : nullptr) return camera;
    }
    return nullptr;
}

// The board keeps the page's serial, not a pointer: a callback that arrives after that page has
// gone gets null here and skips its page work.
UIPaintingPanel* VectorBoard::Page() const {
    if (!UIPage::IsLive(kPage, m_pageSerial)) return nullptr;
    return dynamic_cast<UIPaintingPanel*>(UIPage::TryGetUIPage(kPage));
}

// The picture and the serial are stored first because LoadFiles reads both, and with files already
// present it goes straight on to StartColoring within this call. Gestures are wired before there
// is a board, so their handlers check m_ready themselves.
void VectorBoard::Open(const CardVO& picture, UIPaintingPanel& page) {
    m_picture = picture;
    m_pageSerial = page.Serial();
    m_files = engine::Handle<ColorFilesManager>(&GetObject()->AddComponent<ColorFilesManager>());
    auto& gestures = GetObject()->AddComponent<engine::GestureRecognizer>();
    gestures.onDragStart.AddListener([this](const engine::GestureEvent& g) { OnDragStart(g); }, this);
    gestures.onDrag.AddListener([this](const engine::GestureEvent& g) { OnDrag(g); }, this);
    gestures.onDragEnd.AddListener([this](const engine::GestureEvent& g) { OnDragEnd(g); }, this);
    gestures.onTwoFingerStart.AddListener([this](const engine::GestureEvent& g) { OnPinchStart(g); }, this);
    gestures.onPinch.AddListener([this](const engine::GestureEvent& g) { OnPinch(g); }, this);
    gestures.onTwoFingerEnd.AddListener([this](const engine::GestureEvent& g) { OnPinchEnd(g); }, this);
    gestures.onTouchUp.AddListener([this](const engine::GestureEvent& g) { OnTouchUp(g); }, this);
    // What lies under a finger: the board, anywhere over the picture's rectangle.
    gestures.SetPicker([this](engine::Vector2 screen) -> engine::Object* {
        // The sizes are filled in by the ready callback in BuildBoard; before that there is no
        // rectangle to hit.
        if (!m_ready || _imageBoardWidth <= 0) return nullptr;
        const engine::Vector3 point = WorldAt(screen);
        const engine::Vector3 at = GetObject()->GetTransform().Position();
        const float scale = GetObject()->GetTransform().LocalScale().x;
        // The object's position is the picture's centre: at scale 1 and width 10, a point up to 5
        // units left or right of it still counts.
        if (std::abs(point.x - at.x) > scale * _imageBoardWidth * 0.5f ||
            std::abs(point.y - at.y) > scale * _imageBoardHeight * 0.5f)
            return nullptr;
        return GetObject();
    });
    gestures.SetScreenToWorld([](engine::Vector2 screen, float depth) {
        engine::Camera* camera = BoardCamera();
        return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, depth})
                      : engine::Vector3{screen.x, screen.y, 0};
    });
    m_gestures = engine::Handle<engine::GestureRecognizer>(&gestures);
    if (engine::Camera* camera = BoardCamera()) {
        // The camera is put over the world origin, and FixPosition relies on that when it clamps
        // the board around zero. At z -10 it is 10 units in front of the z 0 plane, the depth
        // TapAt uses.
        camera->SetOrthographicSize(kStartCameraSize);
        camera->GetObject()->GetTransform().SetPosition({0, 0, -10});
    }
    LoadFiles();
}

// Runs the whole load again on the files manager and gestures that Open made; calling Open again
// would add second components.
void VectorBoard::Retry() { LoadFiles(); }

void VectorBoard::LoadFiles() {
    // No details for the ids means there is nothing to fetch, so the failure is shown without a
    // retry, unlike a failed download.
    std::optional<Vantrel::Data::Struct::HomeStruct::Details> details =
        Vantrel::Data::Struct::HomeStruct::Details::ForPicture(m_picture.uid, m_picture.id,
                                                               HttpUrlConfig::CdnHost());
    UIPaintingPanel* page = Page();
    if (!details) {
        if (page) page->ShowLoadFailure(UIPaintingPanel::kCannotPaintTextId, false);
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
        // A download that reports success is not taken at its word: the status is read again, and
        // colouring starts only if nothing is left to fetch. Otherwise it counts as failed and can
        // be retried.
        if (ok) m_files->CheckFilesStatus();
        if (ok && !m_files->NeedDownload()) {
            StartColoring();
            return;
        }
        engine::Log::Warning("vector picture {}: download failed", m_picture.id);
        if (UIPaintingPanel* failed = Page())
            failed->ShowLoadFailure(UIPaintingPanel::kDownloadFailedTextId, true);
    });
}

void VectorBoard::StartColoring() {
    std::optional<std::string> svg;
    // A file that cannot be read leaves svg, and with it info, empty; init is still called and
    // receives the empty value.
    if (engine::Result<std::string> text = engine::io::ReadText(m_files->GetSvgPath()))
        svg = std::move(text.Value());
    Coloring* coloring = ColoringControl();
    // A control that is already registered is used again; one is added only when the lookup finds
    // none.
    if (!coloring) coloring = ApplicationState::SystemManagerContex::Instance().AddSystemManager<Coloring>();
    std::optional<Vantrel::Data::SvgInfo> info;
    if (svg) {
        const std::string number =
            Vantrel::Data::Struct::HomeStruct::Details::ForPicture(m_picture.uid, m_picture.id, "")
                ->ToString();
        info =
            Vantrel::Data::SvgInfo{number, m_picture.id, std::move(svg), Vantrel::Data::SvgInfo::TYPE_EXTEND};
    }
    // Both handlers are set before init, so that a failure or a completion during the load already
    // finds them. They capture this, which is why OnDestroy has to take them away again.
    coloring->LoadFailed = [this](const std::string& reason) {
        engine::Log::Error("vector picture {}: {}", m_picture.id, reason);
        if (UIPaintingPanel* page = Page()) page->ShowLoadFailure(UIPaintingPanel::kCannotPaintTextId, false);
    };
    coloring->PaintSuccessed.Subscribe(this, [this] { OnCompleted(); });
    coloring->init(
        std::move(info), this, [this] { BuildBoard(); },
        [this](int blockID) {
            // For each filled block the number layer is told first, then the fill is recorded, and
            // the progress that returns is what the page shows. Activity listeners come last and
            // so see the fill already counted.
            if (Vantrel::ImageBorad* board = m_board.Get()) board->numberControl().FilledBlock(blockID);
            const float shown = RecordFill();
            if (UIPaintingPanel* page = Page()) page->UpdateProgressShow(shown, true);
            OnSingleStepPaintedForActivity.Raise();
        });
}

void VectorBoard::BuildBoard() {
    Coloring* coloring = ColoringControl();
    engine::World* world = engine::World::CurrentOrNull();
    // Leaving here keeps m_ready false, so taps, drags and hints stay without effect.
    if (!coloring || !world) return;
    engine::Object& object = world->CreateObject("ImageBoard");
    // As a child of this object, the picture follows when a drag, a pinch or a hint moves the
    // parent.
    object.GetTransform().SetParent(&GetObject()->GetTransform(), engine::KeepPlacement::Local);
    m_board = engine::Handle<Vantrel::ImageBorad>(&object.AddComponent<Vantrel::ImageBorad>());
    m_board->Init(&coloring->getPaintInfo(), &coloring->getBlocksStatusControl(), nullptr, [this] {
        // The control is looked up again because this callback may run later than the check above
        // it; without a control the board does not become ready.
        Coloring* control = ColoringControl();
        if (!control) return;
        m_ready = true;
        if (Vantrel::ImageBorad* built = m_board.Get()) {
            _imageBoardWidth = built->GetWidthInWorldSize();
            _imageBoardHeight = built->GetHeightInWorldSize();
        }
        engine::Transform& transform = GetObject()->GetTransform();
        const engine::Vector3 at = transform.Position();
        // Lifts the board from where it stands by kBoardRaise; x and z stay as they were.
        transform.SetPosition({at.x, at.y + kBoardRaise, at.z});
        control->colorBarControl().ExcuteFirstSelect();
        if (UIPaintingPanel* page = Page()) page->ShowLoading(false);
        // A picture whose blocks were all filled before completes at once.
        if (control->getColoringProgressData().getPercent() >= 1.0f) OnCompleted();
    });
}

// A fill by the player: the card's progress, and the picture in the painted lists (My Work) from
// its first fill on; the progress the card shows is returned.
float VectorBoard::RecordFill() {
    // KeepProgressThumbnail tests this flag, so a picture that was opened and left without a fill
    // keeps the thumbnail it had.
    m_filledSinceOpen = true;
    return m_book.FillKept();
}

int VectorBoard::RegionCount() const {
    Coloring* coloring = ColoringControl();
    return coloring ? static_cast<int>(coloring->getColoringProgressData().GetTotalBlocksCount()) : 0;
}

// A fraction, not a number out of 100: 1.0 means every block is filled, the value BuildBoard
// compares with. Without a control it is 0.
float VectorBoard::PaintedProgress() const {
    Coloring* coloring = ColoringControl();
    return coloring ? coloring->getColoringProgressData().getPercent() : 0.0f;
}

// Needs the board and the colouring control still alive, so it has to run before they are torn
// down.
void VectorBoard::KeepProgressThumbnail() {
    Vantrel::ImageBorad* board = m_board.Get();
    Coloring* coloring = ColoringControl();
    // A finished picture is left out because RenderFinishedPicture writes its thumbnail; an
    // unready board or one without a new fill has nothing new to show.
    if (!m_ready || m_finished || !m_filledSinceOpen || !board || !coloring) return;
    // The card shows the picture, not the page's aids: no colour's pattern, no numbers. The board
    // goes right after, so nothing is put back.
    coloring->getBlocksStatusControl().selectBlockReadyFill(-1);
    // The batches are rebuilt after the selection is cleared and before the render, so that the
    // picture is drawn without the selected colour's pattern.
    if (Vantrel::Control::BlockBatches* batches = board->meshFactory().Batches()) batches->Rebuild();
    board->numberControl().GetObject()->SetActive(false);
    std::shared_ptr<engine::Texture2D> texture =
        RenderFinished(*board, GetObject()->GetTransform().Position());
    // When nothing was rendered or the file could not be written, the cache is left alone and goes
    // on showing the earlier picture.
    if (!texture || !PictureBook::WriteThumbnail(m_picture.id, *texture)) return;
    // The card shows this one, not the preview it showed before.
    TextureCachePoolManager& cache = TextureCachePoolManager::GetInsatnce();
    // The old entry goes before the new one is added under the same id.
    cache.RemoveTexFromPool(m_picture.id);
    (void)cache.AddTextureToPool(m_picture.id, std::move(texture));
}

// The control is registered outside this object and can outlive it, so the handlers that capture
// this must be gone before the board is. The control may already be missing, and then there is
// nothing to undo.
void VectorBoard::OnDestroy() {
    if (Coloring* coloring = ColoringControl()) {
        coloring->PaintSuccessed.Unsubscribe(this);
        coloring->LoadFailed = nullptr;
    }
}

// ---- gestures ----------------------------------------------------------------------------------

bool VectorBoard::TapAt(engine::Vector2 screen) {
    engine::World* world = engine::World::CurrentOrNull();
    engine::Camera* camera = BoardCamera();
    if (!m_ready || m_finished || !world || !camera) return false;
    // Drags and zooms move the transform directly, while the block search asks the physics world.
    // Without this sync a tap right after a move could be tested against the old positions.
    engine::Physics2D::SyncTransforms(*world);
    BlockStatus* block = Vantrel::Control::FindTappedBlock(*world, *camera, screen,
                                                           GetObject()->GetTransform().LocalScale().x);
    if (!block) return false;
    // The touch point is set before the animation and the click, so both start with the place of
    // this tap. Progress is not counted here; that is left to the block callback given to init.
    block->SetTouchPoint(camera->ScreenToWorldPoint({screen.x, screen.y, 10}));
    block->ShowFillScatterAnim();
    block->onClick(false);
    return true;
}

// Gives the world position of the label in the first block that is ready to fill, or nothing when
// there is none. The result holds only until the board moves again.
std::optional<engine::Vector3> VectorBoard::NextBlockLabel() const {
    Coloring* coloring = ColoringControl();
    Vantrel::ImageBorad* board = m_board.Get();
    if (!m_ready || !coloring || !board) return std::nullopt;
    BlockStatus* block = coloring->getBlocksStatusControl().GetFirstReadyFillBlock();
    if (!block) return std::nullopt;
    const auto& labels = board->meshFactory().NumInfos();
    // The block's id is also its index in the label list: with 40 labels, ids 0 to 39 pass, while
    // -1 and 40 end without a label.
    if (block->blockID() < 0 || static_cast<std::size_t>(block->blockID()) >= labels.size())
        return std::nullopt;
    const Vantrel::Data::ColorNumInfo& label = labels[static_cast<std::size_t>(block->blockID())];
    engine::Transform& layer = *board->numberControl().GetTransform();
    // The label goes from image coordinates to board coordinates, and the number layer's transform
    // then takes it to the world, with the board's present position and scale included.
    return layer.TransformPoint(board->imageControl().ImagePosToBoardPos({label.x, label.y, 0}));
}

// In screen coordinates, so a zoom makes it stale as well as a move of the board.
std::optional<engine::Vector2> VectorBoard::NextBlockPoint() const {
    engine::Camera* camera = BoardCamera();
    const std::optional<engine::Vector3> world = NextBlockLabel();
    if (!camera || !world) return std::nullopt;
    const engine::Vector3 screen = camera->WorldToScreenPoint(*world);
    return engine::Vector2{screen.x, screen.y};
}

// Every block has a label point inside it (a block whose bounds have an empty side is drawn as
// decoration at load, never a block), so a hint always has somewhere to go and is always spent.
bool VectorBoard::DoHint() {
    engine::Camera* camera = BoardCamera();
    Vantrel::ImageBorad* board = m_board.Get();
    // m_ready is not tested here because NextBlockLabel does it and then returns nothing.
    if (m_finished || !camera || !board) return false;
    const std::optional<engine::Vector3> label = NextBlockLabel();
    if (!label) return false;
    // The hint zooms in itself, so the zoom kept for the first touch is used up and the next tap
    // can fill the block shown.
    _isFirstTouchUp = false;
    // Only ever zooms in: a player who is already closer than kHintCameraSize keeps that zoom.
    camera->SetOrthographicSize(std::min(camera->OrthographicSize(), kHintCameraSize));
    board->OnPinch(camera->OrthographicSize());
    // The board moves, not the camera: the label comes to the view's centre.
    const engine::Vector3 eye = camera->GetObject()->GetTransform().Position();
    engine::Transform& transform = GetObject()->GetTransform();
    const engine::Vector3 at = transform.Position();
    // The board is shifted by the gap between eye and label: with the eye at x 0, the label at 3
    // and the board at 1, the board goes to -2 and the label lands on 0.
    transform.SetPosition({at.x + eye.x - label->x, at.y + eye.y - label->y, at.z});
    // A label within the picture is at most half its size from the centre, so with the camera over
    // the origin this clamp leaves the label in the middle.
    FixPosition();
    engine::Log::Info("vector hint: {} to ({:.2f}, {:.2f})", m_picture.id, label->x, label->y);
    return true;
}

// Without an event system nothing counts as being over the interface.
bool VectorBoard::OverUi(const engine::GestureEvent& gesture) const {
    engine::EventSystem* events = engine::EventSystem::Current();
    return events && events->IsPointerOverUi(gesture.fingerId);
}

engine::Vector3 VectorBoard::WorldAt(engine::Vector2 screen) const {
    engine::Camera* camera = BoardCamera();
    if (!camera) return {};
    // The depth is the distance from camera to board along z, so the point lies in the board's
    // plane; with the camera at -10 and the board at 0 it is 10. Without a camera the result is
    // the zero vector.
    const float depth =
        GetObject()->GetTransform().Position().z - camera->GetObject()->GetTransform().Position().z;
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

void VectorBoard::SetCamOrthSize(float size) {
    engine::Camera* camera = BoardCamera();
    // An unchanged size returns early. Any other is clamped, so callers that need the size really
    // set must read it back from the camera, as Zoom does.
    if (!camera || camera->OrthographicSize() == size) return;
    camera->SetOrthographicSize(std::clamp(size, kMinCameraSize, kMaxCameraSize));
}

// A touch-up is the only way to a fill: the very first one zooms in instead, and the one that ends
// a drag or a pinch fills nothing. Touches over the page's buttons and strip are theirs.
void VectorBoard::OnTouchUp(const engine::GestureEvent& gesture) {
    // Leaves before any flag changes, so pressing a button does not use up the first-tap zoom.
    if (OverUi(gesture)) return;
    if (_isFirstTouchUp) {
        _isFirstTouchUp = false;
        FirstTapZoom();
        return;
    }
    // Both fingers of a pinch lift without a fill, together or one after the other (the desktop's
    // wheel pinches with two fingers that lift in one frame).
    if (m_pinchTouchUps > 0) {
        // OnPinchEnd sets the count to 2: the first lift makes it 1, the second 0, and the
        // touch-up after that can fill again.
        --m_pinchTouchUps;
        _isExistDragOrPinch = false;
        return;
    }
    // A drag's end sets the flag, which holds back this one touch-up; it is cleared right after,
    // so the next tap fills.
    if (!_isExistDragOrPinch) (void)TapAt(gesture.position);
    _isExistDragOrPinch = false;
}

// Spent even while the board is still being built: no zoom comes later.
void VectorBoard::FirstTapZoom() {
    engine::Camera* camera = BoardCamera();
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    if (!m_ready || !camera || !tweens) return;
    // The tween runs on over several frames, so it captures a handle that turns null with the
    // board, not a plain pointer or this.
    engine::Handle<Vantrel::ImageBorad> board = m_board;
    tweens
        ->To([] { return BoardCamera() ? BoardCamera()->OrthographicSize() : kStartCameraSize; },
             [board](float size) {
                 SetCamOrthSize(size);
                 if (Vantrel::ImageBorad* live = board.Get()) live->OnPinch(size);
             },
             kFirstTapCameraSize, kFirstTapZoomTime)
        .SetTarget(GetObject());
}

void VectorBoard::OnDragStart(const engine::GestureEvent& gesture) {
    // pickedObject comes from the picker set in Open, so a drag that starts beside the picture
    // does not move it.
    if (m_finished || _isPinching || _isDraging || !m_ready || OverUi(gesture) || !gesture.pickedObject)
        return;
    // Keeps the gap between finger and board centre, so that the picture does not jump to the
    // finger: finger at x 2 and board at 0.5 give 1.5, and with the finger at 3 the board goes to
    // 1.5.
    _deltaPosition = WorldAt(gesture.position) - GetObject()->GetTransform().Position();
    _isDraging = true;
}

void VectorBoard::OnDrag(const engine::GestureEvent& gesture) {
    // A second finger stops the drag even before the pinch has begun; the event's own count and
    // the recogniser's current one are both checked for it.
    if (m_finished || _isPinching || !_isDraging || !m_ready || gesture.fingerCount > 1) return;
    if (engine::GestureRecognizer* gestures = m_gestures.Get(); gestures && gestures->FingerCount() > 1)
        return;
    engine::Transform& transform = GetObject()->GetTransform();
    const engine::Vector3 point = WorldAt(gesture.position) - _deltaPosition;
    transform.SetPosition({point.x, point.y, transform.Position().z});
    FixPosition();
}

void VectorBoard::OnDragEnd(const engine::GestureEvent&) {
    // A drag that was refused, or that a pinch took over by clearing _isDraging, ends here without
    // holding back a touch-up.
    if (!_isDraging) return;
    _isDraging = false;
    _isExistDragOrPinch = true;
}

void VectorBoard::OnPinchStart(const engine::GestureEvent& gesture) {
    engine::Camera* camera = BoardCamera();
    if (m_finished || _isPinching || !m_ready || !camera) return;
    // The desktop's wheel plays its steps as a two-finger pinch too; the wheel itself zooms at the
    // cursor (Update), so its pinch only has to fill nothing.
    if (engine::Input* input = engine::Input::Current(); input && input->MouseScrollDelta().y != 0) {
        // _isPinching stays false, so OnPinch and PinchStep ignore this gesture; the flag tells
        // OnPinchEnd that two lifts still have to be swallowed.
        m_wheelPinch = true;
        _isFirstTouchUp = false;
        return;
    }
    _startFingerDistance = gesture.fingerDistance;
    _isPinching = true;
    _isDraging = false;
    _isFirstTouchUp = false;
    // The targets begin at the present zoom and position, so PinchStep moves nothing until the
    // fingers do.
    _startCameraZoom = _targetCameraZoom = camera->OrthographicSize();
    _startPinchCenterInBoardTransform = WorldAt(gesture.centre);
    _targetBoardTransformLocalPos = GetObject()->GetTransform().LocalPosition();
}

void VectorBoard::OnPinch(const engine::GestureEvent& gesture) {
    // The distance is a divisor below, so zero must not get through.
    if (m_finished || !_isPinching || !m_ready || gesture.fingerDistance <= 0) return;
    // Measured against the start of the pinch, so steps do not add up errors: from size 5, fingers
    // going from 200 to 400 apart give 2.5, before clamping. A smaller size shows the picture
    // larger.
    _targetCameraZoom = std::clamp(_startCameraZoom * _startFingerDistance / gesture.fingerDistance,
                                   kMinCameraSize, kMaxCameraSize);
    // Refreshing the board for the new zoom is spaced out: with a limit of 3, every fourth pinch
    // event would do it.
    if (++_pinchCount > kPinchLabelEvery) {
        _pinchCount = 0;
        if (Vantrel::ImageBorad* board = m_board.Get()) board->OnPinch(_targetCameraZoom);
    }
    // The picture follows the fingers' centre; the zoom itself is about the view's centre.
    const engine::Vector3 point = WorldAt(gesture.centre);
    if (point.x != _startPinchCenterInBoardTransform.x || point.y != _startPinchCenterInBoardTransform.y) {
        const engine::Vector3 moved = point - _startPinchCenterInBoardTransform;
        engine::Transform& transform = GetObject()->GetTransform();
        engine::Transform* parent = transform.Parent();
        // Taking the difference of two converted points cancels the parent's own position and
        // leaves the movement in its local units, which the local target below needs.
        const engine::Vector3 local =
            parent ? parent->InverseTransformPoint(point) -
                         parent->InverseTransformPoint(_startPinchCenterInBoardTransform)
                   : moved;
        // Only the target moves here; PinchStep brings the board after it frame by frame. The
        // reference point is then moved on, so the next event adds just its own movement.
        _targetBoardTransformLocalPos = _targetBoardTransformLocalPos + local;
        _startPinchCenterInBoardTransform = point;
    }
}

void VectorBoard::OnPinchEnd(const engine::GestureEvent&) {
    if (m_wheelPinch) {
        m_wheelPinch = false;
        m_pinchTouchUps = 2;
        return;
    }
    // A pinch that OnPinchStart refused must not swallow later touch-ups.
    if (!_isPinching) return;
    _isPinching = false;
    _isExistDragOrPinch = true;
    m_pinchTouchUps = 2;
}

void VectorBoard::PinchStep() {
    engine::Camera* camera = BoardCamera();
    engine::World* world = engine::World::CurrentOrNull();
    if (!_isPinching || !camera || !world) return;
    // Each frame covers a share of the remaining way: with a factor of 0.2, size 5 heading for 3
    // becomes 4.6, then 4.28. The cap at 1 keeps a long frame from overshooting. Once the fingers
    // lift, the easing stops where it is.
    const float factor = std::min(1.0f, kPinchSmoothing * world->Time().smoothDeltaTime);
    const float size = camera->OrthographicSize();
    SetCamOrthSize(size + (_targetCameraZoom - size) * factor);
    engine::Transform& transform = GetObject()->GetTransform();
    const engine::Vector3 at = transform.LocalPosition();
    transform.SetLocalPosition(at + (_targetBoardTransformLocalPos - at) * factor);
}

// Once a second of unscaled time the ad rules are asked whether an interstitial is due; none is
// shown on the board, the interval only starts again.
void VectorBoard::AdTick() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world || _isFinish) return;
    _intervalTime += world->Time().unscaledDeltaTime;
    if (_intervalTime < 1.0f) return;
    // Subtracting keeps the remainder, so 1.02 s carries 0.02 over. After a long frame the surplus
    // is worked off with one check per frame.
    _intervalTime -= 1.0f;
    AdManager* ads = AdManager::Instance();
    if (!_isCheckAds || !ads || !ads->IsPlayInterstitialValid()) return;
    engine::Log::Info("vector board: {:.0f} s since the last ad", ads->LastPlayAdsTimes());
    ads->InitLastPlayAdsTime(false);
}

// The desktop's wheel zooms at the cursor.
void VectorBoard::Update() {
    // OnCompleted only sets the flag, so completion opens from here, in the first frame in which
    // no block is still filling.
    if (m_completionDue && !IsAnimating()) ShowCompletion();
    WatchLoading();
    AdTick();
    PinchStep();
    engine::Input* input = engine::Input::Current();
    engine::Camera* camera = BoardCamera();
    // This test comes after the steps above because WatchLoading has to run while the board is not
    // ready yet.
    if (!m_ready || m_finished || !input || !camera) return;
    // The zoom changes by a factor per wheel step, so steps feel alike at any size: from 5, one
    // step up gives 4.5 and one step down about 5.56.
    if (const float wheel = input->MouseScrollDelta().y; wheel != 0)
        Zoom(camera->OrthographicSize() * std::pow(0.9f, wheel), input->PointerPosition());
}

void VectorBoard::WatchLoading() {
    // A negative time means the watch is over, either because the board became ready or because
    // the event has been raised.
    if (m_loadingFor < 0.0f) return;
    if (m_ready) {
        m_loadingFor = -1.0f;
        return;
    }
    const engine::World* world = engine::World::CurrentOrNull();
    // Unscaled time, so a changed or stopped time scale does not alter the wait.
    m_loadingFor += world ? world->Time().unscaledDeltaTime : 0.0f;
    if (m_loadingFor < kSlowLoadSeconds) return;
    // Ended before the event is raised, so it is not raised again in the next frame.
    m_loadingFor = -1.0f;
    engine::Log::Info("vector picture {} is slow to load", m_picture.id);
    OnLoadingSlow.Raise();
}

void VectorBoard::Zoom(float size, engine::Vector2 aboutScreen) {
    engine::Camera* camera = BoardCamera();
    if (!camera) return;
    // The same screen point is converted before and after the zoom. With the camera at x 0, going
    // from size 5 to 4.5 turns x 4 into 3.6, so the board moves by -0.4. At a zoom limit both
    // points agree and nothing shifts.
    const engine::Vector3 before = WorldAt(aboutScreen);
    SetCamOrthSize(size);
    const engine::Vector3 after = WorldAt(aboutScreen);
    // The point under the cursor stays under it.
    engine::Transform& transform = GetObject()->GetTransform();
    const engine::Vector3 at = transform.Position();
    transform.SetPosition({at.x + after.x - before.x, at.y + after.y - before.y, at.z});
    // The clamp has the last word: near the picture's edge the point may slip from under the
    // cursor.
    FixPosition();
    if (Vantrel::ImageBorad* board = m_board.Get()) board->OnPinch(camera->OrthographicSize());
}

// Keeps the board's centre within half its size of the world origin, so that the view's centre
// stays on the picture: at width 10 and scale 1, x 7 becomes 5. With sizes still 0 it would pin
// the board to the origin, so callers make sure that the board is ready.
void VectorBoard::FixPosition() {
    engine::Transform& transform = GetObject()->GetTransform();
    const float scale = transform.LocalScale().x;
    const float halfWidth = scale * _imageBoardWidth * 0.5f;
    const float halfHeight = scale * _imageBoardHeight * 0.5f;
    const engine::Vector3 at = transform.Position();
    transform.SetPosition(
        {std::clamp(at.x, -halfWidth, halfWidth), std::clamp(at.y, -halfHeight, halfHeight), at.z});
}

// ---- completion --------------------------------------------------------------------------------

void VectorBoard::OnCompleted() {
    // Reached from the control's success event and from BuildBoard for a picture that is already
    // full; the guard makes the second call do nothing.
    if (m_finished) return;
    m_finished = true;
    // Raised before KeepCompleted, so listeners still find the lists as they were without this
    // completion.
    OnCompletedBeforeSave.Raise(m_picture.id);
    m_book.KeepCompleted();
    m_book.ReportCompleted();
    // The last fill spreads to its end first: the finished picture shows it whole.
    m_completionDue = true;
}

bool VectorBoard::IsAnimating() const {
    Vantrel::ImageBorad* board = m_board.Get();
    // With no board there is no animation to wait for, and completion is not held up.
    if (!board) return false;
    return std::ranges::any_of(board->meshFactory().blockObjStatus(),
                               [](const auto& block) { return block.Get() && block->IsFilling(); });
}

void VectorBoard::ShowCompletion() {
    // Cleared first, so Update does not come back here. m_finished has blocked input since the
    // last fill; _isFinish now also stops the ad check.
    m_completionDue = false;
    _isFinish = true;
    // Rendered before the completion page is opened, so that the finished picture is ready for it.
    RenderFinishedPicture();
    if (UIPaintingPanel* page = Page()) page->Hide();
    // The completion page shows the finished board; it tears the board down when it is left.
    PaletteController::FinishFilled(m_picture);
    m_book.ReportFirstFinish();
    UIGrade::TryAskAppReview();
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
    // The orthographic size is half the visible height, and the target is square: a longest side
    // of 10 gives 5.5, so 11 units are seen and half a unit stays free at each end.
    camera.SetOrthographicSize(std::max(board.GetWidthInWorldSize(), board.GetHeightInWorldSize()) * 0.55f);
    auto target = engine::RenderTexture::Create(kThumbnailSize, kThumbnailSize, 24,
                                                engine::RenderTextureFormat::ARGB32, 4);
    camera.SetTargetTexture(target);
    camera.Render();
    auto texture = engine::Texture2D::Create(kThumbnailSize, kThumbnailSize, engine::TextureFormat::RGBA32);
    // The read takes its pixels from the active render texture, so the target is active just for
    // the copy and is released again afterwards.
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
    static_cast<void>(PictureBook::WriteThumbnail(m_picture.id, *texture));
    // Kept in memory whether or not the file could be written, so the finished picture does not
    // depend on the disk.
    m_finishedPicture = texture;
}

// ---- the colour bar's strip ----------------------------------------------------------------------

Brushvale::ColorBtnManager* VectorBoard::Strip() const {
    // Null when the page is gone; the calls below that are passed on to the strip are then
    // dropped.
    UIPaintingPanel* page = Page();
    return page ? page->Strip() : nullptr;
}

void VectorBoard::TrySetItemProgress(int) {}

void VectorBoard::SetColorBarCtrl(Vantrel::Control::ColorBarControl* control) {
    if (Brushvale::ColorBtnManager* strip = Strip()) strip->SetColorBarCtrl(control);
}

void VectorBoard::TrySetItemSelected(int groupID, bool selected) {
    if (Brushvale::ColorBtnManager* strip = Strip()) strip->TrySetItemSelected(groupID, selected);
}

void VectorBoard::TrySetItemCompleted(int groupID) {
    if (Brushvale::ColorBtnManager* strip = Strip()) strip->TrySetItemCompleted(groupID);
}

void VectorBoard::DeleteItemData(const Vantrel::Data::MaterialInfo& data) {
    if (Brushvale::ColorBtnManager* strip = Strip()) strip->DeleteItemData(data);
}

// ---- the hint button ---------------------------------------------------------------------------

void VectorBoard::RequestHelp() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    TrackingManager* tracking = TrackingManager::Instance();
    // With no hint left, the press asks for a reward video and ends; no block is shown by this
    // press.
    if (!prefs.HintAvailable()) {
        if (AdManager* ads = AdManager::Instance())
            ads->TryPlayRewardAd(AdsScene::Reward_Level, m_picture.uid);
        if (tracking) tracking->ReportPowerup(1, 0, BI_POWERUP_SCENE::SingleTips_Ad);
        return;
    }
    // The hint is shown before it is paid for: on a board that is not ready or already finished,
    // DoHint returns false and the player's count stays as it was.
    if (!DoHint()) return;
    prefs.UseHint();
    // A running total of hints used, separate from the stock that UseHint draws on; it is raised
    // before the achievements are updated.
    prefs.SetTipUsedNumber(prefs.tipUsedNumber() + 1);
    if (HintAchievements* achievements = engine::FindService<HintAchievements>())
        achievements->UpdateFruitionTipMaster();
    if (tracking) {
        tracking->ReportPowerup(0, 1, BI_POWERUP_SCENE::SingleTips_Use);
        tracking->TrackEventUsedTips();
    }
    // Read after UseHint, so that the button shows what is left.
    if (UIPaintingPanel* page = Page()) page->OnSetTipNumber(prefs.CurTipCount());
}
