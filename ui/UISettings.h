#pragma once
// The settings sheet on the fixed layer: the frame-rate switch, automatic next colour, automatic
// zoom, hiding finished pictures, the three web links, clearing cached picture packages and the
// version line. Made on every open and destroyed on close, so the switches always show the stored
// values.

#include "ui/UIPage.h"
#include "ui/UIRoot.h"

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace engine {
class Object;
class Text;
class UiImage;
}  // namespace engine

// What the page reads of the folders above ui: the player id shown for support and what clearing
// the cache walks. data's module provides it; the stand-in knows no player and no cache.
// answered by data/: SettingsSources
class SettingsSources {
public:
    virtual ~SettingsSources() = default;
    // The player id support asks for (ClientData.m_playerid); never the login token.
    [[nodiscard]] virtual std::string PlayerId() const = 0;
    [[nodiscard]] virtual UIRoot::CacheSources CacheSources() const = 0;
    [[nodiscard]] static const SettingsSources& Get();
};

class NoSettingsSources final : public SettingsSources {
public:
    [[nodiscard]] std::string PlayerId() const override { return {}; }
    [[nodiscard]] UIRoot::CacheSources CacheSources() const override { return {}; }
};

class UISettings final : public UIPage {
public:
    static constexpr int kPowerSavingTipText = 131;
    static constexpr int kClearingText = 238;
    static constexpr int kClearedText = 239;  // its "{0}" is the downloads removed
    static constexpr int kNothingToClearText = 1241;
    // Some cached package could not be removed.
    static constexpr int kClearFailedText = 240;

    static constexpr engine::Vector2 kKnobOn{45, 0};
    static constexpr engine::Vector2 kKnobOff{-45, 0};
    static constexpr engine::Color openColor{187 / 255.0f, 182 / 255.0f, 1.0f, 1.0f};
    static constexpr engine::Color closeColor{211 / 255.0f, 211 / 255.0f, 211 / 255.0f, 1.0f};

    UISettings();
    ~UISettings() override;

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;

    void CertainPowerSaving();
    void OnToggleClick(bool check);
    void RefreshList();

    // The switch clicks, as the knob backgrounds call them.
    void OnPowerSavingClick();
    void OnAutoNextColorClick();
    void OnAutoScaleClick();
    void OnHideCompletedCardClick();
    void OnClearCacheClick();
    void OnTermClick();
    void OnPrivacyClick();
    void OnAdProvideClick();

    void InitPowerSavingState();
    void InitAutoNextColorState();
    void InitAutoScaleState();
    void InitHideCompletedCardState();

    // "v" + version + "-" + build code [+ " " + environment + " " + build tag] + "  " + player id.
    [[nodiscard]] static std::string VersionLine(const std::string& buildTag, const std::string& playerId);

    // The clear-cache button was pressed (the analytics page event: the services folder reports it).
    static inline engine::Event<> clearCachePressed;
    // The list pages of later folders rebuild through these (UIMainMenu, UIMyWork, UIAchievement).
    // answered by library/: UISettings::refreshLists
    static inline std::function<void()> refreshLists;
    // answered by library/: UISettings::refreshMyWork
    static inline std::function<void()> refreshMyWork;

    [[nodiscard]] const std::string& versionLine() const { return m_versionLine; }

private:
    struct Switch {
        engine::Handle<engine::Object> row;
        engine::Handle<engine::Object> background;
        engine::Handle<engine::Object> knob;
    };
    static void Draw(const Switch& widget, bool on);
    void Wire(Switch& widget, engine::Object& view, std::string_view row, void (UISettings::*click)());

    Switch m_powerSaving;
    Switch m_autoNextColor;
    Switch m_autoScale;
    Switch m_hideCompletedCard;
    engine::Handle<engine::Text> m_versionText;
    engine::Handle<engine::Object> m_cnVersionText;
    std::string m_buildNum;
    std::string m_versionLine;
};
