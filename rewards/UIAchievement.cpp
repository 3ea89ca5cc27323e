#include "rewards/UIAchievement.h"

#include "rewards/AchievementLibrary.h"
#include "rewards/AchievementViews.h"
#include "rewards/FruitionDataManager.h"
#include "rewards/FruitionManager.h"
#include "rewards/UIFruitionPopup.h"
#include "rewards/UIFruitionRewardPopup.h"

#include "services/analytics/TrackingManager.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "data/GameDataManager.h"

#include "ui/PopUpManager.h"
#include "ui/ScrollViews.h"
#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr std::string_view kGameCellTemplate = "UI/Prefabs/fruition/gameFruitionCell";
constexpr std::string_view kWideGameCellTemplate = "UI/Prefabs/fruition/gameFruitionCell1";
constexpr std::string_view kThemeRowTemplate = "UI/Prefabs/fruition/themeFruition_2";
constexpr std::string_view kWideThemeRowTemplate = "UI/Prefabs/fruition/themeFruition_3";
constexpr float kGameCellHeight = 330.0f;
constexpr float kThemeRowHeight = 400.0f;

bool Wide() {
    const UIRoot* root = UIRoot::Existing();
    return root && root->WideScreen();
}

engine::Text* TextAt(engine::Object& root, std::string_view path) {
    engine::Object* child = root.FindChild(path);
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

void SetActiveAt(engine::Object& root, std::string_view path, bool active) {
    if (engine::Object* child = root.FindChild(path)) child->SetActive(active);
}

void SetTextAt(engine::Object& root, std::string_view path, const std::string& value) {
    if (engine::Text* text = TextAt(root, path)) text->SetText(value);
}

// The bar's fill reaches the progress; an empty bar shows no fill.
void SetBar(engine::Object& root, std::string_view path, float progress) {
    engine::Object* fill = root.FindChild(path);
    if (!fill) return;
    const float reached = std::clamp(progress, 0.0f, 1.0f);
    fill->SetActive(reached > 0.0f);
    engine::GetRectTransform(*fill).SetAnchorMax({reached, 1.0f});
}

std::string CountText(const FruitionData& data) {
    return std::to_string(std::min(data.currentCompletedNumber(), data.tgNumber())) + "/" +
           std::to_string(data.tgNumber());
}

bool CanClaim(const FruitionData& stage) {
    return stage.rewardType() != FruitionRewardType::None && stage.IsReached() && !stage.isGetReward();
}

// Opens the popup of a tapped achievement (popup type 8).
void OpenClickedPopup(const FruitionDataPtr& data) {
    if (!data) return;
    data->popupType = FruitionPopupType::Clicked;
    if (PopUpManager* popups = PopUpManager::Instance())
        popups->PushPopUpData(PopUpType::AchievementPage, data->idText());
}

// A list page from its template: the vertical list over the template's "Rows", and the page view.
engine::Handle<AchievementListPage> MakeListPage(engine::Object& holder, std::string_view path,
                                                 engine::Handle<AchievementGameCell> gameCell,
                                                 engine::Handle<AchievementThemeRow> themeRow) {
    engine::Object* page = engine::Templates::Instantiate(holder.GetWorld(), path, &holder);
    if (!page) {
        engine::Log::Error("[UIAchievement] no list page template at {}", path);
        return {};
    }
    engine::Object* rows = page->FindChild("Rows");
    auto& scroll = page->AddComponent<ScrollRectNested>();
    if (rows) scroll.SetContent(&engine::GetRectTransform(*rows));
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    auto& list = page->AddComponent<engine::Scroller>();
    list.SetScrollDirection(engine::ScrollDirection::Vertical);
    list.SetPadding(24.0f, 260.0f);
    auto& view = page->AddComponent<AchievementListPage>();
    view.cellIdentifier = std::string(path);
    view.gameCellTemplate = gameCell;
    view.themeRowTemplate = themeRow;
    return engine::Handle<AchievementListPage>(&view);
}

template <typename Cell>
engine::Handle<Cell> MakeCell(engine::Object& holder, std::string_view path) {
    engine::Object* cell = engine::Templates::Instantiate(holder.GetWorld(), path, &holder);
    if (!cell) {
        engine::Log::Error("[UIAchievement] no cell template at {}", path);
        return {};
    }
    auto& view = cell->AddComponent<Cell>();
    view.cellIdentifier = std::string(path);
    return engine::Handle<Cell>(&view);
}

}  // namespace

