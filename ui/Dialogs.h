#pragma once
// The pages that interrupt the game: confirm dialogs on one shared template, the toast, the two
// loading overlays, and the error overlay component. All live on the popup layer and stay out of
// the back stack; their texts come from the text table by id.

#include "ui/UIPage.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class Text;
class UiImage;
class Button;
}  // namespace engine

// The text of an id in the current language; empty for a missing id.
[[nodiscard]] std::string LocalText(int textId);

// Page data of a dialog: an int text id. Anything else is the caller's fault, logged, read as -1.
[[nodiscard]] int TextIdOf(const UIPage::PageData& data);

class BasePopWindow : public UIPage {
public:
    BasePopWindow();

    engine::Handle<engine::Object> noBtTransform;
    engine::Handle<engine::Object> yesBtTransform;
    engine::Handle<engine::Object> singleBtTransform;
    engine::Handle<engine::Text> content;
    bool isExitGame = false;

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;

    virtual void InitData();
    virtual void OnNoBtClick() {}
    virtual void OnYesBtClick() {}
    virtual void OnSingleBtClick() {}

protected:
    void SetContent(const std::string& text);
    static void SetShown(const engine::Handle<engine::Object>& button, bool shown);
    static void SetLabel(const engine::Handle<engine::Object>& button, const std::string& text);
    // Hide, then free the page; the next show makes a fresh one.
    void HideAndDestroy();
};

// The restart and delete confirmations of the picture action popup.
class UIConfirmWindow : public BasePopWindow {
public:
    void InitData() override;
    void OnNoBtClick() override { HideAndDestroy(); }
    void OnYesBtClick() override;
    virtual void GetLastPage();

    // The action popup by name; looked up afresh, it may have been destroyed since.
    std::string lastPage;

protected:
    [[nodiscard]] virtual std::string_view ActionPopupName() const { return "UIPictureSelection"; }
};

class UIConfirmWindowTheme final : public UIConfirmWindow {
protected:
    [[nodiscard]] std::string_view ActionPopupName() const override { return "UIPictureSelectionTheme"; }
};

class UIGameExit final : public BasePopWindow {
public:
    void OnNoBtClick() override;
    void OnYesBtClick() override { ExitApplication(); }
    // Ends the app the way the phone's application class does; other pages leave the same way.
    static void ExitApplication();
};

class UIGamePrivilege final : public BasePopWindow {
public:
    void OnNoBtClick() override;
    void OnYesBtClick() override;
    // The notification-permission request; the SDK bridge installs it (none until then).
    // answered by services/: UIGamePrivilege::requestNotificationPermission
    static inline std::function<void()> requestNotificationPermission;
};

class UINoneSpaceTip final : public BasePopWindow {
public:
    void InitData() override;
    void OnSingleBtClick() override;
    void Hide() override;
    void OpenSetting() {}
};

class UIPowersavingTip final : public BasePopWindow {
public:
    void InitData() override;
    void OnNoBtClick() override { Hide(); }
    void OnYesBtClick() override;
    // UISettings.CertainPowerSaving, installed by the settings page while it is registered.
    static inline std::function<void()> certainPowerSaving;
};

class UITwoButtonWindow final : public BasePopWindow {
public:
    std::function<void()> OnYesButtonClick;
    // Run after the page goes, when the player says no.
    std::function<void()> OnNoButtonClick;
    void InitData() override;
    void OnNoBtClick() override;
    void OnYesBtClick() override;
};

class UIVersionCheck final : public BasePopWindow {
public:
    void Awake(engine::Object& view) override;
    void InitData() override;
    void OnNoBtClick() override;
    void OnYesBtClick() override { OpenStorePage(); }
    void OnSingleBtClick() override { OpenStorePage(); }

private:
    static void OpenStorePage();
};

class UIToast final : public UIPage {
public:
    // Page data of a toast whose text carries a value: the text of `textId` with its "{0}"
    // replaced by `value`. A plain int text id is shown as it is.
    struct Filled {
        int textId = -1;
        std::string value;
    };

    UIToast();
    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;

    // Seconds a toast of a text id stays; others stay kDefaultSeconds.
    std::map<int, float> durations;
    static constexpr float kDefaultSeconds = 0.6f;

private:
    engine::Handle<engine::Text> m_content;
    engine::Handle<engine::UiImage> m_background;
};

class UILoadingMask final : public UIPage {
public:
    UILoadingMask();
    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;
    float showTime = 3.0f;

private:
    engine::Handle<engine::UiImage> m_image;
};

class UILoadingOffer final : public UIPage {
public:
    UILoadingOffer();
    void Awake(engine::Object& view) override;
    void Refresh() override;

private:
    engine::Handle<engine::Text> m_text;
};

// Not a page: an overlay placed in a scene for diagnostics, showing an error and stopping time.
class UIErrorCapturer final : public engine::Component {
public:
    engine::Handle<engine::Text> errorText;
    engine::Handle<engine::Button> btnClose;

    void ShowError(const std::string& errorLog);
    void OnCloseClick();

protected:
    void Awake() override;
};
