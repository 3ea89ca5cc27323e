/*
 * Builds the UI object tree on first request, keeps its canvas and camera aligned each frame, and
 * computes screen and picture sizes. The live root is reached through one process-wide handle,
 * which Build sets before it creates the camera, canvas, layers and input dispatcher. From then on
 * Update corrects the canvas plane and LateUpdate frees retired pages. The two halves meet in the
 * reference resolution: IsPadDesign picks it during Build, and GetGameCameraOrthoSize later reads
 * it back from the root to turn layout units into pixels.
 */
#include "ui/UIRoot.h"

#include "core/AppStateContext.h"

#include "ui/UIPage.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/gfx/Gfx.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Ui.h"

#include <cmath>

namespace {

engine::Handle<UIRoot>& InstanceHandle() {
    static engine::Handle<UIRoot> instance;
    return instance;
}
// The bool exists only so that the registration runs during static initialisation. The reset
// empties the handle, so the next Instance() call builds a new root.
const bool kInstanceReset =
    engine::RegisterProcessReset(engine::ResetStage::Objects, [] { InstanceHandle() = {}; });

constexpr float kUiCameraDistance = 100.0f;
constexpr float kUiOrthographicSize = 5.0f;
// Above the scene cameras: the UI draws last.
constexpr float kUiCameraDepth = 1.0f;

// The layer is stretched over its parent by the 0..1 anchors with zero offsets. It sorts by its
// own order rather than the root canvas's, and has its own raycaster.
engine::Object& MakeLayer(engine::World& world, engine::Object& root, const char* name, int order) {
    engine::Object& layer = engine::CreateUiObject(world, "canvas", &root);
    layer.SetLayer(UIRoot::kUiLayer);
    layer.GetTransform().SetLocalPosition({0, 0, 0});
    engine::RectTransform& rect = engine::GetRectTransform(layer);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    auto& canvas = layer.AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(order);
    layer.AddComponent<engine::GraphicRaycaster>();
    layer.SetName(name);
    layer.GetTransform().SetLocalScale(engine::Vector3::One());
    return layer;
}

}  // namespace

UIRoot& UIRoot::Instance() {
    if (UIRoot* existing = Existing()) return *existing;
    return Build();
}

// A root already marked for destruction counts as absent, so Instance() may build a successor
// while the old one is still being torn down.
UIRoot* UIRoot::Existing() {
    UIRoot* root = InstanceHandle().Get();
    return root && !root->IsDestroyPending() ? root : nullptr;
}

UIRoot& UIRoot::Build() {
    engine::World& world = engine::World::Current();
    engine::Object& object = world.CreateObject("UIRoot");
    object.SetLayer(kUiLayer);
    object.GetTransform().SetLocalPosition({0, 0, 0});
    object.GetTransform().SetLocalScale(engine::Vector3::One());
    UIRoot& root = object.AddComponent<UIRoot>();
    // Stored before the children exist: a call to Instance() from anything created below gets this
    // root instead of starting a second build.
    InstanceHandle() = engine::Handle<UIRoot>(&root);
    engine::GetRectTransform(object);

    engine::Object& cameraObject = world.CreateObject("UICamera", &object);
    cameraObject.SetLayer(kUiLayer);
    cameraObject.GetTransform().SetLocalPosition({0, 0, -kUiCameraDistance});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetClearFlags(engine::CameraClearFlags::Depth);
    camera.SetOrthographicSize(kUiOrthographicSize);
    camera.SetCullingMask(kUiCullingMask);
    camera.SetClipPlanes(-50.0f, 50.0f);
    camera.SetDepth(kUiCameraDepth);
    root.m_uiCamera = engine::Handle<engine::Object>(&cameraObject);

    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas.SetPixelPerfect(true);
    canvas.SetSortingOrder(kRootSortingOrder);
    canvas.SetWorldCamera(
        {engine::Handle<engine::Object>(&cameraObject), kUiOrthographicSize, kUiCameraDepth});
    object.AddComponent<engine::GraphicRaycaster>();

    auto& scaler = object.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Decided once per root. SetWideScreen changes only the flag afterwards; the scaler and the
    // stored reference resolution keep the values chosen here.
    root.m_wideScreen = ScreenUtils::IsPadDesign();
    const ScreenResolution reference =
        root.m_wideScreen ? ConstantUtils::tabletStandardResolution : ConstantUtils::standardResolution;
    scaler.SetReferenceResolution({static_cast<float>(reference.x), static_cast<float>(reference.y)});
    scaler.SetMatchWidthOrHeight(0.0f);
    root.m_referenceResolution = scaler.ReferenceResolution();

    // The array positions are the numeric values of UILayer, which LayerRoot uses as the index, so
    // the enum order and these three assignments must change together.
    root.m_layers[0] =
        engine::Handle<engine::Object>(&MakeLayer(world, object, "NormalRoot", kNormalSortingOrder));
    root.m_layers[1] =
        engine::Handle<engine::Object>(&MakeLayer(world, object, "FixedRoot", kFixedSortingOrder));
    root.m_layers[2] =
        engine::Handle<engine::Object>(&MakeLayer(world, object, "PopupRoot", kPopupSortingOrder));

    // Exactly one input dispatcher, and it belongs to the UI root. World colliders keep their place
    // behind the UI through the pointer dispatcher, when the game has one.
    while (engine::Object* old = world.FindObject("EventSystem")) world.DestroyImmediate(*old);
    // Created after the loop, which searches by this same name and would otherwise destroy it too.
    engine::Object& events = world.CreateObject("EventSystem", &object);
    events.SetLayer(kUiLayer);
    auto& eventSystem = events.AddComponent<engine::EventSystem>();
    // Looked up only here, so the dispatcher must be registered before the root is built. The
    // lambda keeps the raw pointer, so the service has to outlive the event system.
    if (auto* pointer = engine::FindService<engine::WorldPointerDispatcher>())
        eventSystem.SetWorldRaycaster([pointer](engine::Vector2 screen, engine::Vector3& hit) {
            return pointer->HitObject(screen, &hit);
        });
    root.KeepCameraPlane();
    if (auto* context = ApplicationState::AppStateContext::Instance()) context->SetUIRoot(&object);
    return root;
}