// ---- FruitionToggle ----

void FruitionToggle::Bind(engine::Object& strip) {
    toggleBG = engine::Handle<engine::Object>(strip.FindChild("ToggleBG"));
    toggleOn = engine::Handle<engine::Object>(strip.FindChild("ToggleBG/ToggleOn"));
    btnGameFruition = engine::Handle<engine::Object>(strip.FindChild("ToggleBG/btnGameFruition"));
    btnThemeFruition = engine::Handle<engine::Object>(strip.FindChild("ToggleBG/btnThemeFruition"));
    redDotObjGameFruition =
        engine::Handle<engine::Object>(strip.FindChild("ToggleBG/btnGameFruition/redDot"));
    redDotObjThemeFruition =
        engine::Handle<engine::Object>(strip.FindChild("ToggleBG/btnThemeFruition/redDot"));
    for (auto [button, textId] :
         {std::pair{btnGameFruition.Get(), kGameText}, std::pair{btnThemeFruition.Get(), kThemeText}})
        if (button)
            if (engine::Text* label = TextAt(*button, "Text"))
                label->SetText(TextTable::Get().GetStringById(textId));
    ui_view::OnClick(btnGameFruition.Get(), [this] { OnBtnGameFruitionClick(); });
    ui_view::OnClick(btnThemeFruition.Get(), [this] { OnBtnThemeFruitionClick(); });
}

void FruitionToggle::DoClickAction(int index) {
    if (index == _lastIndex) return;
    OnButtonClickEvent.Raise(index);
    ToggleMoveTo(index, 0.2f);
}

void FruitionToggle::ToggleMoveTo(int index, float duration) {
    _lastIndex = index;
    if (index == 1) {
        if (engine::Object* button = btnThemeFruition.Get()) ToggleMoveToButton(*button, duration);
        curFruitionType = UIAchievementType::ThemeAchievement;
    } else if (index == 0) {
        if (engine::Object* button = btnGameFruition.Get()) ToggleMoveToButton(*button, duration);
        curFruitionType = UIAchievementType::GameAchievement;
        if (FruitionManager* manager = FruitionManager::Instance()) manager->SetIsJumpToThemeFruition(false);
        FruitionDataManager::Instance().UpdateSecond();
    }
}

void FruitionToggle::ToggleMoveToButton(engine::Object& targetButton, float duration) {
    engine::Object* indicator = toggleOn.Get();
    if (!indicator) return;
    engine::GraphicRaycaster* raycaster = nullptr;
    for (engine::Object* up = indicator; up && !raycaster; up = up->Parent())
        raycaster = up->GetComponent<engine::GraphicRaycaster>();
    const engine::Handle<engine::GraphicRaycaster> input(raycaster);
    const engine::Handle<engine::Text> label(TextAt(targetButton, "Text"));
    auto arrive = [this, input, label] {
        if (engine::Text* last = _lastText.Get()) last->SetColor(colorToggleOff);
        if (engine::Text* now = label.Get()) now->SetColor(colorToggleOn);
        _lastText = label;
        if (engine::GraphicRaycaster* live = input.Get()) live->SetEnabled(true);
    };
    const float targetX = targetButton.GetTransform().LocalPosition().x;
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    if (!tweens || duration <= 0.0f) {
        if (tweens) tweens->KillTweensOf(indicator);
        engine::Transform& transform = indicator->GetTransform();
        transform.SetLocalPosition({targetX, transform.LocalPosition().y, transform.LocalPosition().z});
        arrive();
        return;
    }
    // No touch reaches the UI while the indicator moves; a killed move gives the touches back too.
    if (raycaster) raycaster->SetEnabled(false);
    tweens->KillTweensOf(indicator);
    engine::DoLocalMoveX(indicator->GetTransform(), targetX, duration)
        .SetEase(engine::Ease::Linear)
        .OnComplete(arrive)
        .OnKill([input] {
            if (engine::GraphicRaycaster* live = input.Get()) live->SetEnabled(true);
        });
}

