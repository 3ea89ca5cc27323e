#pragma once
// The page framework: every screen, dialog, toast and overlay is a UIPage that owns one view built
// from a page template. One instance per page class lives in a registry keyed by the class name;
// the z-order list feeds the back key, the back stack holds the full-screen pages, and the current
// page kind tells the popup queue and the achievements where the player is. All of it is process
// state on the main thread.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/resources/TypeRegistry.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The layer a page lives on.
enum class UIType : std::int32_t { Normal = 0, Fixed = 1, PopUp = 2, None = 3 };
// Back-stack behaviour.
enum class UIMode : std::int32_t { DoNothing = 0, HideOther = 1, NeedBack = 2, NoNeedBack = 3 };
// Kept and shown in the description only: blocking input behind a page is its template's business.
enum class UICollider : std::int32_t { None = 0, Normal = 1, WithBg = 2 };
// The current page kind.
enum class EUIPageType : std::int32_t {
    UIMainMenu = 0,
    UIMyWork = 1,
    UIPaint = 2,
    UITheme = 3,
    UIThemePage = 4,
    UIComplete = 5,
    UIAchievement = 6,
    UISettings = 7,
    UINew = 8
};

[[nodiscard]] std::string_view UITypeName(UIType type);
[[nodiscard]] std::string_view UIModeName(UIMode mode);
[[nodiscard]] std::string_view UIColliderName(UICollider collider);

// What each page class of the game passes to UIPage, whichever folder builds the page.
struct UIPageSpec {
    std::string_view name;
    UIType type;
    UIMode mode;
    UICollider collider;
    std::string_view uiPath;
};
// Every page class of the game, in the order of the framework's table.
[[nodiscard]] std::span<const UIPageSpec> UIPageCatalogue();
// A page class of a folder added after the table: registered from its module's type registration
// (its strings must outlive the process), found after the table's rows. A name the table or an
// earlier registration already has is refused with a log line.
bool RegisterUIPageSpec(const UIPageSpec& spec);
// The row of a class; null for a name the game does not have.
[[nodiscard]] const UIPageSpec* FindUIPageSpec(std::string_view className);

class UIPage;

// Installs the template loader once; every page constructor asks for it.
class UIBind {
public:
    static void Bind();
    static inline bool isBind = false;
};

class UIPage {
public:
    using PageData = std::any;  // empty: no data
    // A template by resource path; nullopt when there is none.
    using SyncLoader = std::function<std::optional<engine::Json>(std::string_view path)>;
    // Calls back once with the loaded template, or nullopt.
    using AsyncLoader =
        std::function<void(std::string_view path, std::function<void(std::optional<engine::Json>)> done)>;

    UIPage();
    UIPage(UIType type, UIMode mode, UICollider collider);
    // The kinds and template path of a catalogue row; the row must exist.
    explicit UIPage(std::string_view className);
    virtual ~UIPage();
    UIPage(const UIPage&) = delete;
    UIPage& operator=(const UIPage&) = delete;

    // The runtime class name ("UIToast"): the registry key and what the back key compares.
    [[nodiscard]] const std::string& Name() const;

    int id = -1;
    UIType type = UIType::Normal;
    UIMode mode = UIMode::DoNothing;
    UICollider collider = UICollider::None;
    std::string uiPath;
    engine::Handle<engine::Object> viewObject;
    bool isAsyncUI = false;
    bool isActived = false;

    [[nodiscard]] const PageData& data() const { return m_data; }

    // ">Name:UIToast,ID:-1,Type:PopUp,ShowMode:DoNothing,Collider:None"
    [[nodiscard]] virtual std::string ToString() const;
    // Once, with the freshly built view: look up the children and wire them.
    virtual void Awake(engine::Object& view);
    // Every show, after Active: fill the page from data().
    virtual void Refresh();
    virtual void Active();
    virtual void Hide();

