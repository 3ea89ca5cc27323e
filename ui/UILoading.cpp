/*
 * Builds the splash on its own canvas and camera and takes it from the intro to the main menu.
 * Create makes canvas and camera before the splash, because Awake looks them up through its
 * parent. Start runs the intro tweens and marks their end on the Login object; AllDataLoaded leads
 * to ShowUI, which fades the splash and opens the menu or the tutorial picture. Both ways end in
 * DestroyCanvas, after which OnDestroy stops the tweens and drops the subscription.
 */
#include "ui/UILoading.h"

#include "ui/LocalLanguageManager.h"
#include "ui/UIPage.h"

#include "core/CatalogueSource.h"
#include "core/CommonUtil.h"
#include "core/GameConfig.h"
#include "core/Login.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"
#include "core/StartSources.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"

namespace {

constexpr int kUiLayer = 5;
constexpr float kCameraDistance = 100.0f;
constexpr float kOrthographicSize = 5.0f;
constexpr float kDestroyDelay = 0.4f;

const engine::Setting<bool> kTutorial{"start.tutorial", true,
                                      "a first start opens the tutorial picture; false opens the library at "
                                      "once (for runs about other things)"};

// An empty path means the component on the view itself, as for pageBg. A missing child is logged
// and gives an empty handle, so code that uses these handles tests them first.
template <typename T>
engine::Handle<T> Child(engine::Object& view, std::string_view path) {
    const engine::Handle<T> found =
        path.empty() ? engine::Handle<T>(view.GetComponent<T>()) : view.FindChild<T>(path);
    if (!found) engine::Log::Error("UILoading: the splash has no {} at '{}'", typeid(T).name(), path);
    return found;
}

// The hooks are static and outlive any one splash; clearing them keeps a later start in the same
// process from running functions set for an earlier one.
[[maybe_unused]] const bool kHooksReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    UILoading::mainMenuFactory = {};
    UILoading::openGuidePicture = {};
    UILoading::mainMenuOpened = {};
});

// The main menu until the picture library gives its own: the page of the main menu's template.
class UIMainMenu final : public UIPage {
public:
    UIMainMenu() : UIPage("UIMainMenu") {}
};

// The device reports Chinese as simplified or traditional; plain Chinese reads as simplified.
bool IsSimplifiedOrPlainChinese(engine::SystemLanguage language) {
    return language == engine::SystemLanguage::ChineseSimplified;
}

}  // namespace

UILoading& UILoading::Create(engine::World& world) {
    engine::Object& canvasObject = world.CreateObject("LoadCanvas");
    canvasObject.SetLayer(kUiLayer);
    engine::GetRectTransform(canvasObject);
    engine::Object& cameraObject = world.CreateObject("Camera", &canvasObject);
    cameraObject.SetLayer(kUiLayer);
    cameraObject.GetTransform().SetLocalPosition({0, 0, -kCameraDistance});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetClearFlags(engine::CameraClearFlags::Depth);
    camera.SetOrthographicSize(kOrthographicSize);
    // The mask holds one bit per layer: 1 << 5 = 32, so this camera draws just the UI layer.
    camera.SetCullingMask(1 << kUiLayer);
    camera.SetClipPlanes(-50.0f, 50.0f);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera({engine::Handle<engine::Object>(&cameraObject), kOrthographicSize, kCameraDepth});
    canvas.SetPlaneDistance(kCameraDistance);
    auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1242.0f, 2208.0f});
    scaler.SetMatchWidthOrHeight(0.0f);
    canvasObject.AddComponent<engine::GraphicRaycaster>();

    engine::Object* view = engine::Templates::Instantiate(world, kTemplate, &canvasObject);
    // Without the template an empty view still carries the component: Start then finds no blank
    // image and reports the intro done at once.
    if (!view) {
        engine::Log::Error("UILoading: no splash template at {}", kTemplate);
        view = &world.CreateObject("UILoading", &canvasObject);
        engine::GetRectTransform(*view);
    }
    return view->AddComponent<UILoading>();
}