engine::Object* UIRoot::LayerRoot(UILayer layer) const { return m_layers[static_cast<int>(layer)].Get(); }

void UIRoot::KeepCameraPlane() {
    // The camera is a child of the canvas it draws, and the canvas places itself in front of the
    // camera: the plane distance must equal the camera's offset at the canvas' scale, or every
    // layout pass would push the pair along z.
    auto* canvas = GetObject()->GetComponent<engine::Canvas>();
    const engine::Object* camera = m_uiCamera.Get();
    if (!canvas || !camera) return;
    const float distance =
        -camera->GetTransform().LocalPosition().z * GetObject()->GetTransform().LocalScale().z;
    if (canvas->PlaneDistance() != distance) canvas->SetPlaneDistance(distance);
}

void UIRoot::Update() { KeepCameraPlane(); }

void UIRoot::LateUpdate() { UIPage::FreeRetiredPages(GetWorld()->Time().frameCount); }

void UIRoot::OnDestroy() {
    // A successor may already own the handle when the old root is finally destroyed; the
    // comparison keeps it from being cleared.
    if (InstanceHandle().Get() == this) InstanceHandle() = {};
}

// Sources and callback are taken by value so that they survive the waits between frames. The
// indexes are list positions, not ids: after a run over 3 completed pictures, a run over 5 handles
// only the last two, which is right only if new ids are appended. Any source may be empty, and its
// step is then skipped. With nothing left to do the callback is reached without waiting a frame.
engine::Task<> UIRoot::ClearCache(CacheSources sources, std::function<void()> callback) {
    const std::vector<std::string> completed =
        sources.completedIds ? sources.completedIds() : std::vector<std::string>{};
    while (m_complelteIndex < static_cast<int>(completed.size())) {
        const std::string& id = completed[static_cast<std::size_t>(m_complelteIndex)];
        if (sources.isVersionCached && sources.isVersionCached(id) && sources.removeCachedVersions)
            sources.removeCachedVersions(id);
        if (sources.removeOpFile) sources.removeOpFile(id);
        // Advanced before the wait, so a run that ends while suspended does not repeat this
        // picture.
        ++m_complelteIndex;
        co_await engine::NextFrame();
    }
    const std::vector<std::string> painted =
        sources.paintedIds ? sources.paintedIds() : std::vector<std::string>{};
    while (m_paintedIndex < static_cast<int>(painted.size())) {
        const std::string& id = painted[static_cast<std::size_t>(m_paintedIndex)];
        const std::string package = sources.thumbnailPackage ? sources.thumbnailPackage(id) : std::string();
        // The package is dropped only when the picture's colour thumbnail exists; otherwise it
        // stays cached, and the index still moves on.
        if (!package.empty() && sources.isVersionCached && sources.isVersionCached(package) &&
            sources.colorThumbnailExists && sources.colorThumbnailExists(id) && sources.removeCachedVersions)
            sources.removeCachedVersions(package);
        ++m_paintedIndex;
        co_await engine::NextFrame();
    }
    if (callback) callback();
}

