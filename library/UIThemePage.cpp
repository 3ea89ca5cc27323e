// The theme page: its list of parts and picture rows, the header bar, the token purchases and the
// way back to where it was opened from.

#include "library/LibraryNeighbours.h"
#include "library/RemoteTextures.h"
#include "library/ThemePages.h"
#include "library/ThemePicture.h"

#include "activities/ActivityCenter.h"

#include "rewards/UIGameStore.h"
#include "rewards/Warehouse.h"

#include "services/analytics/TrackingManager.h"

#include "data/GameDataManager.h"

#include "ui/Dialogs.h"
#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <any>
#include <cmath>

namespace {

// An offset added to a recycled cell's position, not a position in itself.
constexpr engine::Vector3 kOffScreen{10000.0f, 10000.0f, 0.0f};
// The same token button exists in the sliding bar and in the title part, each with its own
// anchored position.
constexpr engine::Vector2 kBarTokenButtonPos{-203.0f, -415.0f};
constexpr engine::Vector2 kTitleTokenButtonPos{-175.0f, -72.0f};
constexpr std::string_view kRowTemplate = "UI/Prefabs/ThemeThu";
constexpr std::string_view kWideRowTemplate = "UI/Prefabs/ThemeThu3";
// The order is a contract: Awake casts the index to EPartType, and the list uses it as the data
// index. Index 2 is the line, and GetCellViewSize gives it kLineHeight.
constexpr std::string_view kPartTemplates[] = {"UI/Prefabs/ThemePage/PosterImg", "UI/Prefabs/ThemePage/Part1",
                                               "UI/Prefabs/ThemePage/Line",
                                               "UI/Prefabs/ThemePage/Description"};
constexpr std::string_view kWidePosterTemplate = "UI/Prefabs/ThemePage/PosterImg1";
// Slot names from left to right. Ordinary rows use the first two, wide rows all three.
constexpr std::string_view kCardSlots[] = {"left", "right", "right2"};

bool Wide() {
    const UIRoot* root = UIRoot::Existing();
    return root && root->WideScreen();
}

void SetShown(engine::Object* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void MoveOffScreen(engine::Object& object) {
    engine::Transform& transform = object.GetTransform();
    transform.SetPosition(transform.Position() + kOffScreen);
}

std::string TextOfId(const std::optional<std::string>& id) {
    return id ? TextTable::Get().GetStringById(CatalogueInt(*id, 0)) : std::string();
}

// Replaces whatever the button did before, so wiring it again on every refresh does not stack
// handlers. A null object or one without a button is ignored.
void Wire(engine::Object* object, std::function<void()> click) {
    if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(click));
    }
}

// An id counts as present only when the game data knows a card for it; the empty id that pads a
// short row does not.
bool Present(const std::string& id) { return !id.empty() && GameDataManager::Instance().GetCardVO(id); }

// Purchase callbacks look the page up when they run instead of holding a pointer, as it may have
// been hidden or destroyed in the meantime. A registered but inactive page gives null.
UIThemePage* LiveThemePage() {
    UIThemePage* page = UIPage::TryGetUIPage<UIThemePage>();
    return page && page->isActive() ? page : nullptr;
}

void Toast(int textId) { UIPage::ShowPage<UIToast>(UIPage::PageData(textId)); }

// If the text has no {0}, the question is shown without the price.
std::string PriceQuestion(int cost) {
    std::string question = TextTable::Get().GetStringById(UIThemePage::kConfirmText);
    if (const std::size_t at = question.find("{0}"); at != std::string::npos)
        question.replace(at, 3, std::to_string(cost));
    return question;
}

// The purchase is logged even when there is no tracking manager. The balance is read here, at the
// time of the report.
void ReportToken(BI_Token_Scene scene, const std::string& value, int cost) {
    const int balance = Warehouse::Token();
    engine::Log::Info("[UIThemePage] {} bought for {} tokens, balance {}", value, cost, balance);
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportToken(BI_Token_Type::ColorToken, scene, BI_Token_Action::Use, value, cost, balance);
}

// The price of a theme now: its priced missing pictures; a token theme with an unpriced missing
// picture cannot be sold (nullopt, logged).
std::optional<int> ThemePrice(const ThemeGeneralCellViewData& theme) {
    if (const std::vector<std::string> unpriced = theme.UnpricedMissingPictures(); !unpriced.empty()) {
        engine::Log::Error("theme {}: {} has no token price; the theme is not sold", theme.Id(),
                           unpriced.front());
        return std::nullopt;
    }
    return theme.GetTokenCost();
}

