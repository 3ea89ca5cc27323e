/*
 * Presents an achievement stage, the rewards of its group's coming stages, and a close-up page for
 * one reward. UIFruitionPopup finds the stage by id, sizes its layout and passes the stage to
 * FruitionRewardController, which lists the matching stages as AchievementCellView rows. A tap on
 * a row's picture opens UIFruitionReward with that row's stage. The row and that page share the
 * form stored in FruitionManager::rewardPopupType, so the form has to be set before the page is
 * shown. A closing popup either goes at once or flies to the achievement tab first.
 */
#include "rewards/UIFruitionPopup.h"

#include "rewards/AchievementLibrary.h"
#include "rewards/AchievementViews.h"
#include "rewards/FruitionDataManager.h"
#include "rewards/UIFruitionRewardPopup.h"

#include "paint/page/LoadingChecker.h"

#include "imaging/fx/FXLayer.h"
#include "imaging/textures/TextureAssetHelper.h"

#include "data/GameDataManager.h"

#include "ui/ScrollViews.h"
#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/CardVO.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>

namespace {

std::string TextOf(int id) { return TextTable::Get().GetStringById(id); }

// Counts as not wide while no UIRoot exists.
bool Wide() {
    const UIRoot* root = UIRoot::Existing();
    return root && root->WideScreen();
}

void SetActive(const engine::Handle<engine::Object>& object, bool active) {
    if (engine::Object* live = object.Get()) live->SetActive(active);
}

// A component is switched through its owning object. For a handle to an object itself the plain
// overload above wins over this template.
template <typename T>
void SetActive(const engine::Handle<T>& component, bool active) {
    if (T* live = component.Get()) live->GetObject()->SetActive(active);
}

// Without a manager the form reads as preview, the branch of UIFruitionReward::Refresh that goes
// by the stage's own state.
GameFruitionRewardPopupType CurrentForm() {
    const FruitionManager* manager = FruitionManager::Instance();
    return manager ? manager->rewardPopupType : GameFruitionRewardPopupType::preview;
}

void SetForm(GameFruitionRewardPopupType form) {
    if (FruitionManager* manager = FruitionManager::Instance()) manager->rewardPopupType = form;
}

}  // namespace

// ---- AchievementCellView ----

void AchievementCellView::Awake() {
    const engine::Handle<AchievementCellView> self(this);
    ui_view::OnClick(GetObject()->FindChild("btnPic"), [self] {
        if (AchievementCellView* live = self.Get()) live->OnClickPic();
    });
}

void AchievementCellView::InitData(const FruitionDataPtr& data) {
    // Stored even when null: OnClickPic and GetTexture test it, so a row without a stage reacts to
    // neither.
    m_data = data;
    if (!data) return;
    engine::Object& root = *GetObject();
    engine::Object* picture = root.FindChild("rawImageIcon");
    engine::Object* frame = root.FindChild("imageRewardBG");
    const bool isPicture = data->rewardType() == FruitionRewardType::Picture;
    // Picture and frame are both set on each fill, so a row that showed a token reward before does
    // not keep its frame beside a picture.
    if (picture) picture->SetActive(isPicture);
    if (frame) frame->SetActive(!isPicture);
    if (isPicture && picture) {
        const engine::Handle<AchievementCellView> self(this);
        // The callback leads to GetTexture, which loads the thumbnail. It holds a handle because
        // the row may be gone by then.
        AchievementViews::ShowRewardPicture(*picture, data->fruitionV0.rewardVar, [self] {
            if (AchievementCellView* live = self.Get()) live->GetTexture();
        });
    } else if (frame) {
        if (engine::Text* count = frame->FindChild<engine::Text>("textPerprotyNum").Get())
            count->SetText("x" + data->fruitionV0.rewardVar);
        // Token money gets the star; the other kinds that reach this branch get the lightbulb.
        if (engine::Object* icon = frame->FindChild("imgRewardIcon"))
            if (auto* image = icon->GetComponent<engine::UiImage>())
                image->SetSprite(engine::ResolveUiSprite(data->rewardType() == FruitionRewardType::TokenMoney
                                                             ? "UI/Icons/star"
                                                             : "UI/Icons/lightbulb"));
    }
    if (engine::Text* describe = root.FindChild<engine::Text>("textDescribe").Get())
        describe->SetText(data->DescribeTarget());
    if (engine::Text* name = root.FindChild<engine::Text>("textName").Get()) name->SetText(data->name());
}

