#pragma once
// The splash page of the main scene: a view on its own canvas ("LoadCanvas", drawn above the page
// layers), not a page of the page framework. It plays a 1.8 s intro, tells the login sequence when
// the intro is done, and on AllDataLoaded fades out, opens the main menu (or the tutorial picture),
// decides the edition flag and removes its canvas.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"

#include <array>
#include <functional>
#include <memory>

class UIPage;

class UILoading final : public engine::Component {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/UILoading";
    static constexpr int kSortingOrder = 15;
    static constexpr float kCameraDepth = 2.0f;
    static constexpr int kLoadingTextId = 601;  // the caption under the flower

    // Makes "LoadCanvas" with its camera and the splash view under it; returns the splash.
    static UILoading& Create(engine::World& world);
    // The main menu page: the picture library gives its page; until then a page built from the
    // main menu's template alone.
    // answered by library/: UILoading::mainMenuFactory
    static inline std::function<std::unique_ptr<UIPage>()> mainMenuFactory;
    // Opens the tutorial picture in the painting engine and calls back once its images are
    // loaded; none until the painting engine provides it.
    // answered by paint/: UILoading::openGuidePicture
    static inline std::function<void(std::function<void()> imagesLoaded)> openGuidePicture;
    // Run once the main menu is shown: the free pictures read their window and the red dots scan
    // the catalogue (the rewards set it); nothing until then.
    // answered by rewards/: UILoading::mainMenuOpened
    static inline std::function<void()> mainMenuOpened;

    // The splash's camera depth (2 while it covers the pages; below them, -1, lets a dialog show).
    static void SetCameraDepth(float depth);

    void AllDataLoaded() { ShowUI(); }
    void ShowUI();
    void PageFadeOut();
    void KillTween();
    void ShowMainMenu();
    // What ShowMainMenu opens, without the splash: the first-login marks, the main menu and the
    // edition flag. The tutorial's end page (and leaving the tutorial picture) open it too.
    static void OpenMainMenu();
    void OnImgLoadSuccess();

    float blankTime = 0.3f;
    float flowerTime = 1.5f;
    float pageFadeOutTime = 0.8f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void DestroyCanvas();
    engine::Task<> DestroyCanvasLater();
    [[nodiscard]] std::array<engine::Graphic*, 9> Visuals() const;

    engine::Handle<engine::UiImage> loadingImg, blankTransform, maskImg, flowerImg, line1, line, pageBg, icon;
    engine::Handle<engine::Text> pgText, verInfo;
};