// Finds the canvas by name, so it needs no splash pointer and does nothing once the canvas is
// gone. The depth is written both to the camera and to the copy the canvas keeps.
void UILoading::SetCameraDepth(float depth) {
    engine::World* world = engine::World::CurrentOrNull();
    engine::Object* canvasObject = world ? world->FindObject("LoadCanvas") : nullptr;
    if (!canvasObject) return;
    engine::Object* cameraObject = canvasObject->FindChild("Camera");
    if (auto* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr)
        camera->SetDepth(depth);
    // The canvas is drawn in its camera's turn, which the canvas keeps with it.
    if (auto* canvas = canvasObject->GetComponent<engine::Canvas>()) {
        engine::CanvasCamera drawnBy = canvas->WorldCamera();
        drawnBy.depth = depth;
        canvas->SetWorldCamera(drawnBy);
    }
}

void UILoading::Awake() {
    engine::Object& view = *GetObject();
    loadingImg = Child<engine::UiImage>(view, "load_img");
    blankTransform = Child<engine::UiImage>(view, "blank");
    maskImg = Child<engine::UiImage>(view, "mask");
    flowerImg = Child<engine::UiImage>(view, "flower");
    pgText = Child<engine::Text>(view, "blank/text");
    if (engine::Text* caption = pgText.Get())
        caption->SetText(TextTable::Get().GetStringById(kLoadingTextId));
    line1 = Child<engine::UiImage>(view, "blank/line1");
    line = Child<engine::UiImage>(view, "blank/line");
    pageBg = Child<engine::UiImage>(view, "");
    icon = Child<engine::UiImage>(view, "icon");
    verInfo = Child<engine::Text>(view, "Text");

    if (engine::Object* parent = view.Parent()) {
        if (auto* canvas = parent->GetComponent<engine::Canvas>()) canvas->SetSortingOrder(kSortingOrder);
        if (engine::Object* cameraObject = parent->FindChild("Camera"))
            if (auto* camera = cameraObject->GetComponent<engine::Camera>()) camera->SetDepth(kCameraDepth);
    }
    const bool chinese = IsSimplifiedOrPlainChinese(LocalLanguageManager::GetSysLanguage());
    if (chinese)
        if (engine::UiImage* image = loadingImg.Get())
            engine::GetRectTransform(*image->GetObject()).SetAnchoredPosition({0.0f, 578.0f});
    if (engine::Text* version = verInfo.Get()) version->GetObject()->SetActive(chinese);
    if (engine::UiImage* flower = flowerImg.Get()) flower->GetObject()->SetActive(false);
}

// Chains the intro: a 0.3 s fade, then a 1.5 s scale of the mask, 1.8 s with the default times. If
// the blank or mask image is missing, the chain is cut short and its end is still reported, since
// otherwise isLoadUIEnd would stay unset.
void UILoading::Start() {
    Login::AllDataLoaded.Subscribe(this, [this] { AllDataLoaded(); });
    for (engine::Graphic* graphic :
         {static_cast<engine::Graphic*>(line.Get()), static_cast<engine::Graphic*>(line1.Get()),
          static_cast<engine::Graphic*>(pgText.Get())})
        if (graphic) engine::DoFade(*graphic, 1.0f, blankTime);
    auto introDone = [] {
        if (Login* login = Login::MainObject()) login->isLoadUIEnd = true;
    };
    engine::UiImage* blank = blankTransform.Get();
    if (!blank) {
        introDone();
        return;
    }
    // The tween can finish after the splash is destroyed, so the callback holds a handle and not
    // this.
    engine::DoFade(*blank, 1.0f, blankTime).OnComplete([self = engine::Handle<UILoading>(this), introDone] {
        UILoading* splash = self.Get();
        if (!splash) return;
        engine::UiImage* flower = splash->flowerImg.Get();
        engine::UiImage* mask = splash->maskImg.Get();
        if (flower) flower->GetObject()->SetActive(true);
        if (!mask) {
            introDone();
            return;
        }
        engine::DoScale(mask->GetObject()->GetTransform(), 2.0f, splash->flowerTime).OnComplete(introDone);
    });
}

// The graphics that fade out together and whose tweens are killed together; entries are null where
// Awake found nothing. The version text is not in the list.
std::array<engine::Graphic*, 9> UILoading::Visuals() const {
    return {pageBg.Get(),     blankTransform.Get(), line.Get(), line1.Get(),  pgText.Get(),
            loadingImg.Get(), flowerImg.Get(),      icon.Get(), maskImg.Get()};
}

