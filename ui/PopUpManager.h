#pragma once
// The popup queue: one persisted queue of trigger texts per configured popup type, at most one
// queued popup on screen, chosen by priority among the types allowed on the current page kind.
// Popups are components derived from PopUpBase on one of the UI root's layer canvases.

#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The numbers name the queue files and key the configuration rows.
enum class PopUpType : std::int32_t {
    None = 0,
    OpenNotice = 1,
    Score = 2,
    Theme = 3,
    AccumulateLess = 4,
    Achievement = 5,
    PushAds = 6,
    AccActivityDaily = 7,
    AchievementPage = 8,
    RecommendDaily = 9,
    ThemePoster = 10,
    FlopActivity = 12,
    FlopActivityTips = 13,
    FruitionReward = 14,
    PaintProgressReward = 15,
    Detainment = 16,
    Email = 17,
    ClimbTowerReward = 19,
    Social = 20,
};

// A trigger text; nullopt is the null trigger (a valid entry).
using PopUpTrigger = std::optional<std::string>;

struct PopupConfig {
    PopUpType type = PopUpType::None;
    std::int32_t priority = 0;
    std::string scene;  // comma-separated page kinds; -1 is any page
    std::int32_t showLayer = 0;
    std::string templatePath;
    bool isCover = false;
};

// The rows of the data asset "Base/AssetData/PopupConfigList" ({"popupConfigList": [...]}).
// A malformed row is an error naming it: rows must hold integers where integers are asked.
[[nodiscard]] engine::Result<std::vector<PopupConfig>> ParsePopupConfigList(const engine::Json& json);

// The persisted queue of one type, oldest first, no duplicates.
struct TriggerData {
    std::vector<PopUpTrigger> triggerList;

    // A plain list of values ({"triggerList": ["5", null]}); nothing in the file names a type.
    [[nodiscard]] std::string Serialize() const;
    // A damaged or foreign file reads as an empty queue.
    [[nodiscard]] static TriggerData Deserialize(std::string_view text);
};

struct PopUpInfoData {
    PopupConfig config;
    TriggerData _triggerData;
    std::filesystem::path path;
};

// Whether an ad is on screen (AdManager.IsShowAd); the ads folder provides it.
// answered by services/: AdScreenState
class AdScreenState {
public:
    virtual ~AdScreenState() = default;
    [[nodiscard]] virtual bool IsShowAd() const = 0;
    [[nodiscard]] static const AdScreenState& Get();
};

class NoAdOnScreen final : public AdScreenState {
public:
    [[nodiscard]] bool IsShowAd() const override { return false; }
};

class PopUpBase;

class PopUpManager final : public engine::Component, public PopupQueue {
public:
    static constexpr std::string_view kConfigAsset = "Base/AssetData/PopupConfigList";

    // The running manager (the one the service owner answers PopupQueue with), or null.
    [[nodiscard]] static PopUpManager* Instance();
    // "<persistent>/popupTrigger_{n}.data"
    [[nodiscard]] static std::filesystem::path QueueFile(PopUpType type);

    // (type, whether a popup is showing), raised on every push.
    static engine::Event<PopUpType, bool>& OnExceuteEvent();

    // Loads the configuration rows and their queue files once per run.
    void InitData();
    // Tests and tools: the rows to use in place of the asset (before the first InitData).
    void InitData(std::vector<PopupConfig> rows);

    void PushPopUpData(PopUpType type, PopUpTrigger id);
    void DeleteData(PopUpType type, const std::string& id);
    void Exceute() override;
    void Hide();
    void JumpUI();
    // An ad closed: evaluate at once.
    void OnAdClosed() { Exceute(); }
    [[nodiscard]] bool GetIsHasPopupData();

    [[nodiscard]] bool IsShowPopupUI() const { return _isShowPopupUI; }
    [[nodiscard]] PopUpBase* PopUpUI() const;
    [[nodiscard]] bool GetPopupIsShow() const { return PopUpUI() != nullptr && _isShowPopupUI; }
    [[nodiscard]] const std::map<PopUpType, PopUpInfoData>& popUpDataDict() const { return m_dict; }
    // Configuration order of the types.
    [[nodiscard]] const std::vector<PopUpType>& configOrder() const { return m_order; }

    // PopupQueue, for the back key.
    [[nodiscard]] std::string PopUpUIName() const override;
    void CloseByBackKey() override;

protected:
    void Start() override { InitData(); }
    void OnDestroy() override;

private:
    void AddRows(std::vector<PopupConfig> rows);
    [[nodiscard]] bool MatchesScene(const PopUpInfoData& info, EUIPageType kind) const;
    void Save(const PopUpInfoData& info) const;
    void ShowPopup(PopUpInfoData& info);
    void DestroyShown();

    std::map<PopUpType, PopUpInfoData> m_dict;
    std::vector<PopUpType> m_order;
    bool m_loaded = false;
    bool _isShowPopupUI = false;
    engine::Handle<PopUpBase> _popUpUI;
    engine::TaskHandle m_scheduled;
};

// The base of every queued popup.
class PopUpBase : public engine::Component {
public:
    // Fills the popup from its trigger; called once when it is shown.
    virtual void SetPopupUI(const PopUpTrigger& popupInfoID) = 0;

    // Normal close: the next waiting popup may show at once.
    void CloseCallback();
    // The popup leads to another page: the page show that follows evaluates the queue.
    void JumpCallback();
    // The back key while this popup is on top; a normal close unless the popup says otherwise.
    virtual void OnBackKey() { CloseCallback(); }
    // Drops the sprites and textures of the whole subtree, then what nothing references any more.
    void UnloadAssets();
};

// The open-notice popup.
class UIPopupNotice final : public PopUpBase {
public:
    void SetPopupUI(const PopUpTrigger& popupInfoID) override;
    void CloseOnLick() { CloseCallback(); }
};

// A theme popup: closes itself after five seconds.
class UIPopupTheme final : public PopUpBase {
public:
    static constexpr double kAutoCloseSeconds = 5.0;
    void SetPopupUI(const PopUpTrigger& popupInfoID) override;
    void CloseOnLick() { CloseCallback(); }
};

// Registers the popup component types for templates.
void RegisterPopupTypes();
