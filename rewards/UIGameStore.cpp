/*
 * Sells catalogue items for tokens: entries are filtered and grouped into sections, the sections
 * are laid out in a scroller, and a tap on a buy button ends in tokens spent and contents granted.
 * A page refresh calls the controller's LoadData, which rebuilds the sections and reloads the
 * scroller; the scroller then asks the controller for the count, heights and views. A tap climbs
 * back through the OnBuyClick callbacks, from item to section to controller, where the purchase
 * runs. The token balance lives in Warehouse; the views hold copies of item data and are filled
 * again after a purchase. The token bar follows the balance through its own subscription.
 */
#include "rewards/UIGameStore.h"

#include "coloring/page/UIPaintingPanel.h"

#include "rewards/Warehouse.h"

#include "paint/ui/UIPaint.h"

#include "services/analytics/TrackingManager.h"

#include "imaging/textures/TextureAssetHelper.h"

#include "ui/Dialogs.h"
#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Top to bottom order of the sections. LoadData walks this list, so a kind that is not in it is
// not shown even when ShapeOf knows it.
constexpr std::array<GSItemType, 3> kSectionOrder{GSItemType::Promotion, GSItemType::Grid, GSItemType::Bar};
// Counts twice: between rows in GetSize and between columns in the section's cell width. It is
// measured before the screen ratio is applied.
constexpr float kRowSpacing = 40.0f;
constexpr float kTitleHeight = 100.0f;
constexpr float kTitleSpacing = 10.0f;

struct SectionShape {
    float height;
    int col;
};
// Row height and columns of a section kind; a kind outside the three has none.
std::optional<SectionShape> ShapeOf(GSItemType type) {
    switch (type) {
        case GSItemType::Promotion:
            return SectionShape{700.0f, 1};
        case GSItemType::Grid:
            return SectionShape{600.0f, 2};
        case GSItemType::Bar:
            return SectionShape{300.0f, 1};
    }
    return std::nullopt;
}

// Without a UI root the answer is false, so the phone ratio applies.
bool Wide() {
    const UIRoot* root = UIRoot::Existing();
    return root && root->WideScreen();
}

void Toast(int text) { UIPage::ShowPage<UIToast>(UIPage::PageData(text)); }

std::string Localised(int textId) { return TextTable::Get().GetStringById(textId); }

// A counter after a grant, never past the largest int.
int Grown(int current, int amount) {
    // The sum is made in 64 bits, so it cannot overflow before the limit is applied: 2147483640
    // plus 10 gives 2147483647.
    return static_cast<int>(
        std::min<std::int64_t>(std::int64_t{current} + amount, std::numeric_limits<int>::max()));
}

}  // namespace

// ---- StoreCellData ----

float StoreCellData::GetScaleRatio() { return Wide() ? _scaleRatio_Pad : _scaleRatio_Phone; }

// Height of a whole section, with the ratio applied to the full sum. Three grid items in 2 columns
// make 2 rows: 2 * 600 + 1 * 40 + 100 + 10 = 1350, times the ratio. Expects at least one item, as
// the gaps are counted as rows minus one; LoadData builds no empty section.
float StoreCellData::GetSize(float height, std::size_t count, int col, float rowSpacing, float titleHeight,
                             float titleSpacing, float upperPadding, float lowerPadding) {
    // Both sides are floats so that a part-filled row survives the division and is rounded up; the
    // lower bound of 1 keeps a column count of 0 from dividing by zero.
    const float rows = std::ceil(static_cast<float>(count) / static_cast<float>(std::max(col, 1)));
    return GetScaleRatio() * (rows * height + (rows - 1.0f) * rowSpacing + titleHeight + titleSpacing +
                              upperPadding + lowerPadding);
}

// The items are stored before the height is worked out, because GetSize needs their number. The
// height includes the screen ratio of this moment and stays fixed until LoadData builds the
// section again.
void StoreCellData::InitData(GSItemType sectionType, std::vector<GameStoreItemData> items) {
    type = sectionType;
    dataList = std::move(items);
    // A promotion has no title text, yet its height still includes the title's 110 units.
    title = type == GSItemType::Bar    ? Localised(kBarTitleText)
            : type == GSItemType::Grid ? Localised(kGridTitleText)
                                       : std::string();
    const std::optional<SectionShape> shape = ShapeOf(type);
    cellSize = shape ? GetSize(shape->height, dataList.size(), shape->col, kRowSpacing, kTitleHeight,
                               kTitleSpacing, 0.0f, 0.0f)
                     : 0.0f;
}