void AchievementCellView::GetTexture() {
    engine::Object* picture = GetObject()->FindChild("rawImageIcon");
    if (!picture || !m_data) return;
    // A row can be filled again while a thumbnail is still loading; the old load is stopped so it
    // cannot put an earlier stage's picture here.
    m_thumbnail.Stop();
    m_thumbnail = StartTask(AchievementViews::LoadRewardThumbnail(*picture, m_data->fruitionV0.rewardVar));
}

void AchievementCellView::OnClickPic() {
    if (!m_data) return;
    // Set before ShowPage because the page's Refresh reads the form to choose its texts and
    // buttons.
    SetForm(GameFruitionRewardPopupType::Look);
    // The page data holds exactly a FruitionDataPtr; Refresh casts to that type and finds no stage
    // for any other.
    UIPage::ShowPage<UIFruitionReward>(UIPage::PageData(m_data));
}

// ---- FruitionRewardController ----

void FruitionRewardController::Awake() {
    s_instance = engine::Handle<FruitionRewardController>(this);
    hScroller = engine::Handle<engine::Scroller>(GetObject()->GetComponent<engine::Scroller>());
    // The row template is kept inactive under the list for its life.
    engine::Object& holder = engine::CreateUiObject(GetObject()->GetWorld(), "Templates", GetObject());
    holder.SetActive(false);
    if (engine::Object* row = engine::Templates::Instantiate(holder.GetWorld(), kCellTemplate, &holder)) {
        auto& cell = row->AddComponent<AchievementCellView>();
        // The identifier marks rows made from this template, so the scroller can tell which rows
        // belong to it.
        cell.cellIdentifier = std::string(kCellTemplate);
        m_cellTemplate = engine::Handle<AchievementCellView>(&cell);
    } else {
        engine::Log::Error("[FruitionRewardController] no row template at {}", kCellTemplate);
    }
}

void FruitionRewardController::Start() {
    if (engine::Scroller* list = hScroller.Get()) list->SetDelegate(this);
}

void FruitionRewardController::OnDestroy() {
    // The delegate is cleared just when it is still this controller; one set by another owner in
    // the meantime stays.
    if (engine::Scroller* list = hScroller.Get(); list && list->Delegate() == this)
        list->SetDelegate(nullptr);
    // The same care for the shared instance: a controller that has since taken the place keeps it.
    if (s_instance.Get() == this) s_instance = {};
}

void FruitionRewardController::SetData(const FruitionDataPtr& data) {
    if (!data) {
        engine::Log::Error("Data is NULL!!!!");
        return;
    }
    GetObject()->SetActive(true);
    m_dataGroups.clear();
    // Counting against the target decides whether the shown stage itself still belongs among the
    // coming rewards.
    const bool reached = data->currentCompletedNumber() >= data->tgNumber();
    for (const FruitionDataPtr& stage : FruitionDataManager::Instance().GroupOf(data->groupID())) {
        // With stages 1 to 4 and stage 2 shown, a reached stage lists 3 and 4, an unreached one
        // lists 2, 3 and 4. Stages without a reward are left out, so row numbers and stage numbers
        // can differ.
        if (reached ? stage->subID() > data->subID() : stage->subID() >= data->subID())
            if (stage->rewardType() != FruitionRewardType::None) m_dataGroups.push_back(stage);
    }
    m_curData = data;
    if (engine::Scroller* list = hScroller.Get()) {
        // Set here as well as in Start, because a fill may come before Start and ReloadData asks
        // the delegate for rows and sizes.
        list->SetDelegate(this);
        list->SetSpacing(Wide() ? 25.0f : 16.0f);
        list->ReloadData(0.0f);
    }
    // The first fill waits a frame before it jumps, giving the new list time for its layout; later
    // fills jump at once.
    if (isFirstOpen) {
        isFirstOpen = false;
        StartTask(Jump(data));
    } else {
        ChangePageByDrag(data, 0.0f);
    }
}

// Takes the stage by value, which keeps it alive across the wait.
engine::Task<> FruitionRewardController::Jump(FruitionDataPtr data) {
    auto oneFrame = engine::NextFrame();
    co_await oneFrame;
    ChangePageByDrag(data, 0.0f);
}