// ---- AchievementGameCell ----

void AchievementGameCell::Awake() {
    engine::Object& root = *GetObject();
    const engine::Handle<AchievementGameCell> self(this);
    auto bound = [self](void (AchievementGameCell::*method)()) {
        return [self, method] {
            if (AchievementGameCell* live = self.Get()) (live->*method)();
        };
    };
    ui_view::OnClick(root.FindChild("Card/objBtnReward"), bound(&AchievementGameCell::OnGetRewardClick));
    ui_view::OnClick(root.FindChild("Card/imgRewardBg/btnRewardPic"),
                     bound(&AchievementGameCell::OnClickRewardPic));
    ui_view::OnClick(root.FindChild("Card"), bound(&AchievementGameCell::OnClickCell));
}

void AchievementGameCell::OnDisable() { m_thumbnail.Stop(); }

void AchievementGameCell::InitData(const FruitionDataPtr& data) {
    if (!data) return;
    // A group with a reward shows its first unclaimed stage; a group without one its entry stage.
    FruitionDataPtr stage = data;
    if (data->rewardType() != FruitionRewardType::None)
        for (const FruitionDataPtr& candidate : FruitionDataManager::Instance().GroupOf(data->groupID()))
            if (!candidate->isGetReward()) {
                stage = candidate;
                break;
            }
    stage->isUpdateSecond = false;
    m_data = stage;
    engine::Object& root = *GetObject();
    SetTextAt(root, "Card/textName", stage->name());
    SetTextAt(root, "Card/textDescribe", stage->DescribeStage());
    SetTextAt(root, "Card/textProgress", CountText(*stage));
    SetBar(root, "Card/sliderProgress/Fill", stage->progress());
    const int stages = stage->groupCount();
    for (int i = 0; i < 5; ++i) {
        engine::Object* dot = root.FindChild("Card/dotsParent/dot" + std::to_string(i));
        if (!dot) continue;
        dot->SetActive(stages > 1 && i < stages);
        if (auto* image = dot->GetComponent<engine::UiImage>())
            image->SetColor(i < stage->subID() - 1 || (i == stage->subID() - 1 && stage->IsReached())
                                ? engine::Color{1.0f, 216 / 255.0f, 97 / 255.0f, 1.0f}
                                : engine::Color{133 / 255.0f, 126 / 255.0f, 220 / 255.0f, 1.0f});
    }
    if (engine::Object* icon = root.FindChild("Card/imgIconBg/imgIcon"))
        AchievementViews::ShowMedal(*icon, *stage,
                                    stage->groupCount() > 1 && stage->subID() == 1 && !stage->IsReached());
    ShowReward(*stage);
    const bool claimable = CanClaim(*stage);
    SetActiveAt(root, "Card/objBtnReward", claimable);
    SetActiveAt(root, "Card/imgRewardBg/objReddot", claimable);
    SetActiveAt(root, "Card/imgRewardBg/imgGotReward", stage->isGetReward());
}