// ---- StoreItemView ----

void StoreItemView::Awake() {
    // The click handler holds a handle instead of a bare pointer, so a tap that comes after the
    // view is gone finds null and does nothing.
    const engine::Handle<StoreItemView> self(this);
    ui_view::OnClick(GetObject()->FindChild("buyButton"), [self] {
        if (StoreItemView* live = self.Get()) live->OnBuyButtonClick();
    });
}

void StoreItemView::SetData(const GameStoreItemData& data) {
    _data = data;
    Show();
}

std::string StoreItemView::GetFlagText(GSItemFlag flag) {
    switch (flag) {
        case GSItemFlag::New:
            return Localised(kNewFlagText);
        case GSItemFlag::Sale:
            return Localised(kSaleFlagText);
        case GSItemFlag::None:
            break;
    }
    return {};
}

// Fills the view from _data, which must be set first. Each child is looked up by path and skipped
// when the template has no such part.
void StoreItemView::Show() {
    engine::Object& self = *GetObject();
    if (auto* icon = self.FindChild<engine::UiImage>("icon").Get()) {
        auto& loader = icon->GetObject()->GetOrAddComponent<TextureAssetHelper>();
        loader.InitData(_data.icon, icon, true);
    }
    if (auto* description = self.FindChild<engine::Text>("description").Get()) {
        // The description holds a text id written as a string; an empty one or a negative id
        // leaves the label blank.
        const int textId = CatalogueInt(_data.description, -1);
        description->SetText(_data.description.empty() || textId < 0 ? std::string() : Localised(textId));
    }
    const bool owned = _data.IsOwn();
    if (engine::Object* own = self.FindChild("ownImg")) {
        // The owned mark and the buy button are switched in opposite directions and set on every
        // call, so a view filled a second time keeps nothing from the first.
        own->SetActive(owned);
        if (auto* text = self.FindChild<engine::Text>("ownImg/ownText").Get())
            text->SetText(Localised(kOwnedText));
    }
    if (engine::Object* buy = self.FindChild("buyButton")) buy->SetActive(!owned);
    if (!owned) {
        if (engine::Object* token = self.FindChild("buyButton/tokenImg")) token->SetActive(true);
        // The label shows the catalogue's string as it stands, while the amount charged comes from
        // TokenCount().
        if (auto* price = self.FindChild<engine::Text>("buyButton/tokenText").Get())
            price->SetText(_data.purchasePara);
    }
    const GSItemFlag flag = _data.Flag();
    if (engine::Object* badge = self.FindChild("flag")) {
        badge->SetActive(flag != GSItemFlag::None);
        // Every flag but Sale takes the New colour; for None this has no effect, as the badge is
        // hidden.
        if (auto* image = badge->GetComponent<engine::UiImage>())
            image->SetColor(CommonUtil::GetColor(flag == GSItemFlag::Sale ? kColorSale : kColorNew));
        if (auto* text = self.FindChild<engine::Text>("flag/flagText").Get())
            text->SetText(GetFlagText(flag));
    }
}

void StoreItemView::OnBuyButtonClick() {
    if (OnBuyClick) OnBuyClick(_data);
}

// ---- StoreSectionView ----

void StoreSectionView::SetData(const StoreCellData& data) {
    // Stored before InitItem runs, because that picks the item template from _data.type.
    _data = data;
    engine::Object& self = *GetObject();
    if (auto* title = self.FindChild<engine::Text>("viewRoot/titleText").Get()) title->SetText(_data.title);
    // The items take the section's columns and row height (the promotion has the grid's template).
    if (auto* grid = self.FindChild<engine::GridLayoutGroup>("viewRoot/itemRoot").Get()) {
        const SectionShape shape = ShapeOf(_data.type).value_or(SectionShape{600.0f, 2});
        const float width = grid->GetObject()->GetComponent<engine::RectTransform>()->Width();
        const float columns = static_cast<float>(shape.col);
        grid->SetConstraintCount(shape.col);
        // Splits the width left after the gaps: 1000 wide with 2 columns gives (1000 - 40) / 2 =
        // 480 per item. One column has no gap and takes the full width.
        grid->SetCellSize({(width - kRowSpacing * (columns - 1.0f)) / columns, shape.height});
    }
    InitItem(_data.dataList);
    if (engine::Object* root = self.FindChild("viewRoot")) {
        // The same ratio GetSize multiplied into the cell's height, so the scaled content and the
        // space reserved for it agree.
        const float ratio = StoreCellData::GetScaleRatio();
        root->GetTransform().SetLocalScale({ratio, ratio, 1.0f});
    }
}

