/*
 * Runs two library pages: one list with the cards of the new category, and the player's painted
 * pictures split by shape over two pages with a sliding toggle. UINew copies one list page in
 * Awake and fills it from the catalogue on each Refresh. UIMyWork sorts the painted ids, hands
 * them to the pager and then puts pager and toggle on the same index. A tap goes from the toggle
 * to the pager through OnButtonClickEvent, and a page change comes back through OnChangePageEvent.
 * Awake has to run before Refresh, since it fills the handles and templates Refresh works with.
 */
#include "library/LibraryNeighbours.h"
#include "library/LibraryPages.h"

#include "ui/Dialogs.h"
#include "ui/UISettings.h"
#include "ui/ViewLookup.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "core/ConstantUtils.h"
#include "core/PaintedIdsSource.h"

#include "data/GameDataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <any>

namespace {

constexpr std::string_view kRectRow2 = "UI/Prefabs/ThemeThu";
constexpr std::string_view kRectRow3 = "UI/Prefabs/ThemeThu3";
constexpr int kNewTitleTextId = 18;
constexpr int kMyWorkTitleTextId = 61;
constexpr int kSquareLabelTextId = 90;
constexpr int kRectangleLabelTextId = 91;
constexpr engine::Color kToggleOn{1, 1, 1, 1};
// Channels run from 0 to 1, so 8-bit values are divided by 255. The divisor must stay a float: 70
// / 255.0f is about 0.27, while the integer division 70 / 255 would give 0.
constexpr engine::Color kToggleOff{70 / 255.0f, 76 / 255.0f, 96 / 255.0f, 1.0f};

void SetLabel(engine::Object* object, const std::string& label) {
    if (engine::Object* child = object ? object->FindChild("Text") : nullptr)
        if (auto* text = child->GetComponent<engine::Text>()) text->SetText(label);
}

void SetLabelColour(engine::Object* object, engine::Color colour) {
    if (engine::Object* child = object ? object->FindChild("Text") : nullptr)
        if (auto* text = child->GetComponent<engine::Text>()) text->SetColor(colour);
}

}  // namespace

// ---- UINew ----

void UINew::Awake(engine::Object& view) {
    UIPage::Awake(view);
    m_templates = LibraryTemplates::Make(view, kSquareRow2Template, kSquareRow3Template, CardKind::MainMenu);
    engine::Object* place = view.FindChild("ImagesContent");
    LibraryPageView* pageTemplate = m_templates.pageView.Get();
    // Without the place or the template m_page stays empty; InitData and Hide test for that.
    if (!place || !pageTemplate) return;
    // The single page is a copy of the list page template, set in the page's place.
    engine::Object& page = view.GetWorld().Instantiate(*pageTemplate->GetObject(), place);
    page.SetActive(true);
    auto* list = page.GetComponent<LibraryPageView>();
    if (!list) return;
    list->isNewPage = true;
    list->leadingRowOf = &TypePageController::LeadingRowOf;
    m_page = engine::Handle<LibraryPageView>(list);
}

void UINew::Refresh() {
    UIPage::Refresh();
    UIPage::ShowPage<UITab>();
    if (engine::Object* view = viewObject.Get())
        if (engine::Object* title = view->FindChild("title"))
            if (auto* text = title->GetComponent<engine::Text>()) text->SetText(LocalText(kNewTitleTextId));
    InitData();
}

// Takes the first category whose name equals newTypeString and stops there. The id is its position
// in the configured list, so a match in third place gives id 2. When none matches, m_data is left
// as it was.
void UINew::InitData() {
    GameDataManager& catalogue = GameDataManager::Instance();
    const std::vector<CategoryPtr>& categories = catalogue.CurCategoryConfig();
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (categories[i]->category != GameDataManager::newTypeString) continue;
        m_data = std::make_shared<TypePageViewData>();
        m_data->id = static_cast<int>(i);
        m_data->typeContent = categories[i]->category;
        if (CardIdListPtr ids = catalogue.GetCurCategoryCardIds(categories[i]->category))
            m_data->picList = *ids;
        if (LibraryPageView* page = m_page.Get()) page->SetData(m_data);
        return;
    }
}