void UILoading::PageFadeOut() {
    for (engine::Graphic* graphic : Visuals())
        if (graphic) engine::DoFade(*graphic, 0.0f, pageFadeOutTime);
}

void UILoading::KillTween() {
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    if (!tweens) return;
    for (engine::Graphic* graphic : Visuals())
        if (graphic) {
            tweens->KillTweensOf(graphic);
            tweens->KillTweensOf(graphic->GetObject());
        }
}

void UILoading::ShowUI() {
    PageFadeOut();
    Login* login = Login::MainObject();
    // isStart lets the code below run once, however often the data event is raised. Without a
    // login object or a catalogue nothing is opened.
    if (!login || login->isStart || !StartData::Get().HasCatalogue()) return;
    login->isStart = true;
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // One of these is enough to skip the tutorial: a stored login mark, a stored guide mark, or
    // the setting turned off.
    if (prefs.ALREADY_lOGIN() != 0 || prefs.ALREADY_GUIDE() != 0 || !kTutorial.Get()) {
        Player::Instance().isGuiding = false;
        ShowMainMenu();
        return;
    }
    // The tutorial: the splash goes once the tutorial picture's images are loaded.
    Player::Instance().isGuiding = true;
    if (openGuidePicture) {
        engine::Handle<UILoading> self(this);
        openGuidePicture([self] {
            if (UILoading* splash = self.Get()) splash->OnImgLoadSuccess();
        });
    } else {
        engine::Log::Warning("UILoading: no painting engine for the tutorial picture; opening the main menu");
        Player::Instance().isGuiding = false;
        ShowMainMenu();
    }
}

void UILoading::OpenMainMenu() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // The date is written only while the mark is still 0, so this test must come before the mark
    // is set; in the other order no first-login date would be stored.
    if (prefs.ALREADY_lOGIN() == 0) prefs.SetFirstLoginDT(CommonUtil::GetLocalDateTime().fields);
    prefs.SetALREADY_lOGIN(1);
    std::unique_ptr<UIPage> page = mainMenuFactory ? mainMenuFactory() : std::make_unique<UIMainMenu>();
    const std::string name = page->Name();
    // ShowPage reuses a registered page of this name. Dropping the new instance leaves a null
    // pointer, which ShowPage accepts because the name is known.
    if (UIPage::TryGetUIPage(name)) page.reset();
    UIPage::ShowPage(name, std::move(page), {}, {}, false);
    engine::Log::Info("splash: {} shown", name);
    if (mainMenuOpened) mainMenuOpened();
    // Both conditions are needed: the value "1" on a device set to another language gives false.
    // With no entry 37 the flag keeps its earlier value.
    for (const GlobalConfigVo& entry : CatalogueSource::Get().GlobalConfig()) {
        if (entry.id != "37") continue;
        if (entry.var == "1" && IsSimplifiedOrPlainChinese(LocalLanguageManager::GetSysLanguage())) {
            GameConfig::isCnVersion = true;
            CommonUtil::CheckPreventionData();
        } else {
            GameConfig::isCnVersion = false;
            CommonUtil::ClearPreventionData();
        }
        break;
    }
    engine::Log::Info("isCnVersion: {}", GameConfig::isCnVersion);
}

// The menu opens first and the splash is removed 0.4 s later, during its 0.8 s fade; OnDestroy
// stops what is left of the tweens.
void UILoading::ShowMainMenu() {
    OpenMainMenu();
    StartTask(DestroyCanvasLater());
}

engine::Task<> UILoading::DestroyCanvasLater() {
    co_await engine::WaitSeconds(kDestroyDelay);
    DestroyCanvas();
}

void UILoading::OnImgLoadSuccess() { DestroyCanvas(); }

// The canvas goes as a whole, with the camera and the view under it, so nothing of the splash may
// be relied on afterwards. A view without a parent is destroyed alone.
void UILoading::DestroyCanvas() {
    engine::Log::Info("splash: removed");
    engine::Object* parent = GetObject()->Parent();
    GetWorld()->Destroy(parent ? *parent : *GetObject());
}

void UILoading::OnDestroy() {
    KillTween();
    engine::Resources::TrimCache();
    // The subscription is keyed by this; left in place, it would let the event call a destroyed
    // splash.
    Login::AllDataLoaded.Unsubscribe(this);
}