// Replaces all item views with new ones, one per entry in the given order. The old children are
// walked through a copy of the list, so removing them cannot disturb the loop.
void StoreSectionView::InitItem(const std::vector<GameStoreItemData>& dataList) {
    engine::Object* itemRoot = GetObject()->FindChild("viewRoot/itemRoot");
    if (!itemRoot) return;
    engine::World& world = itemRoot->GetWorld();
    // Out of the layout at once; gone at the end of the frame.
    for (engine::Transform* child : std::vector<engine::Transform*>(itemRoot->GetTransform().Children())) {
        child->GetObject().SetActive(false);
        world.Destroy(child->GetObject());
    }
    const std::string_view path = _data.type == GSItemType::Bar ? kBarItemTemplate : kGridItemTemplate;
    const engine::Handle<StoreSectionView> self(this);
    for (const GameStoreItemData& data : dataList) {
        engine::Object* made = engine::Templates::Instantiate(world, path, itemRoot);
        // The path is the same for every entry, so one failure ends the loop.
        if (!made) break;
        auto& view = made->GetOrAddComponent<StoreItemView>();
        // The section's own OnBuyClick is read at the time of the tap, so a callback assigned
        // later is still the one called.
        view.OnBuyClick = [self](const GameStoreItemData& item) {
            if (StoreSectionView* live = self.Get(); live && live->OnBuyClick) live->OnBuyClick(item);
        };
        view.SetData(data);
        made->GetTransform().SetLocalPosition({0, 0, 0});
        made->GetTransform().SetLocalScale({1, 1, 1});
    }
}

// Replaced items stay in the hierarchy until the end of the frame; the active check leaves them
// out.
std::vector<StoreItemView*> StoreSectionView::Items() const {
    std::vector<StoreItemView*> views;
    if (const engine::Object* itemRoot = GetObject()->FindChild("viewRoot/itemRoot"))
        for (const engine::Transform* child : itemRoot->GetTransform().Children())
            if (auto* view = child->GetObject().GetComponent<StoreItemView>();
                view && child->GetObject().ActiveSelf())
                views.push_back(view);
    return views;
}

// ---- GameStoreController ----

void GameStoreController::Awake() {
    engine::Object& self = *GetObject();
    scroller = engine::Handle<engine::Scroller>(self.GetComponent<engine::Scroller>());
    if (engine::Scroller* list = scroller.Get()) list->SetDelegate(this);
    // The section templates, once; the scroller copies them.
    engine::World& world = self.GetWorld();
    // The holder is inactive, so the templates beneath it are not drawn as part of the page.
    engine::Object& holder = engine::CreateUiObject(world, "Templates", &self);
    holder.SetActive(false);
    // A template that cannot be made gives an empty handle; GetCellView then returns null for the
    // sections that need it.
    const auto load = [&](std::string_view path) {
        engine::Object* made = engine::Templates::Instantiate(world, path, &holder);
        if (!made) return engine::Handle<StoreSectionView>();
        auto& view = made->GetOrAddComponent<StoreSectionView>();
        view.cellIdentifier = std::string(path);
        return engine::Handle<StoreSectionView>(&view);
    };
    m_gridTemplate = load(_gridTemplatePath);
    m_barTemplate = load(_barTemplatePath);
}

// Rebuilds the sections from the catalogue, keeping only entries bought with tokens. It runs on
// each page refresh and after each purchase, so newly owned items change their look or drop out.
void GameStoreController::LoadData() {
    _data.clear();
    std::map<GSItemType, std::vector<GameStoreItemData>> typeDic;
    for (GameStoreItemData& item : GameStoreItemData::Catalogue()) {
        if (item.PurchaseType() != GSItemPurchaseType::Token) continue;
        // Only the Hide style removes an owned item; the others stay listed with the owned mark in
        // place of the button.
        if (item.OwnStyle() == GSItemOwnStyle::Hide && item.IsOwn()) continue;
        // Entries of a kind without a layout are dropped here, so no section ends up with a height
        // of 0.
        if (!ShapeOf(item.Type())) continue;
        typeDic[item.Type()].push_back(std::move(item));
    }
    for (GSItemType type : kSectionOrder) {
        auto found = typeDic.find(type);
        if (found == typeDic.end() || found->second.empty()) continue;
        StoreCellData section;
        section.InitData(type, std::move(found->second));
        _data.push_back(std::move(section));
    }
    // Comes last, because the scroller reads the finished _data through the delegate methods
    // below.
    if (engine::Scroller* list = scroller.Get()) list->ReloadData(0.0f);
}