// Keeps the scroll position in ConstantUtils, outside the page. With no list or scroller the
// stored offset keeps its earlier value.
void UINew::Hide() {
    UIPage::Hide();
    if (LibraryPageView* page = m_page.Get())
        if (engine::Scroller* list = page->ListScroller())
            ConstantUtils::newPageYOffset = list->ScrollPosition();
}

// ---- My Work ----

engine::Handle<HorPageController> MyWorkToggle::BindWithPager(engine::Object& view, std::string_view base,
                                                              const std::string& label0,
                                                              const std::string& label1) {
    engine::Handle<HorPageController> pager;
    if (engine::Object* object = view.FindChild("HorPageController")) {
        auto& horPage = MakePager<HorPageController>(*object);
        horPage.hScrollerTweenTime = 0.3f;
        // A page change made in the pager moves the highlight too. ToggleMoveTo raises no event,
        // so the two subscriptions do not call each other in a circle.
        horPage.OnChangePageEvent.Subscribe(this, [this](int index) { ToggleMoveTo(index, 0.2f); });
        pager = engine::Handle<HorPageController>(&horPage);
    }
    Bind(view, base, label0, label1);
    OnButtonClickEvent.Subscribe(this, [pager](int index) {
        if (HorPageController* horPage = pager.Get()) horPage->ChangePageByTypeBarOrDrag(index, nullptr);
    });
    return pager;
}

void MyWorkToggle::Bind(engine::Object& view, std::string_view base, const std::string& label0,
                        const std::string& label1) {
    const std::string root(base);
    toggleOn = engine::Handle<engine::Object>(view.FindChild(root + "/ToggleOn"));
    normalButton = engine::Handle<engine::Object>(view.FindChild(root + "/ToggleLayout/Normal"));
    themeButton = engine::Handle<engine::Object>(view.FindChild(root + "/ToggleLayout/Theme"));
    SetLabel(normalButton.Get(), label0);
    SetLabel(themeButton.Get(), label1);
    // Normal is index 0 and Theme is index 1, the same numbers as the pages RefreshList passes to
    // the pager: square first, rectangle second. The listeners hold `this`, so the toggle has to
    // live as long as they can be called.
    for (auto [object, index] : {std::pair{normalButton.Get(), 0}, std::pair{themeButton.Get(), 1}})
        if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
            button->onClick.AddListener([this, index] { DoClickAction(index); });
}

void MyWorkToggle::DoClickAction(int index) {
    engine::Log::Info("lastIndex = {0}, index = {1}", _lastIndex, index);
    if (index == _lastIndex) return;
    OnButtonClickEvent.Raise(index);
    ToggleMoveTo(index, 0.2f);
}

// Slides the highlight to the button of the given index and recolours the labels on arrival. The
// index is stored first, even when a missing button or highlight, or an index other than 0 and 1,
// ends the call without a move.
void MyWorkToggle::ToggleMoveTo(int index, float duration) {
    _lastIndex = index;
    engine::Object* button = index == 1 ? themeButton.Get() : index == 0 ? normalButton.Get() : nullptr;
    engine::Object* highlight = toggleOn.Get();
    if (!button || !highlight) return;
    engine::Object* other = index == 1 ? normalButton.Get() : themeButton.Get();
    engine::GraphicRaycaster* raycaster = nullptr;
    for (engine::Object* up = highlight; up && !raycaster; up = up->Parent())
        raycaster = up->GetComponent<engine::GraphicRaycaster>();
    // No tap anywhere while the highlight moves.
    if (raycaster) raycaster->SetEnabled(false);
    // The callbacks run later, so they hold handles and look the objects up again instead of
    // keeping raw pointers.
    const engine::Handle<engine::Object> buttonHandle(button), otherHandle(other);
    const engine::Handle<engine::GraphicRaycaster> raycasterHandle(raycaster);
    auto arrive = [buttonHandle, otherHandle, raycasterHandle] {
        SetLabelColour(otherHandle.Get(), kToggleOff);
        SetLabelColour(buttonHandle.Get(), kToggleOn);
        if (engine::GraphicRaycaster* live = raycasterHandle.Get()) live->SetEnabled(true);
    };
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    const float targetX = button->GetTransform().LocalPosition().x;
    // With no tween manager the move is made at once: x is set, y and z are kept, and arrive runs
    // directly so that taps are switched on again.
    if (!tweens) {
        engine::Transform& transform = highlight->GetTransform();
        transform.SetLocalPosition({targetX, transform.LocalPosition().y, transform.LocalPosition().z});
        arrive();
        return;
    }
    tweens->KillTweensOf(highlight);
    // Both ends of the tween switch taps back on: arrive does it on completion together with the
    // colours, OnKill does it alone.
    engine::DoLocalMoveX(highlight->GetTransform(), targetX, duration)
        .SetEase(engine::Ease::Linear)
        .OnComplete(arrive)
        .OnKill([raycasterHandle] {
            if (engine::GraphicRaycaster* live = raycasterHandle.Get()) live->SetEnabled(true);
        });
}