void AchievementGameCell::ShowReward(const FruitionData& stage) {
    engine::Object& root = *GetObject();
    engine::Object* frame = root.FindChild("Card/imgRewardBg");
    if (!frame) return;
    const FruitionRewardType kind = stage.rewardType();
    frame->SetActive(kind != FruitionRewardType::None);
    SetActiveAt(*frame, "imgRewardTips",
                kind == FruitionRewardType::Tip || kind == FruitionRewardType::TokenMoney);
    if (engine::Object* icon = frame->FindChild("imgRewardTips"))
        if (auto* image = icon->GetComponent<engine::UiImage>())
            image->SetSprite(engine::ResolveUiSprite(
                kind == FruitionRewardType::TokenMoney ? "UI/Icons/star" : "UI/Icons/lightbulb"));
    SetTextAt(*frame, "rewardNumText",
              kind == FruitionRewardType::Picture ? "" : "x" + stage.fruitionV0.rewardVar);
    engine::Object* picture = frame->FindChild("rawImageRewardPicIcon");
    if (!picture) return;
    picture->SetActive(kind == FruitionRewardType::Picture);
    if (kind != FruitionRewardType::Picture) return;
    const engine::Handle<AchievementGameCell> self(this);
    AchievementViews::ShowRewardPicture(*picture, stage.fruitionV0.rewardVar, [self] {
        if (AchievementGameCell* live = self.Get()) live->OnRewardTextureFailed();
    });
}

void AchievementGameCell::OnRewardTextureFailed() {
    engine::Object* picture = GetObject()->FindChild("Card/imgRewardBg/rawImageRewardPicIcon");
    if (!picture || !m_data) return;
    m_thumbnail.Stop();
    m_thumbnail = StartTask(AchievementViews::LoadRewardThumbnail(*picture, m_data->fruitionV0.rewardVar));
}

void AchievementGameCell::OnGetRewardClick() {
    if (!m_data || m_data->isGetReward()) return;
    if (FruitionManager* manager = FruitionManager::Instance())
        (void)manager->RequestClaim(m_data);
    else
        engine::Log::Error("achievement {}: no achievement services to claim with", m_data->idText());
}

void AchievementGameCell::OnClickRewardPic() {
    if (!m_data) return;
    if (m_data->IsReached()) {
        OnGetRewardClick();
        return;
    }
    if (FruitionManager* manager = FruitionManager::Instance())
        manager->rewardPopupType = GameFruitionRewardPopupType::preview;
    if (m_data->rewardType() == FruitionRewardType::Picture)
        UIPage::ShowPage<UIFruitionReward>(UIPage::PageData(m_data));
    else
        UIPage::ShowPage<UIFruitionRewardTip>(UIPage::PageData(m_data));
}

void AchievementGameCell::OnClickCell() {
    if (!m_data) return;
    // An unreached stage shows the stage before it; the first stage shows itself.
    FruitionDataPtr shown = m_data;
    const std::vector<FruitionDataPtr>& group = FruitionDataManager::Instance().GroupOf(m_data->groupID());
    if (!m_data->IsReached() && !group.empty())
        shown = m_data->subID() >= 3 ? group[static_cast<std::size_t>(m_data->subID() - 2)] : group.front();
    OpenClickedPopup(shown);
}

// ---- AchievementThemeRow ----

void AchievementThemeRow::Awake() {
    engine::Object& root = *GetObject();
    const engine::Handle<AchievementThemeRow> self(this);
    for (int i = 0; i < 2; ++i)
        ui_view::OnClick(root.FindChild("item" + std::to_string(i) + "/Card"), [self, i] {
            if (AchievementThemeRow* live = self.Get()) live->OnClickItem(i);
        });
}

void AchievementThemeRow::SetDataBase(const FruitionDataPtr& first, const FruitionDataPtr& second) {
    m_items = {first, second};
    const std::vector<std::string> fresh = PlayerPrefHelper::GetInstance().currentCompletedThemeFruitionIDs();
    for (int i = 0; i < 2; ++i) {
        engine::Object* item = GetObject()->FindChild("item" + std::to_string(i));
        if (!item) continue;
        const FruitionDataPtr& data = m_items[static_cast<std::size_t>(i)];
        item->SetActive(data != nullptr);
        if (!data) continue;
        SetTextAt(*item, "Card/textName", data->name());
        SetTextAt(*item, "Card/textProgress", CountText(*data));
        SetBar(*item, "Card/sliderProgress/Fill", data->progress());
        SetActiveAt(*item, "Card/objReddot", std::ranges::find(fresh, data->idText()) != fresh.end());
        if (engine::Object* icon = item->FindChild("Card/Medal/imgIcon")) {
            AchievementViews::ShowMedal(*icon, *data, !data->IsReached());
            SetActiveAt(*icon, "imgIconMask", data->IsReached());
        }
    }
}