int GameStoreController::GetNumberOfCells(engine::Scroller&) { return static_cast<int>(_data.size()); }

float GameStoreController::GetCellViewSize(engine::Scroller&, int dataIndex) {
    return dataIndex >= 0 && static_cast<std::size_t>(dataIndex) < _data.size()
               ? _data[static_cast<std::size_t>(dataIndex)].cellSize
               : 0.0f;
}

StoreSectionView* GameStoreController::TemplateOf(GSItemType type) const {
    return type == GSItemType::Bar ? m_barTemplate.Get() : m_gridTemplate.Get();
}

// Returns null for an index out of range or a missing template. Callback and data are both set on
// every call, so a view that has shown another section carries nothing over.
engine::CellView* GameStoreController::GetCellView(engine::Scroller& list, int dataIndex, int) {
    if (dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _data.size()) return nullptr;
    const StoreCellData& section = _data[static_cast<std::size_t>(dataIndex)];
    StoreSectionView* cellTemplate = TemplateOf(section.type);
    if (!cellTemplate) return nullptr;
    auto* view = dynamic_cast<StoreSectionView*>(list.GetCellView(*cellTemplate));
    if (!view) return nullptr;
    const engine::Handle<GameStoreController> self(this);
    view->OnBuyClick = [self](const GameStoreItemData& item) {
        if (GameStoreController* live = self.Get()) live->OnBuyButtonClick(item);
    };
    view->SetData(section);
    return view;
}

void GameStoreController::OnBuyButtonClick(const GameStoreItemData& data) {
    if (data.IsOwn()) return;
    const engine::Handle<GameStoreController> self(this);
    const int price = data.TokenCount();
    // The callback owns copies of the item and price, as it may run only after the player
    // confirms. The grant does not depend on the controller; only the reload needs it alive.
    PurchaseItemByToken(price, [self, data, price] {
        GetItem(data);
        if (GameStoreController* live = self.Get()) live->LoadData();
        // Read after the grant, so tokens contained in the item itself are part of the reported
        // balance.
        const int left = Warehouse::Token();
        engine::Log::Info("token store: item {} bought for {} tokens, balance {}", data.id, price, left);
        if (TrackingManager* tracking = TrackingManager::Instance())
            tracking->ReportToken(BI_Token_Type::ColorToken, BI_Token_Scene::GameStore, BI_Token_Action::Use,
                                  data.id, price, left);
    });
}

// Negative prices are ignored and too small a balance ends in a toast. A cost up to and including
// the confirm line is spent at once, a higher one asks first: with a line of 50, a price of 50
// goes through and 51 opens the window.
void GameStoreController::PurchaseItemByToken(int cost, std::function<void()> onSuccess) {
    if (cost < 0) return;
    // Checked before the question: a confirmation that can only end in "too few" asks for nothing.
    if (const int balance = Warehouse::Token(); cost > 0 && balance < cost) {
        engine::Log::Info("token purchase: {} tokens asked, {} held", cost, balance);
        Toast(kTooFewTokensText);
        return;
    }
    if (cost <= Warehouse::TokenConfirmLine()) {
        static_cast<void>(SpendToken(cost, onSuccess));
        return;
    }
    std::string question = Localised(kConfirmText);
    // Only the first placeholder is filled, its 3 characters giving way to the price; a text
    // without one is shown unchanged.
    if (const std::size_t at = question.find("{0}"); at != std::string::npos)
        question.replace(at, 3, std::to_string(cost));
    UIPage::ShowPage<UITwoButtonWindow>(UIPage::PageData(std::move(question)));
    // The window has to be shown before its handler can be attached. Nothing is spent until yes is
    // pressed, and SpendToken then tests the balance again, since it may have changed while the
    // question was open.
    if (auto* window = UIPage::TryGetUIPage<UITwoButtonWindow>())
        window->OnYesButtonClick = [cost, onSuccess = std::move(onSuccess)] {
            static_cast<void>(SpendToken(cost, onSuccess));
        };
}

// True only when the tokens were taken. onSuccess runs after the spending and before the toast, so
// a failed payment grants nothing.
bool GameStoreController::SpendToken(int cost, const std::function<void()>& onSuccess) {
    switch (Warehouse::SpendToken(cost)) {
        case Warehouse::Spend::BadPrice:
            return false;
        case Warehouse::Spend::TooFew:
            Toast(kTooFewTokensText);
            return false;
        case Warehouse::Spend::Spent:
            break;
    }
    if (onSuccess) onSuccess();
    Toast(kBoughtText);
    return true;
}