// Granting and refreshing happen inside the callback given to SpendToken. The grant comes before
// the refresh, since the refreshed page works out its button from what is owned. The lambda keeps
// its own ThemePtr, so the theme stays valid until then.
void SpendOnTheme(const ThemePtr& theme, int cost) {
    static_cast<void>(GameStoreController::SpendToken(cost, [theme, cost] {
        Warehouse::GetAssets(theme->Id(), AssetsType::Theme);
        if (UIThemePage* page = LiveThemePage()) page->RefreshPage();
        ReportToken(BI_Token_Scene::GroupTheme, theme->Id(), cost);
    }));
}

// ---- The parts of the list ----

class ThemePageNestedPoster final : public ThemeNestedCellView {
public:
    void SetPart(const ThemeGeneralCellViewData& theme) override {
        engine::Object& root = *GetObject();
        const bool wide = Wide();
        // The device suffix is part of the picture name: "abc" becomes "abc_iPad" on a wide screen
        // and "abc_iPhone" otherwise.
        const std::string name = theme.itemPicture.value_or("") + (wide ? "_iPad" : "_iPhone");
        auto* normal = root.FindChild<engine::RawImage>("Normal").Get();
        auto* wideImage = root.FindChild<engine::RawImage>("Wide").Get();
        // A wide screen uses the Wide image if the prefab has one, else Normal. The two SetShown
        // calls follow the same rule, so only the image that was loaded is visible.
        if (engine::RawImage* shown = wide && wideImage ? wideImage : normal)
            LoadRemoteTexture(*shown, name, true);
        if (normal) SetShown(normal->GetObject(), !wide || !wideImage);
        if (wideImage) SetShown(wideImage->GetObject(), wide);
        // Finds the page at click time, so the poster cell holds no pointer to it.
        Wire(root.FindChild("BackBt"), [] {
            if (UIThemePage* page = UIPage::TryGetUIPage<UIThemePage>()) page->OnPart2BackClick();
        });
    }
};

class ThemePageNestedTitle final : public ThemeNestedCellView {
public:
    ThemePtr pageData;
    void SetPart(const ThemeGeneralCellViewData& theme) override {
        engine::Object& root = *GetObject();
        // SetPart only gets a reference, while a purchase needs a ThemePtr, so the theme is looked
        // up by id. The click handler reads pageData when pressed and so buys the theme the cell
        // shows at that moment. PurchaseThemeByToken ignores a null one.
        pageData = FindTheme(theme.Id());
        engine::Object* button = root.FindChild("TokenButton");
        Wire(button, [this] { UIThemePage::PurchaseThemeByToken(pageData); });
        if (button) engine::GetRectTransform(*button).SetAnchoredPosition(kTitleTokenButtonPos);
        // The rules of the bar's button apply here too, so both buttons show or hide alike and
        // carry the same price.
        UIThemePage::ButtonShowHandler(theme, button, root.FindChild<engine::Text>("TokenButton/Text").Get());
        if (auto* text = root.FindChild<engine::Text>("Theme").Get()) text->SetText(TextOfId(theme.textName));
    }
};

class ThemePageNestedDescription final : public ThemeNestedCellView {
public:
    void SetPart(const ThemeGeneralCellViewData& theme) override {
        if (auto* text = GetObject()->FindChild<engine::Text>("Text").Get())
            text->SetText(TextOfId(theme.textTheme));
    }
};

// Line and Content have nothing to fill in and get the plain base cell. The part is stored on the
// cell because recycling must recognise the poster, which drives the bar.
ThemeNestedCellView& AddPart(engine::Object& object, EPartType part) {
    ThemeNestedCellView* cell = nullptr;
    switch (part) {
        case EPartType::PosterImg:
            cell = &object.AddComponent<ThemePageNestedPoster>();
            break;
        case EPartType::Title:
            cell = &object.AddComponent<ThemePageNestedTitle>();
            break;
        case EPartType::Description:
            cell = &object.AddComponent<ThemePageNestedDescription>();
            break;
        case EPartType::Line:
        case EPartType::Content:
            cell = &object.AddComponent<ThemeNestedCellView>();
            break;
    }
    cell->part = part;
    return *cell;
}

// The slot must be below the length of kCardSlots. Null when the row lacks that child or the child
// has no picture component.
ThemePicture* SlotCard(const engine::Object& row, int slot) {
    engine::Object* child = row.FindChild(kCardSlots[slot]);
    return child ? child->GetComponent<ThemePicture>() : nullptr;
}