void FruitionRewardController::ChangePageByDrag(const FruitionDataPtr& data, float time) {
    engine::Scroller* list = hScroller.Get();
    if (list && data && !m_dataGroups.empty()) {
        // The list starts at the stage shown (unreached) or the one after it (reached): it jumps to
        // the row of the first stage listed at or after the shown one.
        int row = 0;
        // Stages are compared by subID because the list may not begin at stage 1. With 2, 3 and 4
        // listed, stage 4 is row 2; when no listed stage is that far on, row 0 stays.
        for (std::size_t i = 0; i < m_dataGroups.size(); ++i)
            if (m_dataGroups[i]->subID() >= data->subID()) {
                row = static_cast<int>(i);
                break;
            }
        list->JumpToDataIndex(row, 0.0f, 0.0f, true, time, engine::Ease::Linear);
    }
    // The selection follows even when there is no list or no row to jump to.
    SetDefaultSelected(data);
}

void FruitionRewardController::SetDefaultSelected(const FruitionDataPtr& data) {
    // Without a stage the first listed one is chosen, or none when the list is empty.
    FruitionDataPtr chosen = data ? data : (m_dataGroups.empty() ? nullptr : m_dataGroups.front());
    SetCurDataAndIndex(chosen);
}

void FruitionRewardController::SetCurDataAndIndex(const FruitionDataPtr& data) {
    m_curData = data;
    // subID counts from 1, so stage 3 gives index 2. This is a place in the group, not a row of
    // m_dataGroups, where stage 3 may be row 0.
    m_curIndex = data ? data->subID() - 1 : 0;
}

FruitionDataPtr FruitionRewardController::GetFruitionDataByID(int index) const {
    // The index comes from a drag or from the scroller and may lie outside the list; the result is
    // then null.
    if (index < 0 || index >= static_cast<int>(m_dataGroups.size())) return nullptr;
    return m_dataGroups[static_cast<std::size_t>(index)];
}

void FruitionRewardController::endDragEvent(int index, const std::function<void(bool)>& callback) {
    const FruitionDataPtr stage = GetFruitionDataByID(index);
    // The caller learns whether the target row exists before the list moves. For a row outside the
    // list the callback gets false and nothing scrolls.
    if (callback) callback(stage != nullptr);
    if (stage) ChangePageByDrag(stage, hScrollerTweenTime);
}

float FruitionRewardController::CellSize() {
    // A negative size means not measured yet. The template's height is read once and then used for
    // each row.
    if (m_cellSize < 0.0f) {
        const AchievementCellView* cell = m_cellTemplate.Get();
        m_cellSize = cell ? engine::GetRectTransform(*cell->GetObject()).Height() : 0.0f;
    }
    return m_cellSize;
}

std::optional<engine::UiTexture> FruitionRewardController::TipBgTexture() {
    // Loaded at the first request and kept. A failed load leaves it empty, so the next request
    // tries again.
    if (!m_tipBg)
        if (engine::SpriteRef sprite = engine::LoadUiSprite(kTipBackground)) m_tipBg = sprite->texture;
    return m_tipBg;
}

void FruitionRewardController::OnClose() {
    // The reference is dropped before the trim, so this controller does not keep the background in
    // use during it.
    m_tipBg.reset();
    engine::Resources::TrimCache();
}

int FruitionRewardController::GetNumberOfCells(engine::Scroller&) {
    return static_cast<int>(m_dataGroups.size());
}

// Rows share the template's height, whatever stage they show.
float FruitionRewardController::GetCellViewSize(engine::Scroller&, int) { return CellSize(); }

engine::CellView* FruitionRewardController::GetCellView(engine::Scroller& list, int dataIndex, int) {
    AchievementCellView* cellTemplate = m_cellTemplate.Get();
    if (!cellTemplate) return nullptr;
    // The scroller hands out its base cell type. A cell of another type gives null here and is not
    // filled.
    auto* row = dynamic_cast<AchievementCellView*>(list.GetCellView(*cellTemplate));
    if (row) row->InitData(GetFruitionDataByID(dataIndex));
    return row;
}

// ---- UIFruitionPopup ----