    [[nodiscard]] bool isActive() const;
    [[nodiscard]] bool CheckIfNeedBack() const;
    [[nodiscard]] static bool CheckIfNeedBack(const UIPage* page);
    // Unregisters the page and destroys its view; the next show makes a fresh instance.
    void DestroyPage();
    // The bottom bar beside the view; true while the current kind is the main menu or My Work.
    bool ShowBottomBar();
    // Distinguishes this instance from a later one of the same class (deferred callbacks check it).
    [[nodiscard]] std::uint64_t Serial() const { return m_serial; }

    // --- Show operations ---
    static void ShowPage(const std::string& pageName, std::unique_ptr<UIPage> pageInstance,
                         std::function<void()> callback, PageData pageData, bool isAsync);
    template <typename T>
    static void ShowPage(PageData pageData = {}) {
        ShowPage<T>(nullptr, std::move(pageData), false);
    }
    template <typename T>
    static void ShowPage(std::function<void()> callback, PageData pageData, bool isAsync = true) {
        const std::string name = engine::ShortTypeName(typeid(T));
        std::unique_ptr<UIPage> instance;
        if (!TryGetUIPage(name)) instance = std::make_unique<T>();
        ShowPage(name, std::move(instance), std::move(callback), std::move(pageData), isAsync);
    }

    // --- Close and query operations ---
    static void ClosePage();
    static void ClosePage(UIPage* target);
    static void ClosePage(std::string_view pageName);
    template <typename T>
    static void ClosePage() {
        ClosePageOfClass(engine::ShortTypeName(typeid(T)));
    }
    // The generic close by a class name this folder cannot name as a type (the tab bar).
    static void ClosePageOfClass(std::string_view className);
    [[nodiscard]] static UIPage* TryGetUIPage(std::string_view pageName);
    template <typename T>
    [[nodiscard]] static T* TryGetUIPage() {
        return dynamic_cast<T*>(TryGetUIPage(engine::ShortTypeName(typeid(T))));
    }
    static void RemovePage(std::string_view name);
    static void ClearNodes();
    [[nodiscard]] static EUIPageType GetCurrentPageType();
    // The class name of the page on top of the back stack; empty when there is none.
    [[nodiscard]] static std::string GetCurrentPageTypeNew();
    static void SetPageType(std::string_view pageName);
    static void SetPageTypeToLastType();
    // Whether a registered page of this name is still the instance with this serial.
    [[nodiscard]] static bool IsLive(std::string_view pageName, std::uint64_t serial);

    [[nodiscard]] static const std::map<std::string, std::unique_ptr<UIPage>, std::less<>>& allPages();
    [[nodiscard]] static const std::vector<UIPage*>& currentPageNodes();
    // The z-order list, top page last; the back key reads it.
    [[nodiscard]] static const std::vector<UIPage*>& pageList();
    static engine::Event<UIPage&>& showPageEvent();
    // The synchronous loader UIBind installs; tests may replace it.
    static void SetSyncLoader(SyncLoader loader);
    [[nodiscard]] static bool HasSyncLoader();
    // Nothing in the game installs one; without it an asynchronous show falls back to the
    // synchronous one.
    static void SetAsyncLoader(AsyncLoader loader);

    // Frees the pages unregistered before this frame. The UI root calls it once per frame, so a
    // page that destroys itself from its own click handler is never freed under that handler.
    static void FreeRetiredPages(std::int64_t currentFrame);

protected:
    // The stack update of a show: z-order list and back stack.
    static void PopNode(UIPage* page);

private:
    void ShowSync();
    void ShowAsync(std::function<void()> callback);
    void FinishShow(std::function<void()> callback);
    void AnchorUIView(engine::Object& view);
    [[nodiscard]] engine::Object* LoadView() const;
    static void HideOlderNodes();
    static void ReshowAfterClose(UIPage& closing);

    PageData m_data;
    mutable std::string m_name;
    std::uint64_t m_serial = 0;
};