void AchievementThemeRow::OnClickItem(int index) {
    const FruitionDataPtr data = m_items[static_cast<std::size_t>(index)];
    if (!data) return;
    // Looked at: the achievement leaves the theme tab's new list.
    FruitionManager::DeletsCurCompletedThemeFruition(*data);
    FruitionManager::CancelRedDot(2);
    OpenClickedPopup(data);
}

// ---- AchievementListPage ----

void AchievementListPage::Awake() {
    TypePageView::Awake();
    m_scroller = engine::Handle<engine::Scroller>(GetObject()->GetComponent<engine::Scroller>());
    engine::Scroller* list = m_scroller.Get();
    if (!list) return;
    list->SetDelegate(this);
    list->scrollerScrolled.RemoveAllListeners();
    list->scrollerScrolled.AddListener(
        [this](engine::Scroller& rows, engine::Vector2, float position) {
            // A page laid out under the pager takes its height after its list was placed, which reads
            // as a scroll: until the player drags it, the page keeps the offset it was given.
            engine::ScrollRect* rect = rows.GetScrollRect();
            if (rect && rect->IsDragging()) m_dragged = true;
            const float height = engine::GetRectTransform(*GetObject()).Height();
            if (height != m_height) {
                m_height = height;
                if (!m_dragged) {
                    if (rect) rect->StopMovement();
                    if (thisData) rows.SetScrollPosition(thisData->YOffset);
                    return;
                }
            }
            if (thisData) thisData->SetScrollOffset(position);
        },
        this);
}

bool AchievementListPage::IsGamePage() const {
    return thisData && thisData->typeContent == UIAchievement::kGameType;
}

void AchievementListPage::SetData(std::shared_ptr<TypePageViewData> data) {
    if (!data) return;
    TypePageView::SetData(std::move(data));
    m_entries = FruitionDataManager::Instance().GetUpdatedFrutionDatas(IsGamePage() ? 1 : 2);
    m_dragged = false;
    engine::Scroller* list = m_scroller.Get();
    if (!list) return;
    list->ReloadData(0.0f);
    list->SetScrollPosition(thisData->YOffset);
    // The page has its size once the pager laid it out: the jump to the focus waits a frame.
    m_focus.Stop();
    m_focus = StartTask(FocusNextFrame());
}

engine::Task<> AchievementListPage::FocusNextFrame() {
    auto laidOut = engine::NextFrame();
    co_await laidOut;
    ScrollToFocus();
}

void AchievementListPage::ScrollToFocus() {
    engine::Scroller* list = m_scroller.Get();
    FruitionManager* manager = FruitionManager::Instance();
    if (!list || m_entries.empty()) return;
    FruitionDataManager& model = FruitionDataManager::Instance();
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    int row = -1;
    if (IsGamePage()) {
        std::string focus = manager ? manager->curLookedToGameFruitionID() : std::string();
        int group = -1;
        if (const FruitionDataPtr looked = model.GetFruitionData(focus)) {
            group = looked->groupID();
        } else if (const std::vector<std::string> fresh = prefs.currentCompletedGameFruitionIDs();
                   !fresh.empty()) {
            group = CatalogueInt(fresh.back(), -1);
        }
        for (std::size_t i = 0; i < m_entries.size() && group >= 0; ++i)
            if (m_entries[i]->groupID() == group) row = static_cast<int>(i);
        if (manager) manager->SetCurLookedToGameFruitionID({});
    } else {
        std::string focus = manager ? manager->curLookedToThemeFruitionID() : std::string();
        if (focus.empty())
            if (const std::vector<std::string> fresh = prefs.currentCompletedThemeFruitionIDs();
                !fresh.empty())
                focus = fresh.back();
        for (std::size_t i = 0; i < m_entries.size() && !focus.empty(); ++i)
            if (m_entries[i]->idText() == focus) row = static_cast<int>(i / 2);
        if (manager) manager->SetCurLookedToThemeFruitionID({});
    }
    if (row >= 0) list->JumpToDataIndex(row);
}