void UIFruitionPopup::Awake() {
    engine::Object& root = *GetObject();
    contentObj = engine::Handle<engine::Object>(root.FindChild("contentObj"));
    imgBG = engine::Handle<engine::Object>(root.FindChild("contentObj/imgBG"));
    imgHalo = engine::Handle<engine::Object>(root.FindChild("contentObj/imgHalo"));
    imgIcon = root.FindChild<engine::RawImage>("contentObj/imgIcon");
    imgIconMask = root.FindChild<engine::UiImage>("contentObj/imgIcon/imgIconMask");
    effectTransf = engine::Handle<engine::Object>(root.FindChild("contentObj/effectTransf"));
    textName = root.FindChild<engine::Text>("contentObj/textName");
    textRank = root.FindChild<engine::Text>("contentObj/textRank");
    textDescribe = root.FindChild<engine::Text>("contentObj/textDescribe");
    btnShare = engine::Handle<engine::Object>(root.FindChild("contentObj/btnShare"));
    btnClose = engine::Handle<engine::Object>(root.FindChild("contentObj/btnClose"));
    btnLookTo = engine::Handle<engine::Object>(root.FindChild("contentObj/btnLookTo"));
    effectPath = engine::Handle<engine::Object>(root.FindChild("contentObj/effectPath"));
    imgLine = engine::Handle<engine::Object>(root.FindChild("RewardArea/imgLine"));
    if (engine::Object* list = root.FindChild("RewardArea/frController")) {
        // The scroll parts are added when the view comes without them; the check keeps a second
        // set from being added.
        if (!list->GetComponent<ScrollRectNested>()) {
            auto& scroll = list->AddComponent<ScrollRectNested>();
            if (engine::Object* rows = list->FindChild("Container"))
                scroll.SetContent(&engine::GetRectTransform(*rows));
            scroll.SetHorizontal(false);
            scroll.SetVertical(true);
            list->AddComponent<engine::RectMask2D>();
            list->AddComponent<engine::Scroller>().SetScrollDirection(engine::ScrollDirection::Vertical);
        }
        // Comes after the Scroller was added, because the controller looks for it on this object
        // in its Awake.
        frController =
            engine::Handle<FruitionRewardController>(&list->GetOrAddComponent<FruitionRewardController>());
    }
    const engine::Handle<UIFruitionPopup> self(this);
    // The look button is left out here: whether it has a handler depends on the current page,
    // which InitData checks.
    ui_view::OnClick(btnClose.Get(), [self] {
        if (UIFruitionPopup* live = self.Get()) live->OnClose();
    });
    ui_view::OnClick(btnShare.Get(), [self] {
        if (UIFruitionPopup* live = self.Get()) live->OnClickShare();
    });
}

void UIFruitionPopup::OnDisable() {
    // The medal's texture is let go first, so the icon no longer uses it when the cache is
    // trimmed.
    if (engine::RawImage* icon = imgIcon.Get()) icon->SetTexture(std::nullopt);
    engine::Resources::TrimCache();
}

void UIFruitionPopup::SetPopupUI(const PopUpTrigger& fruitionID) {
    FruitionDataManager& model = FruitionDataManager::Instance();
    if (model.fruitionDatas().empty()) {
        engine::Log::Error("成就数据未初始化");
        return;
    }
    const FruitionDataPtr data = model.GetFruitionData(fruitionID.value_or(""));
    if (!data) {
        engine::Log::Error("当前ID不在成就数据中： {}", fruitionID.value_or(""));
        return;
    }
    // Everything stays hidden until InitData has run one frame later, so texts and medal of an
    // earlier fill are not seen.
    SetActive(imgBG, false);
    SetActive(contentObj, false);
    const bool wide = Wide();
    engine::Object* content = contentObj.Get();
    // Two cases go without a reward list: a stage that is not a game one, and a game stage whose
    // afterID is 0 or less. The content then sits lower, at -150 instead of 63.
    if (!data->IsGame() || data->afterID() <= 0) {
        SetActive(imgLine, false);
        if (content) content->GetTransform().SetLocalPosition({0, -150, 0});
    } else {
        // The screen's height over the height a 1080 x 1920 screen of this width has.
        const int width = engine::UiScreen::Width();
        // A 1080 x 2160 screen gives 2160 / 1920 = 1.125. A width of 0 would divide by zero, so 1
        // is used.
        const float l = width > 0 ? static_cast<float>(engine::UiScreen::Height()) /
                                        (static_cast<float>(width * 1920) / 1080.0f)
                                  : 1.0f;
        SetActive(imgLine, true);
        if (engine::Object* line = imgLine.Get())
            if (engine::Text* heading = line->FindChild<engine::Text>("Text").Get())
                heading->SetText(TextOf(kHeadingText));
        if (content) content->GetTransform().SetLocalPosition({0, 63, 0});
        const bool onPage = UIPage::GetCurrentPageType() == EUIPageType::UIAchievement;
        const float extra = onPage ? (wide ? 320.0f : 150.0f) : (wide ? 200.0f : 0.0f);
        const float scale = wide ? 1.2f : 1.0f;
        // On a narrow 1080 x 1920 screen over the achievement page this is 1 * 664 + 150 = 814. On
        // a wide 1536 x 2048 screen elsewhere l is 0.75, which gives 498 + 200 = 698.
        const float height = l * 664.0f + extra;
        if (FruitionRewardController* list = frController.Get()) {
            engine::RectTransform& rect = engine::GetRectTransform(*list->GetObject());
            // Just the height changes; the width stays as the view has it.
            rect.SetSizeDelta({rect.SizeDelta().x, height});
            list->GetObject()->GetTransform().SetLocalScale({scale, scale, 1});
        }
        if (engine::Object* line = imgLine.Get()) {
            // The line stands above the list's top edge. The list is scaled, so its height has to
            // be scaled as well: the two cases above give (35 + 814) * 1 = 849 and (26.25 + 698) *
            // 1.2 = 869.1.
            engine::GetRectTransform(*line).SetAnchoredPosition({0, (l * 35.0f + height) * scale});
            line->GetTransform().SetLocalScale({scale, scale, 1});
        }
        // Filled after the resize, because SetData reloads the rows and jumps within the list's
        // current height.
        if (FruitionRewardController* list = frController.Get()) list->SetData(data);
    }
    if (engine::RawImage* icon = imgIcon.Get()) {
        // Medals of stages that are not game ones are drawn at 0.78 of the size.
        const float medal = data->IsGame() ? 1.0f : 0.78f;
        icon->GetObject()->GetTransform().SetLocalScale({medal, medal, 1});
    }
    m_data = data;
    // Sharing is withheld for a first stage not yet reached. A later stage keeps the button even
    // when unreached, since an earlier one lies behind it.
    SetActive(btnShare, !(data->subID() == 1 && data->currentCompletedNumber() < data->tgNumber()));
    StartTask(InitData(data));
}

