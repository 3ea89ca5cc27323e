/*
 * Queues popups by type, chooses one that fits the current page and shows it. A push stores a
 * trigger, saves that type's queue file and schedules an evaluation for the next frame; the
 * evaluation takes the smallest priority number, builds the template and consumes the trigger.
 * _isShowPopupUI keeps it to one popup at a time: it is set when an evaluation starts and cleared
 * when nothing could be shown or the popup closes. The rows must be loaded by InitData first,
 * because a push for an unknown type stores nothing.
 */
#include "ui/PopUpManager.h"

#include "ui/UISocialPopup.h"

#include "ui/UIRoot.h"

#include "core/CommonUtil.h"
#include "core/ServiceLookup.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/Io.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <charconv>

namespace {

// Created on first use, so code that runs while other statics are being initialised can already
// reach it.
engine::Event<PopUpType, bool>& ExceuteEvent() {
    static engine::Event<PopUpType, bool> event;
    return event;
}
// The event is static and would carry its listeners across a process reset, so they are dropped at
// the Objects stage.
const bool kEventReset =
    engine::RegisterProcessReset(engine::ResetStage::Objects, [] { ExceuteEvent().Clear(); });

// Strict about the kind: both 1.0 and "1" are refused.
engine::Result<std::int32_t> IntField(const engine::Json& row, const char* name) {
    const auto it = row.find(name);
    if (it == row.end() || !it->is_number_integer())
        return engine::Error(fmt::format("popup row: \"{}\" must be an integer", name));
    return it->get<std::int32_t>();
}

engine::Result<std::string> TextField(const engine::Json& row, const char* name) {
    const auto it = row.find(name);
    if (it == row.end() || !it->is_string())
        return engine::Error(fmt::format("popup row: \"{}\" must be a text", name));
    return it->get<std::string>();
}

// Every part of a scene list must be a decimal integer.
bool ParseScenes(std::string_view scene, std::vector<int>& out) {
    std::size_t start = 0;
    // The <= brings the empty part behind a trailing comma into the check, so "1," and an empty
    // text are refused, while "1, 2" gives 1 and 2. When the result is false, out may already hold
    // the parts before the bad one.
    while (start <= scene.size()) {
        const std::size_t comma = std::min(scene.find(',', start), scene.size());
        std::string_view part = scene.substr(start, comma - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) return false;
        out.push_back(value);
        start = comma + 1;
    }
    return true;
}

}  // namespace

// One bad row rejects the whole list, so a caller gets either all rows or an error, not a part of
// the configuration.
engine::Result<std::vector<PopupConfig>> ParsePopupConfigList(const engine::Json& json) {
    // find returns end() on a value that is not an object, so it may come before the object check
    // in the condition below.
    const auto list = json.find("popupConfigList");
    if (!json.is_object() || list == json.end() || !list->is_array())
        return engine::Error("popup configuration: no \"popupConfigList\" list");
    std::vector<PopupConfig> rows;
    for (const engine::Json& row : *list) {
        if (!row.is_object()) return engine::Error("popup configuration: a row is not an object");
        auto type = IntField(row, "type");
        auto priority = IntField(row, "priority");
        auto scene = TextField(row, "scene");
        auto layer = IntField(row, "showLayer");
        auto path = TextField(row, "templatePath");
        const auto cover = row.find("isCover");
        if (!type) return type.GetError();
        if (!priority) return priority.GetError();
        if (!scene) return scene.GetError();
        if (!layer) return layer.GetError();
        if (!path) return path.GetError();
        if (cover == row.end() || !cover->is_boolean())
            return engine::Error("popup row: \"isCover\" must be true or false");
        // Parsed only as a check: the row keeps the text, and MatchesScene parses it again at each
        // evaluation.
        std::vector<int> scenes;
        if (!ParseScenes(scene.Value(), scenes))
            return engine::Error(fmt::format("popup row {}: scene \"{}\" is not a list of integers",
                                             type.Value(), scene.Value()));
        // Zero is allowed and is the most urgent priority, since the smallest number wins.
        if (priority.Value() < 0)
            return engine::Error(fmt::format("popup row {}: negative priority", type.Value()));
        const auto same = [&](const PopupConfig& other) {
            return static_cast<int>(other.type) == type.Value();
        };
        // The type is both the key of the manager's map and part of the queue file's name, so two
        // rows cannot share one.
        if (std::any_of(rows.begin(), rows.end(), same))
            return engine::Error(fmt::format("popup configuration: type {} twice", type.Value()));
        rows.push_back({static_cast<PopUpType>(type.Value()), priority.Value(), scene.Value(), layer.Value(),
                        path.Value(), cover->get<bool>()});
    }
    return rows;
}

