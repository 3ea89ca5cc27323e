/*
 * Keeps the registry of UI pages and runs their life from first show to disposal. ShowPage finds
 * or registers a page and goes through ShowSync or ShowAsync, which build the view from its
 * template once and meet in FinishShow. PopNode then updates two lists: pageList, the pages on
 * show, and currentPageNodes, the back stack. Hiding a page leaves it registered and on the stack,
 * so ClosePage can bring back the one beneath. The registry owns the pages; the lists hold bare
 * pointers, which DestroyPage clears before it retires a page.
 */
#include "ui/UIPage.h"

#include "ui/Neighbours.h"
#include "ui/UIRoot.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <deque>

namespace {

using Mode = UIMode;
using Type = UIType;
using Col = UICollider;

constexpr std::array kCatalogue{
    UIPageSpec{"UIMainMenu", Type::Normal, Mode::HideOther, Col::None, "UI/Prefabs/UIMainMenu"},
    UIPageSpec{"UIMyWork", Type::Normal, Mode::HideOther, Col::None, "UI/Prefabs/UIMyWork"},
    UIPageSpec{"UINew", Type::Normal, Mode::HideOther, Col::None, "UI/Prefabs/UINewPicture"},
    UIPageSpec{"UITheme", Type::Normal, Mode::HideOther, Col::None, "UI/Prefabs/UITheme"},
    UIPageSpec{"UIThemePage", Type::Normal, Mode::HideOther, Col::None, "UI/Prefabs/UIThemePage"},
    UIPageSpec{"UIThemeSet", Type::Normal, Mode::HideOther, Col::None, "UI/Prefabs/UIThemeSet"},
    UIPageSpec{"UIAchievement", Type::Normal, Mode::HideOther, Col::None,
               "UI/Prefabs/fruition/UIAchievement"},
    UIPageSpec{"UIPaint", Type::Normal, Mode::HideOther, Col::None, "UI/Prefabs/UIPaint"},
    UIPageSpec{"UIPaintingPanel", Type::Normal, Mode::HideOther, Col::None, "Prefabs/UIPaintingPanel"},
    UIPageSpec{"UIColoring", Type::Normal, Mode::HideOther, Col::None, "Coloring/UIColoring"},
    UIPageSpec{"UIComplete", Type::Normal, Mode::HideOther, Col::None, "UI/Prefabs/UIComplete"},
    UIPageSpec{"UITab", Type::Normal, Mode::DoNothing, Col::None, "UI/Prefabs/TabBar"},
    UIPageSpec{"UIGuideEnd", Type::Normal, Mode::DoNothing, Col::None, "UI/Prefabs/UIGuideEnd"},
    UIPageSpec{"UISettings", Type::Fixed, Mode::DoNothing, Col::None, "UI/Prefabs/UISettings"},
    UIPageSpec{"UIAccumulation", Type::Fixed, Mode::DoNothing, Col::None,
               "UI/Prefabs/Activity/AccumulationActivity/UIAccumulation"},
    UIPageSpec{"UIFlop", Type::Fixed, Mode::DoNothing, Col::None, "UI/Prefabs/Activity/FlopActivity/UIFlop"},
    UIPageSpec{"UIClimbTower", Type::Fixed, Mode::DoNothing, Col::None,
               "UI/Prefabs/Activity/ClimbTower/UIClimbTower"},
    UIPageSpec{"UIOfferwall", Type::Fixed, Mode::DoNothing, Col::Normal, "UI/Prefabs/UIOfferwall"},
    UIPageSpec{"BasePopWindow", Type::PopUp, Mode::DoNothing, Col::None, "UI/Prefabs/UIConfirmWindow"},
    UIPageSpec{"UIToast", Type::PopUp, Mode::DoNothing, Col::None, "UI/Prefabs/UIToast"},
    UIPageSpec{"UILoadingMask", Type::PopUp, Mode::DoNothing, Col::None, "UI/Prefabs/UILoadingMask"},
    UIPageSpec{"UILoadingOffer", Type::PopUp, Mode::DoNothing, Col::Normal, "UI/Prefabs/UILoadingOffer"},
    UIPageSpec{"UIGrade", Type::PopUp, Mode::DoNothing, Col::None, "UI/Prefabs/UIGrade"},
    UIPageSpec{"UIPictureSelection", Type::PopUp, Mode::DoNothing, Col::None,
               "UI/Prefabs/UIPictureSelection"},
    UIPageSpec{"UIPictureSelectionTheme", Type::PopUp, Mode::DoNothing, Col::None,
               "UI/Prefabs/UIPictureSelectionTheme"},
    UIPageSpec{"UIPictureConfirm", Type::PopUp, Mode::DoNothing, Col::None, "UI/Prefabs/UIPictureConfirm"},
    UIPageSpec{"UIPurchasePopup", Type::PopUp, Mode::DoNothing, Col::None, "UI/Prefabs/UIPurchasePopup"},
    UIPageSpec{"UIFlopWindow", Type::PopUp, Mode::DoNothing, Col::None,
               "UI/Prefabs/Popup/UIFlopActivityPopup"},
    UIPageSpec{"UIFruitionReward", Type::PopUp, Mode::DoNothing, Col::Normal,
               "UI/Prefabs/fruition/UIFruitionRewardPopup"},
    UIPageSpec{"UIFruitionRewardTip", Type::PopUp, Mode::DoNothing, Col::None,
               "UI/Prefabs/fruition/UIFruitionRewardCellTip"},
    UIPageSpec{"UIGameStore", Type::PopUp, Mode::DoNothing, Col::None, "UI/Prefabs/GameStore/UIGameStore"},
    UIPageSpec{"UIBombPurchase", Type::PopUp, Mode::DoNothing, Col::Normal, "UI/Prefabs/Bomb/UIBombPurchase"},
    UIPageSpec{"UITimeFree", Type::PopUp, Mode::DoNothing, Col::None, "UI/Prefabs/UITimeFree"},
};

// How long an asynchronous template load may take before the show gives up.
constexpr double kAsyncLoadTimeoutSeconds = 10.0;

// Process-wide state shared by the static methods. allPages is the sole owner until DestroyPage
// moves a page to retired. A page sits at most once in each pointer list, because PopNode erases
// it before adding it.
struct PageState {
    std::map<std::string, std::unique_ptr<UIPage>, std::less<>> allPages;
    std::vector<UIPage*> currentPageNodes;
    std::vector<UIPage*> pageList;
    EUIPageType pageType = EUIPageType::UIMainMenu;
    UIPage::SyncLoader syncLoader;
    UIPage::AsyncLoader asyncLoader;
    // Unregistered pages wait here for a frame: their own handlers may still be running.
    struct Retired {
        std::unique_ptr<UIPage> page;
        std::int64_t frame;
    };
    std::vector<Retired> retired;
    // Not put back by the process reset, so a serial held from before the reset cannot match a
    // later page.
    std::uint64_t nextSerial = 1;
};

PageState& State() {
    static PageState state;
    return state;
}
engine::Event<UIPage&>& ShowEvent() {
    static engine::Event<UIPage&> event;
    return event;
}

// The pointer lists are emptied before their owner, so they never point at freed pages while
// destructors run. isBind goes back to false because the loader is dropped here; the next Bind
// installs it again.
const bool kPageStateReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    PageState& state = State();
    state.currentPageNodes.clear();
    state.pageList.clear();
    state.allPages.clear();
    state.retired.clear();
    state.pageType = EUIPageType::UIMainMenu;
    state.syncLoader = nullptr;
    state.asyncLoader = nullptr;
    ShowEvent().Clear();
    UIBind::isBind = false;
});