// The stage is a by-value parameter, so this task keeps its own reference over the frame's wait.
engine::Task<> UIFruitionPopup::InitData(FruitionDataPtr data) {
    auto oneFrame = engine::NextFrame();
    co_await oneFrame;
    SetActive(imgBG, true);
    SetActive(contentObj, true);
    if (engine::Text* name = textName.Get()) name->SetText(data->name());
    // Hidden at first; for a reached stage the field is handed to SendFruitionData further down.
    SetActive(textRank, false);
    if (engine::Text* describe = textDescribe.Get()) {
        // Other stages than game ones put the player's count and the stage name into their
        // description, and the field is hidden when there is no description to fill.
        if (!data->IsGame()) {
            describe->GetObject()->SetActive(!data->fruitionV0.describe.empty());
            describe->SetText(
                data->DescribeWith({std::to_string(data->currentCompletedNumber()), data->name()}));
        } else {
            describe->SetText(data->DescribeStage());
        }
    }
    if (engine::Object* look = btnLookTo.Get())
        if (engine::Text* label = look->FindChild<engine::Text>("Text").Get())
            label->SetText(TextOf(kLookText));
    SetActive(effectPath, false);
    // The halo and the effect go with a reached target; the medal gets the opposite flag.
    const bool reached = data->currentCompletedNumber() >= data->tgNumber();
    SetActive(imgHalo, reached);
    SetActive(effectTransf, reached);
    if (engine::RawImage* icon = imgIcon.Get())
        AchievementViews::ShowMedal(*icon->GetObject(), *data, !reached, AchievementViews::kPopupWhiteMedal);
    if (data->IsReached()) FruitionManager::SendFruitionData(0, *data, textRank, kRankText);
    const bool onPage = UIPage::GetCurrentPageType() == EUIPageType::UIAchievement;
    SetActive(btnLookTo, !onPage);
    // The share button stands in the middle when the look button is hidden, beside it otherwise.
    if (engine::Object* share = btnShare.Get()) {
        engine::RectTransform& rect = engine::GetRectTransform(*share);
        rect.SetAnchoredPosition({onPage ? 0.0f : kShareBesideLook, rect.AnchoredPosition().y});
    }
    // m_lookBound remembers whether the handler is attached, so a refill on the same kind of page
    // does not add a second one and one tap does not jump twice.
    if (engine::Object* look = btnLookTo.Get(); look && !onPage && !m_lookBound) {
        const engine::Handle<UIFruitionPopup> self(this);
        ui_view::OnClick(look, [self] {
            if (UIFruitionPopup* live = self.Get()) live->OnClickLookTo();
        });
        m_lookBound = true;
    } else if (look && onPage && m_lookBound) {
        // Over the achievement page the hidden button loses its handler again, and the flag allows
        // a later fill to bind it.
        if (auto* button = look->GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
        m_lookBound = false;
    }
    // The ring belongs to stages that are not game ones; a game stage also clears the sprite, so a
    // ring from an earlier fill does not remain.
    if (engine::UiImage* ring = imgIconMask.Get()) {
        if (!data->IsGame()) {
            FruitionManager* manager = FruitionManager::Instance();
            ring->SetSprite(manager ? manager->GetSpriteGoldRing()
                                    : engine::LoadUiSprite("UI/Fruition/iconMaskGold"));
            ring->GetObject()->SetActive(true);
        } else {
            ring->SetSprite(nullptr);
            ring->GetObject()->SetActive(false);
        }
    }
    AchievementLibrary::Get().ClosePictureSelection();
}

void UIFruitionPopup::OnClickShare() {
    if (m_data) FruitionShareCard::Share(m_data);
}

void UIFruitionPopup::OnClickLookTo() {
    if (!m_data) return;
    JumpCallback();
    AchievementLibrary& library = AchievementLibrary::Get();
    library.CheckCurType(false);
    const bool theme = !m_data->IsGame();
    // The stage to look for and its kind are recorded before OnFruitionClicked opens that side of
    // the achievements.
    if (FruitionManager* manager = FruitionManager::Instance()) {
        if (theme)
            manager->SetCurLookedToThemeFruitionID(m_data->idText());
        else
            manager->SetCurLookedToGameFruitionID(m_data->idText());
        manager->SetIsJumpToThemeFruition(theme);
    }
    // 1 selects the theme side and 0 the game side, matching the flag set on the manager.
    library.OnFruitionClicked(theme ? 1 : 0);
    library.CloseThemePage();
}

void UIFruitionPopup::OnClose() {
    // Set by FlyToTab, so taps during the flight start neither a second flight nor an early close.
    if (m_closing) return;
    // A popup the player opened by tapping closes at once, as does one without a stage; the others
    // fly to the tab.
    if (!m_data || m_data->popupType == FruitionPopupType::Clicked) {
        CloseCallback();
        return;
    }
    FlyToTab();
}

void UIFruitionPopup::FlyToTab() {
    engine::Object* target = AchievementLibrary::Get().FruitionButton();
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    // Without the tab bar (or tweens) there is nothing to fly to: the popup closes as a tapped one.
    if (!target || !target->ActiveInHierarchy() || !tweens) {
        CloseCallback();
        return;
    }
    // From here the popup closes by way of the animation, and OnClose ignores further taps.
    m_closing = true;
    // The parts around the medal go off, leaving the medal and the flight effect to travel.
    SetActive(imgBG, false);
    SetActive(btnClose, false);
    SetActive(textName, false);
    SetActive(textRank, false);
    SetActive(btnShare, false);
    SetActive(btnLookTo, false);
    SetActive(textDescribe, false);
    SetActive(imgLine, false);
    if (FruitionRewardController* list = frController.Get()) list->GetObject()->SetActive(false);
    // The scrim turns transparent instead of inactive: it sits on the popup's own object, which
    // has to stay active for the tasks that follow.
    if (auto* scrim = GetObject()->GetComponent<engine::UiImage>()) scrim->SetColor({0, 0, 0, 0});
    SetActive(effectPath, true);
    // Puts the tab back to its normal size, in case an earlier pulse left it enlarged.
    target->GetTransform().SetLocalScale({1, 1, 1});
    engine::Object* content = contentObj.Get();
    if (!content) {
        CloseCallback();
        return;
    }
    engine::Transform& transform = content->GetTransform();
    const engine::Handle<UIFruitionPopup> self(this);
    const engine::Handle<engine::Object> tab(target);
    // Move and shrink run side by side for popupAnimTime; the tab's pulse starts when the move
    // ends. The callback holds handles because either object may be gone by then.
    engine::DoMove(transform, target->GetTransform().Position(), popupAnimTime).OnComplete([self, tab] {
        if (UIFruitionPopup* live = self.Get()) live->StartTask(live->MyWorkTabAnim(tab));
    });
    engine::DoScale(transform, 0.0f, popupAnimTime);
}

// Takes one second in all: half a second up to 1.5, the red dot refreshed at the peak, half a
// second back to 1, then the popup closes.
engine::Task<> UIFruitionPopup::MyWorkTabAnim(engine::Handle<engine::Object> tabButton) {
    if (engine::Object* tab = tabButton.Get()) engine::DoScale(tab->GetTransform(), 1.5f, 0.5f);
    auto grow = engine::WaitSeconds(0.5f);
    co_await grow;
    AchievementLibrary::Get().RefreshFruitionRedDot();
    // The tab is looked up again after each wait, since it can disappear while the task sleeps.
    if (engine::Object* tab = tabButton.Get()) engine::DoScale(tab->GetTransform(), 1.0f, 0.5f);
    auto shrink = engine::WaitSeconds(0.5f);
    co_await shrink;
    // Sets the exact size, so the tab does not depend on the tween having made its last step.
    if (engine::Object* tab = tabButton.Get()) tab->GetTransform().SetLocalScale({1, 1, 1});
    CloseCallback();
}

// ---- UIFruitionReward ----

void UIFruitionReward::Awake(engine::Object& view) {
    UIPage::Awake(view);
    content = engine::Handle<engine::Object>(view.FindChild("Content"));
    smallTf = engine::Handle<engine::Object>(view.FindChild("Content/SmallTf"));
    largeTf = engine::Handle<engine::Object>(view.FindChild("Content/LargeTf"));
    imgPicSmall = engine::Handle<engine::Object>(view.FindChild("Content/SmallTf/Small"));
    imgPicLarge = engine::Handle<engine::Object>(view.FindChild("Content/LargeTf/Large"));
    // A tap beside the content closes the page just as the close button does.
    ui_view::OnClick(view.FindChild("Mask"), [this] { OnClose(); });
    ui_view::OnClick(view.FindChild("Content/BtnClose"), [this] { OnClose(); });
    ui_view::OnClick(view.FindChild("Content/SmallTf/BtnGo"), [this] { OnClickButtonLookTo(); });
    ui_view::OnClick(view.FindChild("Content/LargeTf/BtnGo"), [this] { OnClickButtonLookTo(); });
    // The claim button is bound in the small form alone; Refresh keeps it hidden in the large one.
    ui_view::OnClick(view.FindChild("Content/SmallTf/btnReward"), [this] { OnBtnRewardClicked(); });
}

void UIFruitionReward::Refresh() {
    UIPage::Refresh();
    engine::Object* view = viewObject.Get();
    if (!view) return;
    // Later siblings are drawn over earlier ones, so the page comes to the front.
    view->GetTransform().SetAsLastSibling();
    // The pointer form of any_cast returns null for page data of another type instead of throwing.
    const auto* pageData = std::any_cast<FruitionDataPtr>(&data());
    m_fruitData = pageData ? *pageData : nullptr;
    m_card = m_fruitData ? GameDataManager::Instance().GetCardVO(m_fruitData->fruitionV0.rewardVar) : nullptr;
    // A square picture uses the small form, and so does a reward that has no picture in the
    // catalogue.
    m_isSmall = !m_card || m_card->cardShape() == CardShape::Square;
    engine::Object* form = (m_isSmall ? smallTf : largeTf).Get();
    SetActive(smallTf, m_isSmall);
    SetActive(largeTf, !m_isSmall);
    if (!form) return;
    engine::Object* goButton = form->FindChild("BtnGo");
    engine::Object* reward = form->FindChild("btnReward");
    engine::Text* name = form->FindChild<engine::Text>("textAcheName").Get();
    engine::Text* describe = form->FindChild<engine::Text>("textDescribe").Get();
    // Off by default; the obtain branch below is the one place that turns it on.
    if (goButton) goButton->SetActive(false);
    // GetTexture and InitEffectLayers work on this picture, so it has to be set before the picture
    // is shown.
    curImage = m_isSmall ? imgPicSmall : imgPicLarge;
    if (engine::Object* picture = curImage.Get()) {
        // A catalogue picture comes first, then the manager's own texture, and the placeholder
        // when there is no manager.
        if (m_card)
            AchievementViews::ShowRewardPicture(*picture, m_card->id, [this] { GetTexture(); });
        else if (FruitionManager* manager = FruitionManager::Instance())
            picture->GetComponent<engine::RawImage>()->SetTexture(manager->GetTextureBitmap());
        else
            AchievementViews::ShowTexture(*picture, TextureAssetHelper::kPlaceholderPath);
    }
    if (name && m_fruitData) name->SetText(m_fruitData->name());
    if (describe && m_fruitData) describe->SetText(m_fruitData->DescribeTarget());
    const GameFruitionRewardPopupType popupForm = CurrentForm();
    const bool hasStage = m_fruitData != nullptr;
    // Generic because the texts are null when the form lacks them; the null test sits here once.
    auto show = [](auto* part, bool visible) {
        if (part) part->GetObject()->SetActive(visible);
    };
    if (popupForm == GameFruitionRewardPopupType::obtain) {
        if (goButton) goButton->SetActive(true);
        show(name, false);
        show(describe, false);
    } else if (popupForm == GameFruitionRewardPopupType::Look) {
        if (reward) reward->SetActive(false);
        show(name, hasStage);
        show(describe, hasStage);
    } else {
        // The preview form follows the stage: the target's description shows until it is reached,
        // the claim button from then until the reward was taken.
        const bool reached = hasStage && m_fruitData->IsReached();
        show(name, hasStage);
        show(describe, hasStage && !reached);
        if (reward) {
            reward->SetActive(reached && !m_fruitData->isGetReward());
            if (engine::Text* label = reward->FindChild<engine::Text>("Text").Get())
                label->SetText(TextOf(kRewardText));
        }
    }
    // Comes after the form's branch, which may just have switched the button on.
    if (!m_isSmall && reward) reward->SetActive(false);
    if (engine::Object* area = content.Get()) {
        engine::Transform& transform = area->GetTransform();
        transform.SetLocalScale({0, 0, 0});
        const std::string effects = m_card ? m_card->effects : std::string();
        // The effect layers wait until the content has reached full size. The effects text is
        // copied into the callback, so a later change of m_card does not alter it.
        engine::DoScale(transform, 1.0f, 0.3f).SetEase(engine::Ease::OutBack).OnComplete([this, effects] {
            InitEffectLayers(effects);
        });
    }
    if (engine::Object* picture = imgPicSmall.Get()) {
        // About 0.856, applied to the small picture whichever form is showing.
        const float scale = 873.0f / 1020.0f;
        picture->GetTransform().SetLocalScale({scale, scale, 1});
    }
}

void UIFruitionReward::InitEffectLayers(const std::string& eff) {
    if (engine::Object* picture = curImage.Get()) AchievementViews::AddEffectLayers(*picture, eff);
}

void UIFruitionReward::GetTexture() {
    engine::Object* picture = curImage.Get();
    if (!picture || !m_card) return;
    m_thumbnail.Stop();
    // The load runs as a task of UIRoot, not of this page, so hiding the page does not end it;
    // OnClose has to stop it through m_thumbnail.
    m_thumbnail = UIRoot::Instance().StartTask(AchievementViews::LoadRewardThumbnail(*picture, m_card->id));
}

void UIFruitionReward::OnClose() {
    m_thumbnail.Stop();
    // Goes through both pictures and not curImage alone, so spawn tasks left from a showing in the
    // other form end too.
    for (const engine::Handle<engine::Object>& picture : {imgPicSmall, imgPicLarge})
        if (engine::Object* live = picture.Get())
            if (auto* fx = live->GetComponent<FXLayer>()) fx->StopSpawnTasks();
    Hide();
}

void UIFruitionReward::Hide() {
    UIPage::Hide();
    // Both pictures give up their textures, so a hidden page does not hold them.
    for (const engine::Handle<engine::Object>& picture : {imgPicSmall, imgPicLarge})
        if (engine::Object* live = picture.Get())
            if (auto* image = live->GetComponent<engine::RawImage>()) image->SetTexture(std::nullopt);
}

void UIFruitionReward::OnClickButtonLookTo() {
    // The page goes away before the library is sent to the main menu.
    Hide();
    AchievementLibrary::Get().OnClickMainMenu();
}

void UIFruitionReward::OnBtnRewardClicked() {
    // Copies are taken before OnClose, so the claim and the painting below do not depend on what
    // closing does to the members.
    const FruitionDataPtr stage = m_fruitData;
    const CardPtr card = m_card;
    OnClose();
    // The claim is the stage's on whatever page the reward page was opened from; the picture then
    // opens for painting.
    if (!stage) return;
    if (FruitionManager* manager = FruitionManager::Instance())
        (void)manager->GrantReward(stage, FruitionManager::Delivery::Quiet);
    // A reward without a catalogue picture, such as tokens, ends with the claim.
    if (card) VantrelManager::ShowPaint(*card);
}