int AchievementListPage::GetNumberOfCells(engine::Scroller&) {
    const auto count = static_cast<int>(m_entries.size());
    return IsGamePage() ? count : (count + 1) / 2;
}

float AchievementListPage::GetCellViewSize(engine::Scroller&, int) {
    return (IsGamePage() ? kGameCellHeight : kThemeRowHeight) * (Wide() ? 1.2f : 1.0f);
}

engine::CellView* AchievementListPage::GetCellView(engine::Scroller& list, int position, int) {
    const auto index = static_cast<std::size_t>(position);
    if (IsGamePage()) {
        AchievementGameCell* cellTemplate = gameCellTemplate.Get();
        auto* cell =
            cellTemplate ? dynamic_cast<AchievementGameCell*>(list.GetCellView(*cellTemplate)) : nullptr;
        if (!cell || index >= m_entries.size()) return cell;
        cell->InitData(m_entries[index]);
        cell->GetObject()->SetName("gameFruitionCell_" + std::to_string(position + 1));
        return cell;
    }
    AchievementThemeRow* rowTemplate = themeRowTemplate.Get();
    auto* row = rowTemplate ? dynamic_cast<AchievementThemeRow*>(list.GetCellView(*rowTemplate)) : nullptr;
    if (!row) return nullptr;
    auto at = [this](std::size_t i) { return i < m_entries.size() ? m_entries[i] : nullptr; };
    row->SetDataBase(at(2 * index), at(2 * index + 1));
    return row;
}

AchievementGameCell* AchievementListPage::GameCellOf(int groupId) const {
    engine::Scroller* list = m_scroller.Get();
    if (!list) return nullptr;
    for (const engine::Handle<engine::CellView>& handle : list->ActiveCellViews())
        if (auto* cell = dynamic_cast<AchievementGameCell*>(handle.Get());
            cell && cell->fruitData() && cell->fruitData()->groupID() == groupId)
            return cell;
    return nullptr;
}

void AchievementListPage::RecyclePageView() {}

// ---- UIAchievement ----

UIAchievement::~UIAchievement() { FruitionManager::OnRewardGranted.Unsubscribe(this); }

void UIAchievement::Awake(engine::Object& view) {
    UIPage::Awake(view);
    if (engine::Object* pager = view.FindChild("HorPageController")) {
        auto& pages = MakePager<HorPageController>(*pager);
        pages.hScrollerTweenTime = 0.3f;
        pages.OnChangePageEvent.Subscribe(&toggle, [this](int index) { toggle.ToggleMoveTo(index, 0.2f); });
        horPage = engine::Handle<HorPageController>(&pages);
    }
    if (engine::Object* strip = view.FindChild("TopBar_Fruition")) toggle.Bind(*strip);
    toggle.OnButtonClickEvent.Subscribe(&toggle, [this](int index) {
        RefreshRedDot();
        if (HorPageController* pages = horPage.Get()) pages->ChangePageByTypeBarOrDrag(index, nullptr);
    });
    // The list pages' templates and their cells, kept hidden under the view for its life.
    _viewTemplateDic.clear();
    engine::Object& holder = engine::CreateUiObject(view.GetWorld(), "Templates", &view);
    holder.SetActive(false);
    const bool wide = Wide();
    const auto gameCell =
        MakeCell<AchievementGameCell>(holder, wide ? kWideGameCellTemplate : kGameCellTemplate);
    const auto themeRow =
        MakeCell<AchievementThemeRow>(holder, wide ? kWideThemeRowTemplate : kThemeRowTemplate);
    _viewTemplateDic.emplace(std::string(kGameType),
                             MakeListPage(holder, _gaViewTemplatePath, gameCell, themeRow));
    _viewTemplateDic.emplace(std::string(kThemeType),
                             MakeListPage(holder, _taViewTemplatePath, gameCell, themeRow));
    // A claim granted meanwhile (its video's reward may come on this page) redraws the lists.
    FruitionManager::OnRewardGranted.Subscribe(this, [this](const FruitionDataPtr&) {
        if (isActive()) RefreshList(-1);
    });
}