void ShowCard(ThemePicture& card, bool shown) { SetShown(card.GetObject(), shown); }

// Builds one row template with a ThemePicture in each slot. An empty handle reports a prefab that
// could not be made; LoadData relies on that to fall back from square rows to ordinary ones.
engine::Handle<ThemePageCellView> MakeRow(engine::Object& holder, std::string_view path, bool wide) {
    engine::Object* row = engine::Templates::Instantiate(holder.GetWorld(), path, &holder);
    if (!row) return {};
    const int slots = wide ? 3 : 2;
    for (int slot = 0; slot < slots; ++slot)
        if (engine::Object* child = row->FindChild(kCardSlots[slot])) child->AddComponent<ThemePicture>();
    auto& cell = row->AddComponent<ThemePageCellView>();
    // The methods of the row loop up to this count, so it must match the number of slots prepared
    // above.
    cell.slotCount = slots;
    cell.cellIdentifier = std::string(path);
    return engine::Handle<ThemePageCellView>(&cell);
}

}  // namespace

// ---- Picture rows ----

void ThemePageCellView::SetDataBase(const std::string& card1, const std::string& card2,
                                    const std::string& card3, const std::string& type) {
    // The ids are kept for recycling, which needs to know which slots were bound.
    cards = {card1, card2, card3};
    for (int slot = 0; slot < slotCount; ++slot) {
        ThemePicture* card = SlotCard(*GetObject(), slot);
        if (!card) continue;
        card->typeStr = type;
        const std::string& id = cards[static_cast<std::size_t>(slot)];
        // The first slot is bound and shown whatever its id; the others only with a known card.
        // With seven pictures in rows of two, the last row shows the seventh on the left and hides
        // the right slot.
        if (slot == 0 || Present(id)) {
            ShowCard(*card, true);
            card->ScrollCellIndex(id);
        } else {
            ShowCard(*card, false);
        }
    }
}

void ThemePageCellView::RecyleCellBase() {
    for (int slot = 0; slot < slotCount; ++slot) {
        ThemePicture* card = SlotCard(*GetObject(), slot);
        // Mirrors SetDataBase: the first slot is always returned, the others only if they had been
        // bound. Returned slots are left shown for the next use of the row.
        if (!card || (slot > 0 && !Present(cards[static_cast<std::size_t>(slot)]))) continue;
        card->ScrollCellReturn();
        ShowCard(*card, true);
    }
}

// Rebinds each picture to the card it already holds, not to the stored ids. Unlike SetDataBase, it
// also hides the first slot when that has no known card.
void ThemePageCellView::RefreshCellView() {
    for (int slot = 0; slot < slotCount; ++slot) {
        ThemePicture* card = SlotCard(*GetObject(), slot);
        if (!card) continue;
        const std::string bound = card->cardVO ? card->cardVO->id : std::string();
        ShowCard(*card, Present(bound));
        if (Present(bound)) card->ScrollCellIndex(bound);
    }
}

// ---- The list ----

void ThemePageController::LoadData(ThemePtr theme) {
    if (!theme) return;
    pageData = std::move(theme);
    const bool wide = Wide();
    // Row count, row height and the ids given to each row all depend on these values, so they are
    // set before the list reloads. The count must agree with the slots MakeRow prepared, which
    // follow the same wide test.
    countPerRow = wide ? 3 : 2;
    normalHeight = wide ? kWideScreenLongThmHeight : kNormalLongThmHeight;
    // A square theme shows its pictures in the square rows, and at their height.
    const bool square = pageData->shape == "1" && squareRowTemplate;
    m_row = square ? squareRowTemplate : rowTemplate;
    if (square) normalHeight = wide ? kWideScreenCardCellWidth : kNormalCardCellWidth;
    _data.clear();
    GameDataManager& hub = GameDataManager::Instance();
    // Leaves _data empty, for which GetNumberOfCells answers 0.
    if (pageData->cardIDs.value_or("").empty() || hub.CardsConfig().empty()) return;
    // Empty entries stand in for the fixed parts, so data indexes below kParts are parts and the
    // pictures start at kParts. Ids without a known card are left out, which closes the gap
    // instead of leaving an empty slot.
    _data.assign(kParts, std::string());
    for (const std::string& id : pageData->CardIds())
        if (hub.GetCardVO(id)) _data.push_back(id);
    engine::Scroller* list = scroller.Get();
    if (!list) return;
    list->SetDelegate(this);
    // LoadData runs on every refresh; without the removal the handlers would pile up and a
    // recycled cell would be handled several times.
    list->cellViewWillRecycle.RemoveAllListeners();
    list->cellViewWillRecycle.AddListener([this](engine::CellView& cell) { RecycleCellView(cell); }, this);
    list->ReloadData(0.0f);
}