// ---- screen metrics ----

float ScreenUtils::ScreenDiagonal(int widthPixels, int heightPixels, float dpi) {
    // The floor also raises low reported values: 120 dpi is measured as 160. At 480 dpi, 1080x1920
    // is 2.25 by 4 inches, a diagonal of about 4.59.
    const float d = std::max(160.0f, dpi);
    const float h = static_cast<float>(heightPixels) / d;
    const float w = static_cast<float>(widthPixels) / d;
    return std::sqrt(h * h + w * w);
}

float ScreenUtils::GetScreenSize() {
    const int width =
        engine::Device::ScreenWidth() > 0 ? engine::Device::ScreenWidth() : engine::UiScreen::Width();
    const int height =
        engine::Device::ScreenHeight() > 0 ? engine::Device::ScreenHeight() : engine::UiScreen::Height();
    return ScreenDiagonal(width, height, engine::Device::Dpi());
}

bool ScreenUtils::IsPadDesign() { return !CommonUtil::IsIphone11() && IsPadDesignDevice(GetScreenSize()); }

// Example: a 750x1000 picture at 100 units to pixels on a 1080x1920 phone screen, scale 1. The
// area is 680x1340, aspect 0.507 against 0.75, so the half height 5 grows to 7.39, and dividing by
// 0.76 gives about 9.72. A square picture counts as landscape and gets no margins.
float ScreenUtils::GameCameraOrthoSize(float texWidth, float texHeight, float unitsToPixels,
                                       float screenWidth, float screenHeight, bool wideScreen,
                                       float pixelsPerLayoutUnit) {
    const bool portrait = texWidth < texHeight;
    // The margins are the page's bars and sides in layout units: on a screen narrower than the
    // layout they shrink with it, or a portrait picture would get a sliver of a small screen.
    const float scale = pixelsPerLayoutUnit > 0.0f ? pixelsPerLayoutUnit : 1.0f;
    // The margins affect the result only through the area's aspect ratio. Both sides must stay
    // positive, because the height and the aspect are divisors below.
    const float areaWidth = portrait ? screenWidth - 400.0f * scale : screenWidth;
    const float areaHeight = portrait ? screenHeight - (wideScreen ? 680.0f : 580.0f) * scale : screenHeight;
    float size = texHeight / unitsToPixels * 0.5f;
    const float areaAspect = areaWidth / areaHeight;
    const float textureAspect = texWidth / texHeight;
    // An area relatively narrower than the picture is limited by width, so the view grows until
    // the width fits; otherwise fitting the height is enough.
    if (areaAspect < textureAspect) size *= textureAspect / areaAspect;
    return portrait ? size / 0.76f : size / 0.9f;
}

float ScreenUtils::GetGameCameraOrthoSize(float texWidth, float texHeight, float unitsToPixels) {
    // Existing() keeps a mere measurement from building the UI. Without a root the phone margins
    // apply at scale 1; with a layout 1080 wide on 540 pixels the scale is 0.5, and the 400 unit
    // margin takes 200 pixels.
    const UIRoot* root = UIRoot::Existing();
    const float width = static_cast<float>(engine::UiScreen::Width());
    // The canvas scaler matches the layout's width.
    const float layoutWidth = root ? root->referenceResolution().x : 0.0f;
    return GameCameraOrthoSize(texWidth, texHeight, unitsToPixels, width,
                               static_cast<float>(engine::UiScreen::Height()), root && root->WideScreen(),
                               layoutWidth > 0.0f ? width / layoutWidth : 1.0f);
}

float ScreenUtils::AdjustCardControlHeight(float texWidth, float texHeight) {
    // Only exactly 512x512 gets 0.4; other square sizes fall through to 1.0.
    if (texWidth == 512.0f && texHeight == 512.0f) return 0.4f;
    return texWidth < texHeight ? 1.2f : 1.0f;
}

// Shape 2 gets the factor the overload above gives portrait sizes; no shape yields 0.4.
float ScreenUtils::AdjustCardControlHeight(int shape) { return shape == 2 ? 1.2f : 1.0f; }