// A trigger without a value is written as null and so stays distinct from an empty text, as in
// {"triggerList":[null,"a"]}.
std::string TriggerData::Serialize() const {
    engine::Json list = engine::Json::array();
    for (const PopUpTrigger& trigger : triggerList) {
        if (trigger)
            list.push_back(*trigger);
        else
            list.push_back(nullptr);
    }
    engine::Json record = engine::Json::object();
    record["triggerList"] = std::move(list);
    return record.dump();
}

TriggerData TriggerData::Deserialize(std::string_view text) {
    // With exceptions switched off, text that is not JSON gives a discarded value. That is not an
    // object, so it ends in damaged() as well.
    const engine::Json json = engine::Json::parse(text, nullptr, false);
    TriggerData data;
    const auto damaged = [] {
        engine::Log::Warning("[PopUp] a queue file that this game did not write reads as an empty queue");
        return TriggerData{};
    };
    if (!json.is_object()) return damaged();
    const auto list = json.find("triggerList");
    if (list == json.end() || !list->is_array()) return damaged();
    // A single entry that is neither a text nor null empties the whole queue, not just its own
    // place.
    for (const engine::Json& entry : *list) {
        PopUpTrigger trigger;
        if (entry.is_string())
            trigger = entry.get<std::string>();
        else if (!entry.is_null())
            return damaged();
        // Repeats are dropped and the first place is kept: "a", "b", "a" reads as "a", "b".
        // PushPopUpData keeps the same rule for new triggers.
        if (std::find(data.triggerList.begin(), data.triggerList.end(), trigger) == data.triggerList.end())
            data.triggerList.push_back(std::move(trigger));
    }
    return data;
}

const AdScreenState& AdScreenState::Get() { return ServiceOrStandIn<AdScreenState, NoAdOnScreen>(); }

// ---- PopUpManager --------------------------------------------------------------------------------

PopUpManager* PopUpManager::Instance() {
    // Null when no queue is provided, and also when the provided queue is another implementation
    // of the interface.
    return dynamic_cast<PopUpManager*>(engine::FindService<PopupQueue>());
}

// The file is named after the type's number, so renumbering the types would hand saved triggers to
// a different popup.
std::filesystem::path PopUpManager::QueueFile(PopUpType type) {
    return engine::Folders::Persistent() / fmt::format("popupTrigger_{}.data", static_cast<int>(type));
}

engine::Event<PopUpType, bool>& PopUpManager::OnExceuteEvent() { return ExceuteEvent(); }

// A missing or faulty configuration leaves m_loaded false, so the next call tries again. After a
// success further calls do nothing.
void PopUpManager::InitData() {
    if (m_loaded) return;
    const std::optional<engine::Json> json = engine::Resources::LoadJson(kConfigAsset);
    if (!json) {
        engine::Log::Error("[PopUp] no popup configuration at {}", kConfigAsset);
        return;
    }
    auto rows = ParsePopupConfigList(*json);
    if (!rows) {
        engine::Log::Error("[PopUp] {}", rows.GetError().Message());
        return;
    }
    AddRows(std::move(rows).Value());
}

void PopUpManager::InitData(std::vector<PopupConfig> rows) {
    if (!m_loaded) AddRows(std::move(rows));
}