int ThemePageController::GetNumberOfCells(engine::Scroller&) {
    // With fewer entries than the fixed parts nothing is loaded, and the subtraction below would
    // go negative.
    if (_data.size() < static_cast<std::size_t>(kParts)) return 0;
    const auto pictures = static_cast<int>(_data.size()) - kParts;
    // Rounds up so that a partly filled row still counts. Seven pictures in rows of two give (7 +
    // 2 - 1) / 2 = 4 rows, plus the fixed parts.
    return (pictures + countPerRow - 1) / countPerRow + kParts;
}

float ThemePageController::GetCellViewSize(engine::Scroller&, int dataIndex) {
    switch (dataIndex) {
        case 0:
            return Wide() ? kWidePosterHeight : kPosterHeight;
        case 1:
            return kTitleHeight;
        case 2:
            return kLineHeight;
        case 3:
            return kDescriptionHeight;
        default:
            return normalHeight;
    }
}

engine::CellView* ThemePageController::GetCellView(engine::Scroller& list, int dataIndex, int) {
    if (dataIndex < 0 || !pageData) return nullptr;
    if (dataIndex < kParts) {
        ThemeNestedCellView* part = partTemplates[static_cast<std::size_t>(dataIndex)].Get();
        auto* cell = part ? dynamic_cast<ThemeNestedCellView*>(list.GetCellView(*part)) : nullptr;
        if (!cell) return nullptr;
        // The poster coming into view sends the bar to its start position; RecycleCellView sends
        // it to its destination when the poster leaves.
        if (dataIndex == 0)
            if (UIThemePage* page = UIPage::TryGetUIPage<UIThemePage>()) page->TweenPart2Bar(true);
        cell->SetPart(*pageData);
        return cell;
    }
    ThemePageCellView* row = m_row.Get();
    auto* cell = row ? dynamic_cast<ThemePageCellView*>(list.GetCellView(*row)) : nullptr;
    if (!cell) return nullptr;
    // First picture of the row. With three per row, the second picture row has dataIndex kParts +
    // 1 and starts at kParts + 3. Positions past the end give an empty id, which hides the slot.
    const std::size_t base = kParts + static_cast<std::size_t>((dataIndex - kParts) * countPerRow);
    auto at = [this](std::size_t i) { return i < _data.size() ? _data[i] : std::string(); };
    cell->SetDataBase(at(base), at(base + 1), countPerRow > 2 ? at(base + 2) : std::string(), "ThemePage");
    return cell;
}

void ThemePageController::RecycleCellView(engine::CellView& cell) {
    if (auto* row = dynamic_cast<ThemePageCellView*>(&cell)) row->RecyleCellBase();
    // Only the poster moves the bar; the other parts share the cell type and are told apart by
    // their part value.
    if (auto* part = dynamic_cast<ThemeNestedCellView*>(&cell); part && part->part == EPartType::PosterImg)
        if (UIThemePage* page = UIPage::TryGetUIPage<UIThemePage>()) page->TweenPart2Bar(false);
    if (auto* part = dynamic_cast<ThemeNestedCellView*>(&cell)) part->Recycle();
    // The offset is added to the current position, so the cell ends up far outside the visible
    // area while it waits to be used again.
    MoveOffScreen(*cell.GetObject());
}

// ---- The page ----