std::int64_t CurrentFrame() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Time().frameCount : 0;
}

void Erase(std::vector<UIPage*>& list, const UIPage* page) {
    if (auto it = std::find(list.begin(), list.end(), page); it != list.end()) list.erase(it);
}

engine::Task<> EvaluatePopupsNextFrame() {
    co_await engine::NextFrame();
    PopupQueue::Get().Exceute();
}

}  // namespace

std::string_view UITypeName(UIType type) {
    switch (type) {
        case UIType::Normal:
            return "Normal";
        case UIType::Fixed:
            return "Fixed";
        case UIType::PopUp:
            return "PopUp";
        case UIType::None:
            return "None";
    }
    return "";
}

std::string_view UIModeName(UIMode mode) {
    switch (mode) {
        case UIMode::DoNothing:
            return "DoNothing";
        case UIMode::HideOther:
            return "HideOther";
        case UIMode::NeedBack:
            return "NeedBack";
        case UIMode::NoNeedBack:
            return "NoNeedBack";
    }
    return "";
}

std::string_view UIColliderName(UICollider collider) {
    switch (collider) {
        case UICollider::None:
            return "None";
        case UICollider::Normal:
            return "Normal";
        case UICollider::WithBg:
            return "WithBg";
    }
    return "";
}

std::span<const UIPageSpec> UIPageCatalogue() { return kCatalogue; }