void PopUpManager::AddRows(std::vector<PopupConfig> rows) {
    m_loaded = true;
    for (PopupConfig& row : rows) {
        // Rows passed in directly have not been through the parser's duplicate check, so the first
        // row of a type wins here.
        if (m_dict.contains(row.type)) continue;
        PopUpInfoData info;
        info.path = QueueFile(row.type);
        // Triggers left from an earlier run come back here; without a readable file the type
        // starts with an empty queue.
        if (engine::io::IsFile(info.path)) {
            auto text = engine::io::ReadText(info.path);
            if (text) info._triggerData = TriggerData::Deserialize(text.Value());
        }
        // The row is moved from here on, so its type is read from info.config below.
        info.config = std::move(row);
        // m_order keeps the configuration's order, which decides between equal priorities. It has
        // to hold the same types as m_dict, because the loops look each one up with at().
        m_order.push_back(info.config.type);
        m_dict.emplace(info.config.type, std::move(info));
    }
}

// A failed write is only logged; the queue in memory stays as it is and the next save writes it
// whole.
void PopUpManager::Save(const PopUpInfoData& info) const {
    const std::string text = info._triggerData.Serialize();
    if (engine::Status written = engine::io::WriteText(info.path, text); !written)
        engine::Log::Error("[PopUp] cannot save {}: {}", info.path.string(), written.GetError().Message());
}

// An unknown type stores nothing, yet the event and the next-frame evaluation still follow.
void PopUpManager::PushPopUpData(PopUpType type, PopUpTrigger id) {
    if (auto it = m_dict.find(type); it != m_dict.end()) {
        PopUpInfoData& info = it->second;
        std::vector<PopUpTrigger>& list = info._triggerData.triggerList;
        // A cover type keeps just its latest trigger: with "a" pending, pushing "b" leaves "b"
        // alone. For other types a trigger that is already pending is not added or saved again.
        if (info.config.isCover) list.clear();
        if (std::find(list.begin(), list.end(), id) == list.end()) {
            list.push_back(std::move(id));
            Save(info);
        }
    }
    OnExceuteEvent().Raise(type, _isShowPopupUI);
    // One evaluation next frame for every push of this frame.
    if (!IsAttached()) return;
    StopTask(m_scheduled);
    engine::Handle<PopUpManager> self(this);
    // The handle is an argument, so it lives in the coroutine's frame, and it is checked after the
    // wait because the manager may be destroyed by then.
    auto next = [](engine::Handle<PopUpManager> manager) -> engine::Task<> {
        co_await engine::NextFrame();
        if (PopUpManager* live = manager.Get()) live->Exceute();
    };
    engine::Task<> task = next(self);
    m_scheduled = StartTask(std::move(task));
}

void PopUpManager::DeleteData(PopUpType type, const std::string& id) {
    auto it = m_dict.find(type);
    if (it == m_dict.end()) return;
    std::vector<PopUpTrigger>& list = it->second._triggerData.triggerList;
    // The id is wrapped as a trigger with a value, so a pending trigger without one does not
    // match, not even for an empty id.
    auto found = std::find(list.begin(), list.end(), PopUpTrigger(id));
    if (found == list.end()) return;
    list.erase(found);
    Save(it->second);
}

// A -1 in the list fits every page kind; "2,5" fits only kinds 2 and 5. A scene text that cannot
// be parsed fits none, which can happen for rows that did not come from ParsePopupConfigList.
bool PopUpManager::MatchesScene(const PopUpInfoData& info, EUIPageType kind) const {
    std::vector<int> scenes;
    if (!ParseScenes(info.config.scene, scenes)) return false;
    return std::any_of(scenes.begin(), scenes.end(),
                       [kind](int scene) { return scene == -1 || scene == static_cast<int>(kind); });
}

void PopUpManager::Exceute() {
    // Nothing is rescheduled while an ad is up; the triggers stay queued until a later evaluation.
    if (AdScreenState::Get().IsShowAd()) return;
    if (_isShowPopupUI) {
        engine::Log::Info("ShowPopup is True !!!");
        return;
    }
    // Set before the choice and the build, so an evaluation started from within either returns at
    // the check above and cannot show a second popup.
    _isShowPopupUI = true;
    const EUIPageType kind = UIPage::GetCurrentPageType();
    PopUpInfoData* chosen = nullptr;
    for (PopUpType type : m_order) {
        PopUpInfoData& info = m_dict.at(type);
        if (info._triggerData.triggerList.empty() || !MatchesScene(info, kind)) continue;
        // The strict comparison lets the earlier row win a tie: with priorities 3, 1, 1 the second
        // row is chosen.
        if (!chosen || info.config.priority < chosen->config.priority) chosen = &info;
    }
    if (!chosen) {
        _isShowPopupUI = false;
        return;
    }
    ShowPopup(*chosen);
}