void UIThemePage::Awake(engine::Object& view) {
    UIPage::Awake(view);
    // Children that are missing leave empty handles, and each later use checks for that, so a view
    // without the bar still works as a list.
    m_bar = engine::Handle<engine::Object>(view.FindChild("Part2"));
    m_barName = view.FindChild<engine::Text>("Part2/ThemeDescription/Theme");
    m_barDescription = view.FindChild<engine::Text>("Part2/ThemeDescription/Des");
    m_tokenButton = engine::Handle<engine::Object>(view.FindChild("Part2/TokenButton"));
    m_tokenLabel = view.FindChild<engine::Text>("Part2/TokenButton/Text");
    m_startPos = engine::Handle<engine::Object>(view.FindChild("Part2StartPos"));
    m_destination = engine::Handle<engine::Object>(view.FindChild("Part2Destination"));
    m_scroller = view.FindChild<engine::Scroller>("List");
    if (engine::Object* button = m_tokenButton.Get())
        engine::GetRectTransform(*button).SetAnchoredPosition(kBarTokenButtonPos);

    // The templates of the list live under the view and die with it.
    engine::World& world = view.GetWorld();
    engine::Object& holder = engine::CreateUiObject(world, "Templates", &view);
    // The inactive holder keeps the templates themselves out of sight.
    holder.SetActive(false);
    // The controller is shared through Instance(), so each Awake puts the templates of its own
    // view in place of the earlier ones.
    ThemePageController& controller = ThemePageController::Instance();
    for (int part = 0; part < ThemePageController::kParts; ++part) {
        const std::string_view path = part == 0 && Wide() ? kWidePosterTemplate : kPartTemplates[part];
        engine::Object* object = engine::Templates::Instantiate(world, path, &holder);
        // A part that cannot be made does not stop the others; the list gets no cell for it if its
        // handle is empty.
        if (!object) continue;
        ThemeNestedCellView& cell = AddPart(*object, static_cast<EPartType>(part));
        cell.cellIdentifier = std::string(path);
        controller.partTemplates[static_cast<std::size_t>(part)] = engine::Handle<ThemeNestedCellView>(&cell);
    }
    const bool wide = Wide();
    controller.rowTemplate = MakeRow(holder, wide ? kWideRowTemplate : kRowTemplate, wide);
    // Built even if the theme is not square, as the shape is known only when LoadData gets a
    // theme.
    controller.squareRowTemplate = MakeRow(holder, wide ? kSquareRow3Template : kSquareRow2Template, wide);
}

void UIThemePage::Refresh() {
    UIPage::Refresh();
    // The theme passed to the page wins; without one, the last opened theme is shown again.
    if (const auto* theme = std::any_cast<ThemePtr>(&data()); theme && *theme)
        Data = *theme;
    else
        Data = RunTimeDataPoster::singleton().lastThemeData;
    if (!Data) {
        engine::Log::Error("[UIThemePage] shown without a theme");
        return;
    }
    // Reported here and not in RefreshPage, because purchases call RefreshPage too and would count
    // as further views.
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Show, Data->listPictureV1.value_or(""),
                                  BI_PAGESHOW_SCENE::EachThemeInPageUI, "");
    RefreshPage();
}

void UIThemePage::RefreshPage() {
    engine::Log::Info("UIThemePage  RefreshPage");
    if (!Data) return;
    RefreshUI();
    ThemePageController& controller = ThemePageController::Instance();
    // The controller can outlast a page, so it takes this page's list when it has none that is
    // still alive.
    if (!controller.scroller) controller.scroller = m_scroller;
    controller.LoadData(Data);
}

// Dereferences Data, so the caller must have checked it, as RefreshPage does.
void UIThemePage::RefreshUI() {
    if (engine::Text* name = m_barName.Get()) name->SetText(TextOfId(Data->textName));
    if (engine::Text* line = m_barDescription.Get()) line->SetText(TextOfId(Data->textAuthor));
    engine::Object* bar = m_bar.Get();
    Wire(bar ? bar->FindChild("BackBt") : nullptr, [this] { OnPart2BackClick(); });
    // Reads Data at the click, so the button buys the theme the page holds then.
    Wire(m_tokenButton.Get(), [this] { PurchaseThemeByToken(Data); });
    ButtonShowHandler(*Data, m_tokenButton.Get(), m_tokenLabel.Get());
}

void UIThemePage::ButtonShowHandler(const ThemeGeneralCellViewData& theme, engine::Object* button,
                                    engine::Text* label) {
    // Hidden first, so every early return leaves no button. It comes back only if no activity runs
    // for the theme, pictures are still missing, the theme is sold for tokens and its price is
    // known and above zero.
    SetShown(button, false);
    const ActivityCenter* center = ActivityCenter::Instance();
    if (center && center->GetCurrentActivity(theme.GetGid()) != VTLActivity::None) return;
    if (theme.IsGotAll() || theme.CardPurchaseType() != kThemeToken) return;
    const std::optional<int> price = ThemePrice(theme);
    if (!price || *price <= 0) return;
    SetShown(button, true);
    if (label) label->SetText(std::to_string(*price));
}