// Kept across the process reset like the type registries: registrations come once, at start.
std::deque<UIPageSpec>& RegisteredSpecs() {
    static std::deque<UIPageSpec> specs;  // a deque: the rows found stay where they are
    return specs;
}

bool RegisterUIPageSpec(const UIPageSpec& spec) {
    if (FindUIPageSpec(spec.name)) {
        engine::Log::Error("UIPage: the page class {} is already in the catalogue", spec.name);
        return false;
    }
    RegisteredSpecs().push_back(spec);
    return true;
}

const UIPageSpec* FindUIPageSpec(std::string_view className) {
    for (const UIPageSpec& spec : kCatalogue)
        if (spec.name == className) return &spec;
    for (const UIPageSpec& spec : RegisteredSpecs())
        if (spec.name == className) return &spec;
    return nullptr;
}

// Runs from the constructors that take arguments. The first call replaces whatever loader was set
// before it, so a custom loader has to be set after Bind has run once.
void UIBind::Bind() {
    if (isBind) return;
    isBind = true;
    UIPage::SetSyncLoader([](std::string_view path) { return engine::Resources::LoadJson(path); });
}

// ---- construction ----

UIPage::UIPage() : m_serial(State().nextSerial++) {}

UIPage::UIPage(UIType pageType, UIMode pageMode, UICollider pageCollider)
    : type(pageType), mode(pageMode), collider(pageCollider), m_serial(State().nextSerial++) {
    UIBind::Bind();
}

// className only picks the catalogue row; Name() comes from the dynamic type, so the two have to
// agree. With assertions off, an unknown class keeps the member defaults.
UIPage::UIPage(std::string_view className) : m_serial(State().nextSerial++) {
    const UIPageSpec* spec = FindUIPageSpec(className);
    assert(spec && "every page class has a catalogue row");
    if (spec) {
        type = spec->type;
        mode = spec->mode;
        collider = spec->collider;
        uiPath = spec->uiPath;
    }
    UIBind::Bind();
}

UIPage::~UIPage() = default;

const std::string& UIPage::Name() const {
    // The dynamic type is known only after construction, so the name is taken on first use.
    if (m_name.empty()) m_name = engine::ShortTypeName(typeid(*this));
    return m_name;
}

std::string UIPage::ToString() const {
    return ">Name:" + Name() + ",ID:" + std::to_string(id) + ",Type:" + std::string(UITypeName(type)) +
           ",ShowMode:" + std::string(UIModeName(mode)) +
           ",Collider:" + std::string(UIColliderName(collider));
}

// ---- virtual steps ----

void UIPage::Awake(engine::Object& view) { (void)view; }

// Runs at every show, so the check keeps a second fitter from being added when the view is reused.
void UIPage::Refresh() {
    if (engine::Object* view = viewObject.Get(); view && !view->GetComponent<engine::SafeAreaFitter>())
        view->AddComponent<engine::SafeAreaFitter>();
}

void UIPage::Active() {
    if (engine::Object* view = viewObject.Get()) view->SetActive(true);
    isActived = true;
}

// Leaves the page in allPages and on the back stack, so it can be shown again with its view.
// isActived must be false before the last call: when the tab bar itself is hidden, ClosePage then
// finds it inactive and stops, where otherwise Hide would call itself without end.
void UIPage::Hide() {
    if (engine::Object* view = viewObject.Get()) view->SetActive(false);
    RemovePage(Name());
    m_data.reset();
    isActived = false;
    engine::Resources::TrimCache();
    ClosePageOfClass("UITab");
}

bool UIPage::isActive() const {
    const engine::Object* view = viewObject.Get();
    return (view && view->ActiveSelf()) || isActived;
}

// Decides which pages join the back stack: UITheme (Normal, HideOther) does, UITab (Normal,
// DoNothing) and UIGrade (PopUp) do not.
bool UIPage::CheckIfNeedBack() const {
    return type == UIType::Normal && (mode == UIMode::HideOther || mode == UIMode::NeedBack);
}