// Puts unfinished pictures ahead of completed ones and keeps the incoming order inside both
// groups. With a and c completed, the list a, b, c, d becomes b, d, a, c.
std::vector<std::string> UIMyWork::OrderPaintedList(std::vector<std::string> painted) {
    PlayerPictureLists& lists = PlayerPictureLists::Get();
    std::stable_partition(painted.begin(), painted.end(),
                          [&lists](const std::string& id) { return !lists.IsCompleted(id); });
    return painted;
}

void UIMyWork::LoadPic(std::vector<std::string>& square, std::vector<std::string>& rectangle) {
    square.clear();
    rectangle.clear();
    for (const std::string& id : OrderPaintedList(PaintedIdsSource::Get().PaintedIds())) {
        const CardPtr card = GameDataManager::Instance().GetCardVO(id);
        // An id without a card record is left out of both lists. Square is tested by name, so each
        // other shape lands in the rectangle list.
        if (!card) continue;
        (card->cardShape() == CardShape::Square ? square : rectangle).push_back(id);
    }
}

void UIMyWork::Awake(engine::Object& view) {
    UIPage::Awake(view);
    ui_view::SetText(view, "Header/Title", LocalText(kMyWorkTitleTextId));
    if (engine::Object* setting = view.FindChild("Header/Setting"))
        if (auto* button = setting->GetComponent<engine::Button>())
            button->onClick.AddListener([] { UIPage::ShowPage<UISettings>(); });
    m_squareTemplates =
        LibraryTemplates::Make(view, kSquareRow2Template, kSquareRow3Template, CardKind::MyWork);
    m_rectangleTemplates = LibraryTemplates::Make(view, kRectRow2, kRectRow3, CardKind::MyWork);
    m_horPage = m_toggle.BindWithPager(view, "TopBar/ToggleBG", LocalText(kSquareLabelTextId),
                                       LocalText(kRectangleLabelTextId));
}

void UIMyWork::Refresh() {
    TextureCachePoolManager::GetInsatnce().ClearAllTexture();
    UIPage::Refresh();
    UIPage::ShowPage<UITab>();
    int toggleIndex = -1;
    // The pointer form of any_cast gives null, not an exception, when the page was opened with
    // other data or none. The requested index is used once: it is reset to -1 in the shared
    // object, so a later Refresh, such as the one after a picture is deleted, does not jump again.
    if (const auto* data = std::any_cast<std::shared_ptr<MyWorkData>>(&this->data()); data && *data) {
        toggleIndex = (*data)->toggleIndex;
        (*data)->toggleIndex = -1;
    }
    RefreshList(toggleIndex);
}

// Rebuilds both pages from the current painted ids. A toggleIndex of 1 opens the rectangle page, 0
// the square page, and -1 stays on the pager's curIndex.
void UIMyWork::RefreshList(int toggleIndex) {
    HorPageController* horPage = m_horPage.Get();
    if (!horPage) return;
    std::vector<std::string> square;
    std::vector<std::string> rectangle;
    LoadPic(square, rectangle);
    horPage->InitData({{std::string(kSquare), std::move(square), m_squareTemplates.pageView.Get()},
                       {std::string(kRectangle), std::move(rectangle), m_rectangleTemplates.pageView.Get()}},
                      true);
    horPage->CreateTypePage();
    // The index is set after the pages are built and before the jump. The toggle follows with
    // duration 0, so it reaches the pager's side without a visible slide.
    if (toggleIndex >= 0) horPage->curIndex = toggleIndex;
    horPage->JumpToPage(horPage->curIndex);
    m_toggle.ToggleMoveTo(horPage->curIndex, 0.0f);
}