// Moves the bar to the height of one of two anchor objects; x and z stay as they are. Without the
// bar or the anchor nothing happens.
void UIThemePage::TweenPart2Bar(bool toStart) {
    engine::Object* bar = m_bar.Get();
    engine::Object* anchor = toStart ? m_startPos.Get() : m_destination.Get();
    if (!bar || !anchor) return;
    // The last sibling is drawn over the others, which keeps the bar above the list.
    bar->GetTransform().SetAsLastSibling();
    const float endY = anchor->GetTransform().Position().y;
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    engine::Transform& transform = bar->GetTransform();
    // Without a tween manager the bar jumps straight to its end position.
    if (!tweens) {
        const engine::Vector3 at = transform.Position();
        transform.SetPosition({at.x, endY, at.z});
        return;
    }
    // A slide towards the other anchor may still be running. It is stopped before the position is
    // read, so the new slide starts from where the bar stands.
    tweens->KillTweensOf(bar);
    const engine::Vector3 at = transform.Position();
    engine::DoMove(transform, {at.x, endY, at.z}, kBarSlideSeconds);
}

// Shows the page the theme was opened from, as recorded in sourceType, and only then hides and
// destroys this one. The page is fetched from the registry again and skipped if it is no longer
// there.
void UIThemePage::OnPart2BackClick() {
    switch (RunTimeDataPoster::sourceType) {
        case EThemeSourceType::MainMenu:
        case EThemeSourceType::MainMenuTry:
            UIPage::ShowPage<UIMainMenu>();
            break;
        case EThemeSourceType::Theme:
            UIPage::ShowPage<UITheme>();
            break;
        case EThemeSourceType::MyWork:
            UIPage::ShowPage<UIMyWork>();
            break;
        case EThemeSourceType::Achievement:
            LibraryRewards::Get().ShowAchievementPage(-1);
            break;
    }
    if (UIThemePage* page = UIPage::TryGetUIPage<UIThemePage>()) {
        page->Hide();
        page->DestroyPage();
    }
}

// Order of the checks: a known price, something left to buy, enough tokens, and then the question
// for larger sums. The price is computed afresh here and not taken from the button's label.
void UIThemePage::PurchaseThemeByToken(const ThemePtr& theme) {
    if (!theme) return;
    const std::optional<int> price = ThemePrice(*theme);
    if (!price) return;
    const int cost = *price;
    if (cost <= 0) {
        engine::Log::Info("[UIThemePage] theme {}: nothing left to buy", theme->Id());
        return;
    }
    if (const int balance = Warehouse::Token(); balance < cost) {
        engine::Log::Info("token purchase: {} tokens asked, {} held", cost, balance);
        Toast(GameStoreController::kTooFewTokensText);
        return;
    }
    // The limit is inclusive: with a line of 100, a price of 100 is bought at once and 101 asks
    // first.
    if (cost <= Warehouse::TokenConfirmLine()) {
        SpendOnTheme(theme, cost);
        return;
    }
    UIPage::ShowPage<UITwoButtonWindow>(UIPage::PageData(PriceQuestion(cost)));
    // The window can be found only after it has been shown, so the answer is attached afterwards.
    // The handler copies theme and cost, since it runs after this function has returned.
    if (auto* window = UIPage::TryGetUIPage<UITwoButtonWindow>())
        window->OnYesButtonClick = [theme, cost] {
            // Ownership may have changed while the question was open: the price is the one of now.
            const std::optional<int> now = ThemePrice(*theme);
            if (!now || *now <= 0) {
                engine::Log::Info("[UIThemePage] theme {}: nothing left to buy", theme->Id());
                return;
            }
            if (*now != cost)
                engine::Log::Info("[UIThemePage] theme {} costs {} now, not {}", theme->Id(), *now, cost);
            SpendOnTheme(theme, *now);
        };
}

// The cost comes from the caller and is not recomputed. The callback copies the id, because the
// reference may not live until it runs, and grants the card before refreshing the page.
void UIThemePage::PurchaseCardByToken(int cost, const std::string& cardId) {
    GameStoreController::PurchaseItemByToken(cost, [cardId, cost] {
        Warehouse::GetAssets(cardId, AssetsType::Card);
        if (UIThemePage* page = LiveThemePage()) page->RefreshPage();
        ReportToken(BI_Token_Scene::SingleTheme, cardId, cost);
    });
}

void OpenThemePage(const ThemePtr& theme, EThemeSourceType source) {
    if (!theme) return;
    // Both values are stored before the page is shown: Refresh falls back to the last theme, and
    // the back button reads the source.
    RunTimeDataPoster::singleton().lastThemeData = theme;
    RunTimeDataPoster::sourceType = source;
    UIPage::ShowPage<UIThemePage>(theme);
}