bool UIPage::CheckIfNeedBack(const UIPage* page) { return page && page->CheckIfNeedBack(); }

void UIPage::DestroyPage() {
    PageState& state = State();
    RemovePage(Name());
    // A destroyed page must not stay reachable from the back stack either: its next show is a new
    // instance, and the old one is freed.
    Erase(state.currentPageNodes, this);
    isActived = false;
    m_data.reset();
    if (engine::Object* view = viewObject.Get()) view->GetWorld().Destroy(*view);
    viewObject = {};
    // Only the registered instance is retired. A page that is not in the map, or whose name
    // another instance holds, stays with its present owner.
    auto it = state.allPages.find(Name());
    if (it == state.allPages.end() || it->second.get() != this) return;
    state.retired.push_back({std::move(it->second), CurrentFrame()});
    state.allPages.erase(it);
}

// Looks for a bar already made under the same parent, so pages of one layer share it. The result
// is true for page kinds numbered below 2, and false when the view, its parent or the bar's
// template is missing.
bool UIPage::ShowBottomBar() {
    engine::Object* view = viewObject.Get();
    engine::Object* parent = view ? view->Parent() : nullptr;
    if (!parent) return false;
    engine::Object* bar = nullptr;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->GetChild(i)->Name() == "BottomBar(Clone)") bar = parent->GetChild(i);
    if (!bar) {
        bar = engine::Templates::Instantiate(parent->GetWorld(), "UI/Prefabs/BottomBar", parent);
        if (!bar) return false;
        bar->GetTransform().SetAsLastSibling();
        bar->GetTransform().SetLocalScale(engine::Vector3::One());
        engine::RectTransform& rect = engine::GetRectTransform(*bar);
        rect.SetAnchoredPosition({0, 0});
        const float height = rect.Height();
        const int screenHeight = engine::UiScreen::Height();
        // For a bar 200 high on a screen of 2208, y is 100 - 1104 = -1004. The integer division
        // drops the half of an odd screen height.
        bar->GetTransform().SetLocalPosition({0, height * 0.5f - static_cast<float>(screenHeight / 2), 0});
    }
    bar->SetActive(true);
    return static_cast<int>(GetCurrentPageType()) < 2;
}

// ---- show ----

void UIPage::ShowPage(const std::string& pageName, std::unique_ptr<UIPage> pageInstance,
                      std::function<void()> callback, PageData pageData, bool isAsync) {
    PageState& state = State();
    // A null instance is accepted for a page already registered; ReshowAfterClose depends on this.
    if (pageName.empty() || (!pageInstance && !TryGetUIPage(pageName))) {
        engine::Log::Error("[UI] show page error with :{} maybe null instance.", pageName);
        return;
    }
    SetPageType(pageName);
    // A registered page wins, and the instance passed in is discarded on return. For a new page
    // the raw pointer stays valid after the move, since only the ownership changes.
    UIPage* page = TryGetUIPage(pageName);
    if (!page) {
        page = pageInstance.get();
        state.allPages[pageName] = std::move(pageInstance);
    }
    // The data is replaced at each show, so a reshow with {} does not see the previous values.
    page->m_data = std::move(pageData);
    if (isAsync)
        page->ShowAsync(std::move(callback));
    else
        page->ShowSync();
    AchievementPopups::Get().PopupFruitions();
    if (engine::World::CurrentOrNull()) (void)UIRoot::Instance().StartTask(EvaluatePopupsNextFrame());
}

engine::Object* UIPage::LoadView() const {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    const SyncLoader& loader = State().syncLoader;
    std::optional<engine::Json> json = loader ? loader(uiPath) : engine::Resources::LoadJson(uiPath);
    if (!json) return nullptr;
    engine::Result<engine::Object*> built = engine::Templates::Build(*world, *json);
    if (!built) {
        engine::Log::Error("[UI] template {}: {}", uiPath, built.GetError().Message());
        return nullptr;
    }
    engine::Object* view = built.Value();
    view->SetName(view->Name() + "(Clone)");
    view->GetTransform().SetLocalPosition({0, 0, 0});
    return view;
}