// Expects a type with at least one pending trigger and _isShowPopupUI already set, as Exceute
// leaves them.
void PopUpManager::ShowPopup(PopUpInfoData& info) {
    std::vector<PopUpTrigger>& list = info._triggerData.triggerList;
    // A copy, because SetPopupUI may push or delete triggers and so change the list. Afterwards
    // the front is erased only if it still equals this copy.
    const PopUpTrigger trigger = list.front();
    // A popup that cannot be built drops its trigger, so the queue does not stall on it.
    const auto drop = [&](std::string_view why) {
        engine::Log::Error("[PopUp] popup {} ({}): {}; its trigger is dropped",
                           static_cast<int>(info.config.type), info.config.templatePath, why);
        list.erase(list.begin());
        Save(info);
        // The flag is cleared without a new evaluation, so the next trigger waits for a later
        // Exceute.
        _isShowPopupUI = false;
    };
    engine::World* world = GetWorld() ? GetWorld() : engine::World::CurrentOrNull();
    const std::optional<engine::Json> json =
        world ? engine::Resources::LoadJson(info.config.templatePath) : std::nullopt;
    if (!json) return drop("no template");
    engine::Result<engine::Object*> built = engine::Templates::Build(*world, *json);
    if (!built) return drop(built.GetError().Message());
    engine::Object& view = *built.Value();
    PopUpBase* popup = view.GetComponent<PopUpBase>();
    if (!popup) {
        // The built view already exists in the world, so it has to be destroyed before giving up.
        world->Destroy(view);
        return drop("no popup component");
    }
    UIRoot& root = UIRoot::Instance();
    // 0 is the normal layer and 1 the fixed one; any other number goes to the popup layer.
    const UILayer layer = info.config.showLayer == 0   ? UILayer::Normal
                          : info.config.showLayer == 1 ? UILayer::Fixed
                                                       : UILayer::Popup;
    view.SetParent(root.LayerRoot(layer), engine::KeepPlacement::Local);
    // Placement is reset after the parent is set, since these values are relative to the parent.
    view.GetTransform().SetLocalScale({1, 1, 1});
    view.GetTransform().SetLocalPosition({0, 0, 0});
    if (auto* rect = view.GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition3D({0, 0, 0});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    // Stored before SetPopupUI, so a popup that closes itself during its set-up can be found by
    // DestroyShown.
    _popUpUI = engine::Handle<PopUpBase>(popup);
    popup->SetPopupUI(trigger);
    // Consumed as soon as shown: a popup interrupted by quitting does not come back.
    if (!list.empty() && list.front() == trigger) list.erase(list.begin());
    Save(info);
}

PopUpBase* PopUpManager::PopUpUI() const { return _popUpUI.Get(); }

// The handle and the flag are cleared even when the popup is already gone; otherwise one destroyed
// elsewhere would block the queue for good.
void PopUpManager::DestroyShown() {
    if (PopUpBase* popup = _popUpUI.Get()) {
        if (engine::World* world = popup->GetWorld(); world && popup->GetObject())
            world->Destroy(*popup->GetObject());
    }
    _popUpUI = {};
    _isShowPopupUI = false;
}

// The order matters: Exceute returns at once while the flag is set. A further pending popup can
// therefore appear within this call.
void PopUpManager::Hide() {
    DestroyShown();
    Exceute();
}

// Closes without an evaluation, so the next popup waits for a push or another call of Exceute.
void PopUpManager::JumpUI() {
    if (!_isShowPopupUI && !_popUpUI.Get()) return;
    DestroyShown();
}

// Loads the configuration when needed, so it may be asked early. It looks only at pending triggers
// and the page, not at an ad or a popup already on screen.
bool PopUpManager::GetIsHasPopupData() {
    InitData();
    const EUIPageType kind = UIPage::GetCurrentPageType();
    // A type with nothing pending is skipped, as the evaluation skips it.
    for (PopUpType type : m_order) {
        const PopUpInfoData& info = m_dict.at(type);
        if (!info._triggerData.triggerList.empty() && MatchesScene(info, kind)) return true;
    }
    return false;
}

std::string PopUpManager::PopUpUIName() const {
    const PopUpBase* popup = PopUpUI();
    return popup ? popup->TypeName() : std::string();
}

void PopUpManager::CloseByBackKey() {
    // The popup decides how it closes; the manager's flag and handle are cleared in Hide or
    // JumpUI, not here.
    if (PopUpBase* popup = PopUpUI()) popup->OnBackKey();
}

void PopUpManager::OnDestroy() { _popUpUI = {}; }

// ---- PopUpBase -----------------------------------------------------------------------------------

void PopUpBase::CloseCallback() {
    // The images are released while the view still exists, because Hide destroys it and may build
    // the next popup straight away.
    UnloadAssets();
    if (PopUpManager* manager = PopUpManager::Instance()) manager->Hide();
}

void PopUpBase::JumpCallback() {
    // The same release, but through JumpUI, so no other popup follows in this call.
    UnloadAssets();
    if (PopUpManager* manager = PopUpManager::Instance()) manager->JumpUI();
}

void PopUpBase::UnloadAssets() {
    if (engine::Transform* transform = GetTransform()) {
        for (engine::UiImage* image : CommonUtil::GetComponentsInChildrenDeep<engine::UiImage>(*transform))
            image->SetSprite(nullptr);
        for (engine::RawImage* raw : CommonUtil::GetComponentsInChildrenDeep<engine::RawImage>(*transform))
            raw->SetTexture(std::nullopt);
    }
    // Comes last, when the popup's images no longer hold their sprites and textures.
    engine::Resources::TrimCache();
}

namespace {

// A template without a button at "Panel/BtnClose" gets no listener, and nothing is reported.
void WireClose(PopUpBase& popup, std::function<void()> close) {
    engine::Object* object = popup.GetObject();
    engine::Object* button = object ? object->FindChild("Panel/BtnClose") : nullptr;
    if (auto* widget = button ? button->GetComponent<engine::Button>() : nullptr)
        widget->onClick.AddListener(std::move(close));
}

}  // namespace

void UIPopupNotice::SetPopupUI(const PopUpTrigger&) {
    engine::Log::Info("show open notice ui");
    // The listener holds a handle instead of this, so a click after the popup is destroyed does
    // nothing.
    engine::Handle<UIPopupNotice> self(this);
    WireClose(*this, [self] {
        if (UIPopupNotice* live = self.Get()) live->CloseOnLick();
    });
}

void UIPopupTheme::SetPopupUI(const PopUpTrigger&) {
    engine::Log::Info("show theme popup ui");
    engine::Handle<UIPopupTheme> self(this);
    WireClose(*this, [self] {
        if (UIPopupTheme* live = self.Get()) live->CloseOnLick();
    });
    // The timer is not stopped when the user closes the popup earlier. The handle check covers
    // that case: Hide closes whatever popup is on screen, so a late call without the check could
    // close the next one.
    auto later = [](engine::Handle<UIPopupTheme> popup) -> engine::Task<> {
        co_await engine::WaitSeconds(kAutoCloseSeconds);
        if (UIPopupTheme* live = popup.Get()) live->CloseCallback();
    };
    engine::Task<> task = later(self);
    (void)StartTask(std::move(task));
}

// ShowPopup builds a view from its template and then looks for a PopUpBase on it, so a new popup
// class has to be registered here under the name its template uses.
void RegisterPopupTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<UIPopupNotice>("UIPopupNotice");
    types.Register<UIPopupTheme>("UIPopupTheme");
    types.Register<UISocialPopup>("UISocialPopup");
}