// Records the item itself, then adds each of its contents. An item holding 5 tips and 2 bombs
// turns counts of 3 and 0 into 8 and 2. Unknown content is logged and the rest is still granted.
void GameStoreController::GetItem(const GameStoreItemData& data) {
    Warehouse::GetAssets(data.id, AssetsType::GSItem);
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    for (const auto& [content, count] : data.itemDic) {
        switch (static_cast<GSItemId>(content)) {
            case GSItemId::Tips:
                prefs.SetCurTipCount(Grown(prefs.CurTipCount(), count));
                RefreshPaint(GSItemId::Tips);
                break;
            case GSItemId::Token:
                Warehouse::AddToken(count);
                break;
            case GSItemId::Bomb:
                prefs.SetCurBombCount(Grown(prefs.curBombCount(), count));
                RefreshPaint(GSItemId::Bomb);
                break;
            default:
                engine::Log::Warning("token store: item {} holds content {} that grants nothing", data.id,
                                     content);
                break;
        }
    }
}

// Updates the painting pages that are open; inactive ones are skipped. Call it after the new count
// is stored, as the tip number is read back from the preferences.
void GameStoreController::RefreshPaint(GSItemId itemId) {
    // The vector painting page's hint count too.
    if (UIPaintingPanel* vector = UIPage::TryGetUIPage<UIPaintingPanel>();
        vector && vector->isActive() && itemId == GSItemId::Tips)
        vector->UpdateTipCount();
    UIPaint* paint = UIPage::TryGetUIPage<UIPaint>();
    if (!paint || !paint->isActive()) return;
    if (itemId == GSItemId::Bomb) paint->RefreshBombShow();
    if (itemId == GSItemId::Tips) paint->SetTipNumber(PlayerPrefHelper::GetInstance().CurTipCount(), false);
}

// ---- UIGameStore ----

void UIGameStore::Awake(engine::Object& view) {
    UIPage::Awake(view);
    _title = view.FindChild<engine::Text>("Title");
    _tokenBar = view.FindChild<engine::RectTransform>("TokenBar");
    _controller = view.FindChild<GameStoreController>("ContentPanel");
    // Kept as the unscaled starting point, since InitData moves the bar on wide screens.
    if (engine::RectTransform* bar = _tokenBar.Get()) _tokenBarPos = bar->AnchoredPosition();
    ui_view::OnClick(view.FindChild("CloseButton"), [this] { OnCloseButtonClick(); });
}

void UIGameStore::Refresh() {
    UIPage::Refresh();
    InitData();
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Show, "0", BI_PAGESHOW_SCENE::GameStore, "");
}

void UIGameStore::InitData() {
    if (engine::Text* title = _title.Get()) title->SetText(Localised(kTitleText));
    if (engine::RectTransform* bar = _tokenBar.Get(); bar && Wide()) {
        bar->GetObject()->GetTransform().SetLocalScale({_scaleRatio_Pad, _scaleRatio_Pad, 1.0f});
        // Computed from the stored position, not the current one, so repeated refreshes do not add
        // up: at a ratio of 0.5, an x of 100 becomes 50 every time, not 25 on the second.
        bar->SetAnchoredPosition({_tokenBarPos.x * _scaleRatio_Pad, _tokenBarPos.y});
    }
    if (GameStoreController* controller = _controller.Get()) controller->LoadData();
}

void UIGameStore::CloseUI() {
    DestroyPage();
    engine::Resources::TrimCache();
}

// ---- TokenBar ----

std::string TokenBar::CountText(int balance) {
    // A balance equal to the limit already shows the capped text.
    return balance < kShownLimit ? std::to_string(balance) : std::string(kCappedText);
}

void TokenBar::Refresh() {
    if (auto* text = GetObject()->FindChild<engine::Text>("Text").Get())
        text->SetText(CountText(Warehouse::Token()));
}

void TokenBar::OnEnable() {
    // The entity pointer is the key that OnDisable uses to unsubscribe, so both casts must match.
    // The Refresh that follows picks up changes made while the bar was disabled.
    Warehouse::OnTokenChange().Subscribe(static_cast<const engine::Entity*>(this), [this] { Refresh(); });
    Refresh();
}

void TokenBar::OnDisable() {
    // Ends the subscription, whose callback holds a bare pointer to this bar.
    Warehouse::OnTokenChange().Unsubscribe(static_cast<const engine::Entity*>(this));
}