// The view is built once; later shows reuse it and skip Awake. A failed load stops before
// FinishShow, and the next show tries again because viewObject is still empty.
void UIPage::ShowSync() {
    if (!viewObject && !uiPath.empty()) {
        engine::Object* view = LoadView();
        if (!view) {
            engine::Log::Error("[UI] Cant sync load your ui prefab.");
            return;
        }
        AnchorUIView(*view);
        Awake(*view);
        isAsyncUI = false;
    }
    FinishShow(nullptr);
}

void UIPage::FinishShow(std::function<void()> callback) {
    // One order for every show: the page is active, filled from its data, and placed in the lists
    // before anyone hears of it, so a listener sees the page as the player will.
    const std::uint64_t serial = m_serial;
    const std::string name = Name();
    Active();
    Refresh();
    PopNode(this);
    // The steps above run page code that may destroy this page; then no event is raised, but the
    // callback still runs.
    if (IsLive(name, serial)) showPageEvent().Raise(*this);
    if (callback) callback();
}

void UIPage::ShowAsync(std::function<void()> callback) {
    const AsyncLoader& loader = State().asyncLoader;
    UIRoot* root = UIRoot::Existing();
    // Covers the shows with nothing to wait for: a page that has its view, or has no path,
    // finishes at once; with no loader or no root the view is loaded synchronously. The callback
    // runs in each case.
    if (viewObject || uiPath.empty() || !loader || !root) {
        if (!viewObject && !uiPath.empty()) {
            ShowSync();
            if (callback) callback();
            return;
        }
        FinishShow(std::move(callback));
        return;
    }
    struct Wait {
        bool done = false;
        std::optional<engine::Json> loaded;
    };
    // Shared between the loader's callback and the task, since the answer may come after the task
    // has given up.
    auto wait = std::make_shared<Wait>();
    loader(uiPath, [wait](std::optional<engine::Json> loaded) {
        wait->loaded = std::move(loaded);
        wait->done = true;
    });
    const std::string name = Name();
    const std::uint64_t serial = m_serial;
    // Everything goes in as parameters, which a coroutine copies into its own frame. Captures
    // would live in this lambda object, which is gone when ShowAsync returns, while the task may
    // run on for many frames.
    auto run = [](std::shared_ptr<Wait> state, std::string pageName, std::uint64_t pageSerial,
                  std::function<void()> done) -> engine::Task<> {
        // A load begun at 42.0 s of real time gives up at 52.0. On timeout the page is not shown
        // and the callback does not run.
        const double deadline =
            engine::World::Current().Time().realtimeSinceStartup + kAsyncLoadTimeoutSeconds;
        while (!state->done) {
            if (engine::World::Current().Time().realtimeSinceStartup >= deadline) {
                engine::Log::Error("[UI] WTF async load your ui prefab timeout!");
                co_return;
            }
            co_await engine::NextFrame();
        }
        // The page may have been destroyed, or replaced by one of the same name, while the load
        // ran; a raw pointer kept across the wait could dangle.
        if (!IsLive(pageName, pageSerial)) co_return;
        UIPage& page = *TryGetUIPage(pageName);
        if (state->loaded) {
            engine::Result<engine::Object*> built =
                engine::Templates::Build(engine::World::Current(), *state->loaded);
            if (built) {
                engine::Object& view = *built.Value();
                view.SetName(view.Name() + "(Clone)");
                page.AnchorUIView(view);
                page.Awake(view);
                page.isAsyncUI = true;
            }
        }
        page.FinishShow(std::move(done));
    };
    (void)root->StartTask(run(wait, name, serial, std::move(callback)));
}

// Sets viewObject before the caller runs Awake, so Awake and what it calls can use the member.
void UIPage::AnchorUIView(engine::Object& view) {
    UIRoot* root = UIRoot::Existing();
    if (!root) root = &UIRoot::Instance();
    viewObject = engine::Handle<engine::Object>(&view);
    auto* rect = view.GetComponent<engine::RectTransform>();
    engine::Transform& transform = view.GetTransform();
    // Reparenting with KeepPlacement::World adjusts the local values to hold the world placement,
    // so the template's own values are read before it and written back after it.
    const engine::Vector3 scale = transform.LocalScale();
    const engine::Vector3 local = transform.LocalPosition();
    engine::Vector2 anchored, size;
    if (rect) {
        anchored = rect->AnchoredPosition();
        size = rect->SizeDelta();
    }
    engine::Object* parent = nullptr;
    switch (type) {
        case UIType::Normal:
            parent = root->normalRoot();
            break;
        case UIType::Fixed:
            parent = root->fixedRoot();
            break;
        case UIType::PopUp:
            parent = root->popupRoot();
            break;
        case UIType::None:
            break;
    }
    if (parent) view.SetParent(parent, engine::KeepPlacement::World);
    if (rect) {
        rect->SetAnchoredPosition(anchored);
        rect->SetSizeDelta(size);
        transform.SetLocalScale(scale);
        transform.SetLocalPosition({0, 0, 0});
    } else {
        transform.SetLocalPosition(local);
        transform.SetLocalScale(scale);
    }
}