void UIAchievement::Refresh() {
    TextureCachePoolManager::GetInsatnce().ClearAllTexture();
    UIPage::Refresh();
    AchievementLibrary::Get().ShowTabBar();
    int toggleIndex = -1;
    if (const auto* pageData = std::any_cast<std::shared_ptr<AchievementData>>(&data());
        pageData && *pageData) {
        toggleIndex = (*pageData)->toggleIndex;
        (*pageData)->toggleIndex = -1;
    }
    AchievementLibrary::Get().RefreshFruitionRedDot();
    RefreshList(toggleIndex);
    RefreshRedDot();
    CommonUtil::InitIsRewardAchievementAds();
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Show, "0", BI_PAGESHOW_SCENE::AchievementPage, "");
}

void UIAchievement::RefreshList(int toggleIndex) {
    HorPageController* pages = horPage.Get();
    if (!pages) return;
    std::vector<std::string> gameIds;
    std::vector<std::string> themeIds;
    for (const nlohmann::json& row : GameDataManager::Instance().FruitionConfig) {
        const FruitionV0 v0 = FruitionV0::FromJson(row);
        (v0.largeType == "1" ? gameIds : themeIds).push_back(v0.id);
    }
    auto templateOf = [this](std::string_view kind) -> TypePageView* {
        const auto found = _viewTemplateDic.find(kind);
        return found == _viewTemplateDic.end() ? nullptr : found->second.Get();
    };
    pages->InitData({{std::string(kGameType), std::move(gameIds), templateOf(kGameType)},
                     {std::string(kThemeType), std::move(themeIds), templateOf(kThemeType)}},
                    true);
    pages->CreateTypePage();
    if (toggleIndex >= 0) pages->curIndex = toggleIndex;
    pages->JumpToPage(pages->curIndex);
    toggle.ToggleMoveTo(pages->curIndex, 0.0f);
}

void UIAchievement::RefreshRedDot() {
    if (engine::Object* dot = toggle.redDotObjGameFruition.Get())
        dot->SetActive(FruitionManager::GameRedDot());
    if (engine::Object* dot = toggle.redDotObjThemeFruition.Get())
        dot->SetActive(FruitionManager::ThemeRedDot());
}

void UIAchievement::Hide() {
    if (FruitionManager* manager = FruitionManager::Instance()) manager->ReleaseIconSprite();
    // The indicator's move may be cut short by the hide: the UI takes touches again either way.
    if (engine::Object* indicator = toggle.toggleOn.Get())
        if (engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull())
            tweens->KillTweensOf(indicator);
    UIPage::Hide();
}

void UIAchievement::OnClickMainMenu() { AchievementLibrary::Get().OnClickMainMenu(); }

AchievementGameCell* UIAchievement::GetGameCell(int groupId) const {
    const HorPageController* pages = horPage.Get();
    if (!pages) return nullptr;
    for (const engine::Handle<TypePageView>& handle : pages->CellList())
        if (auto* page = dynamic_cast<AchievementListPage*>(handle.Get()); page && page->IsGamePage())
            return page->GameCellOf(groupId);
    return nullptr;
}