// ---- stack ----

void UIPage::PopNode(UIPage* page) {
    PageState& state = State();
    if (!page) {
        engine::Log::Error("[UI] page popup is null.");
        return;
    }
    // In pageList the main menu goes to the front, other pages to the end, and the tab bar is left
    // out.
    if (page->Name() != "UITab") {
        Erase(state.pageList, page);
        if (page->Name() == "UIMainMenu")
            state.pageList.insert(state.pageList.begin(), page);
        else
            state.pageList.push_back(page);
    }
    if (!page->CheckIfNeedBack()) return;
    // Erasing first moves a page instead of listing it twice: with the stack [UIMainMenu,
    // UITheme], showing UIMainMenu gives [UITheme, UIMainMenu] and hides UITheme.
    Erase(state.currentPageNodes, page);
    state.currentPageNodes.push_back(page);
    HideOlderNodes();
}

// The pages under the top are hidden but stay on the stack, so closing the top can reveal them. If
// the top's mode is NeedBack, they are left visible.
void UIPage::HideOlderNodes() {
    std::vector<UIPage*>& nodes = State().currentPageNodes;
    if (nodes.empty() || nodes.back()->mode != UIMode::HideOther) return;
    // A copy: hiding may close the tab bar, which never touches the stack, but be safe anyway.
    const std::vector<UIPage*> older(nodes.begin(), nodes.end() - 1);
    for (auto it = older.rbegin(); it != older.rend(); ++it)
        if ((*it)->isActive()) (*it)->Hide();
}

// Expects the closing page to be off the stack already, so that back() is the page to return to.
// With an empty stack there is nothing to reveal.
void UIPage::ReshowAfterClose(UIPage& closing) {
    std::vector<UIPage*>& nodes = State().currentPageNodes;
    if (nodes.empty()) {
        closing.Hide();
        return;
    }
    UIPage* top = nodes.back();
    // An async show may finish later, so the closing page stays up until the callback hides it.
    // Name and serial guard against it being destroyed meanwhile.
    if (top->isAsyncUI) {
        const std::string closingName = closing.Name();
        const std::uint64_t closingSerial = closing.Serial();
        ShowPage(
            top->Name(), nullptr,
            [closingName, closingSerial] {
                if (IsLive(closingName, closingSerial)) TryGetUIPage(closingName)->Hide();
            },
            {}, true);
        return;
    }
    ShowPage(top->Name(), nullptr, nullptr, {}, false);
    closing.Hide();
}

// The last page stays: with [UIMainMenu, UITheme], UITheme closes and the menu returns, while with
// [UIMainMenu] alone nothing happens.
void UIPage::ClosePage() {
    std::vector<UIPage*>& nodes = State().currentPageNodes;
    if (nodes.size() < 2) return;
    UIPage* closing = nodes.back();
    nodes.pop_back();
    ReshowAfterClose(*closing);
}

// An inactive page only leaves the stack. The top of the stack is popped and the page beneath
// shown. Any other page, such as a popup, is hidden with the top untouched. Unlike the call
// without arguments, this one also closes the last page on the stack.
void UIPage::ClosePage(UIPage* target) {
    if (!target) return;
    std::vector<UIPage*>& nodes = State().currentPageNodes;
    if (!target->isActive()) {
        Erase(nodes, target);
        return;
    }
    if (!nodes.empty() && nodes.back() == target) {
        nodes.pop_back();
        ReshowAfterClose(*target);
        return;
    }
    if (target->CheckIfNeedBack()) Erase(nodes, target);
    target->Hide();
}

void UIPage::ClosePage(std::string_view pageName) {
    UIPage* page = TryGetUIPage(pageName);
    if (!page) {
        engine::Log::Error("{} havnt show yet!", pageName);
        return;
    }
    ClosePage(page);
}

void UIPage::ClosePageOfClass(std::string_view className) {
    UIPage* page = TryGetUIPage(className);
    if (!page) {
        engine::Log::Error("{}havnt show yet!", className);
        return;
    }
    ClosePage(page);
}

// Finds registered pages whether shown or hidden; the map keeps ownership of the result.
// std::less<> lets it be searched with a string_view without building a string.
UIPage* UIPage::TryGetUIPage(std::string_view pageName) {
    const auto& pages = State().allPages;
    auto it = pages.find(pageName);
    return it == pages.end() ? nullptr : it->second.get();
}

// Meant for delayed work. If a page with serial 5 is destroyed and its name is registered again
// with serial 9, the name is found but the check for 5 fails.
bool UIPage::IsLive(std::string_view pageName, std::uint64_t serial) {
    const UIPage* page = TryGetUIPage(pageName);
    return page && page->m_serial == serial;
}

// Touches pageList alone; the page stays registered and keeps its place on the back stack.
void UIPage::RemovePage(std::string_view name) {
    std::vector<UIPage*>& list = State().pageList;
    auto it =
        std::find_if(list.begin(), list.end(), [name](const UIPage* page) { return page->Name() == name; });
    if (it != list.end()) list.erase(it);
}

void UIPage::ClearNodes() { State().currentPageNodes.clear(); }

EUIPageType UIPage::GetCurrentPageType() { return State().pageType; }

// Reads the top of the back stack, so UISettings, a Fixed page, shows up in GetCurrentPageType but
// not here.
std::string UIPage::GetCurrentPageTypeNew() {
    const std::vector<UIPage*>& nodes = State().currentPageNodes;
    return nodes.empty() ? std::string() : nodes.back()->Name();
}

void UIPage::SetPageType(std::string_view pageName) {
    static constexpr std::pair<std::string_view, EUIPageType> kKinds[] = {
        {"UIMainMenu", EUIPageType::UIMainMenu}, {"UIMyWork", EUIPageType::UIMyWork},
        {"UIPaint", EUIPageType::UIPaint},       {"UIPaintingPanel", EUIPageType::UIPaint},
        {"UITheme", EUIPageType::UITheme},       {"UIThemePage", EUIPageType::UIThemePage},
        {"UIComplete", EUIPageType::UIComplete}, {"UIAchievement", EUIPageType::UIAchievement},
        {"UISettings", EUIPageType::UISettings}, {"UINew", EUIPageType::UINew},
    };
    // A name outside the table leaves the kind as it was, so a popup such as UIGrade keeps the
    // kind set before it. UIPaint and UIPaintingPanel share one kind.
    for (const auto& [name, kind] : kKinds)
        if (name == pageName) State().pageType = kind;
}

// Takes the kind from the top of the back stack, but for four pages only; with another page on
// top, such as UITheme, the kind stays as it is.
void UIPage::SetPageTypeToLastType() {
    const std::vector<UIPage*>& nodes = State().currentPageNodes;
    if (nodes.empty()) return;
    const std::string& name = nodes.back()->Name();
    if (name != "UIMainMenu" && name != "UIMyWork" && name != "UIAchievement" && name != "UIPaint") return;
    if (TryGetUIPage(name)) SetPageType(name);
}

const std::map<std::string, std::unique_ptr<UIPage>, std::less<>>& UIPage::allPages() {
    return State().allPages;
}
const std::vector<UIPage*>& UIPage::currentPageNodes() { return State().currentPageNodes; }
const std::vector<UIPage*>& UIPage::pageList() { return State().pageList; }
engine::Event<UIPage&>& UIPage::showPageEvent() { return ShowEvent(); }
void UIPage::SetSyncLoader(SyncLoader loader) { State().syncLoader = std::move(loader); }
bool UIPage::HasSyncLoader() { return static_cast<bool>(State().syncLoader); }
void UIPage::SetAsyncLoader(AsyncLoader loader) { State().asyncLoader = std::move(loader); }

// Frees strictly older frames: a page retired in frame 120 survives a call with 120 and is freed
// by one with 121, so a handler that destroyed its own page can still return through it.
void UIPage::FreeRetiredPages(std::int64_t currentFrame) {
    auto& retired = State().retired;
    std::erase_if(retired,
                  [currentFrame](const PageState::Retired& entry) { return entry.frame < currentFrame; });
}
