/*
 * Shows an achievement group as a cell with two slots, one visible and one spare, and slides it
 * from one stage to the next. The cell picks the stage and the slot draws its medal, progress,
 * dots and reward. A claim runs from a tap in the slot through FruitionManager, which grants it,
 * and back to the slot, which plays the reward's animation and then calls rewardHandle. Through
 * that callback the cell fills the spare with the next stage and starts the slide. Filling a slot
 * resets its effects, so a wave has to be started after the fill. Callbacks of tweens and clicks
 * hold handles, because they can outlast the objects they act on.
 */
#include "rewards/GameFruitionCell.h"

#include "rewards/AchievementViews.h"
#include "rewards/FruitionDataManager.h"
#include "rewards/FruitionManager.h"
#include "rewards/UIFruitionPopup.h"
#include "rewards/UIFruitionRewardPopup.h"

#include "services/ads/AdManager.h"

#include "imaging/textures/TextureAssetHelper.h"

#include "data/GameDataManager.h"

#include "ui/PopUpManager.h"
#include "ui/UIPage.h"
#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/CardVO.h"
#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace {

using AchievementViews::SetShown;
using AchievementViews::SetSprite;

constexpr int kClaimText = 213;
// Despite its name this is a warm yellow and marks the dots of stages already reached;
// kDotColorLight is a violet for the stages still ahead.
constexpr engine::Color kDotColorGray{255 / 255.0f, 216 / 255.0f, 97 / 255.0f, 1.0f};
constexpr engine::Color kDotColorLight{133 / 255.0f, 126 / 255.0f, 220 / 255.0f, 1.0f};
constexpr float kFlightSeconds = 0.5f;
constexpr float kFlightRise = 150.0f;
constexpr float kWaveSeconds = 1.0f;
constexpr float kWaveAlpha = 0.3f;

template <typename T>
engine::Handle<T> Part(engine::Object& root, std::string_view path) {
    return root.FindChild<T>(path);
}

engine::Handle<engine::Object> ObjectAt(engine::Object& root, std::string_view path) {
    return engine::Handle<engine::Object>(root.FindChild(path));
}

// Decides both the claim button and the red dot of a slot, so the two agree after each fill.
bool Claimable(const FruitionData& stage) {
    return !stage.isGetReward() && stage.IsReached() && stage.rewardType() != FruitionRewardType::None;
}

// A reached stage whose next stage is not, or the group's last stage: where a group that the reward
// migration left waiting stands.
bool IsFirstCanReward(const FruitionData& stage, const std::vector<FruitionDataPtr>& group) {
    // subID counts from 1 while the list counts from 0, so a stage's own subID is the index of the
    // stage after it: subID 2 in a group of three gives index 2, the third stage. The last stage
    // has no such index and answers true whether reached or not, so a search that gets there ends
    // there.
    const auto next = static_cast<std::size_t>(stage.subID());
    if (next >= group.size()) return true;
    return stage.IsReached() && !group[next]->IsReached();
}

// From list position `from`, past the stages whose count has run beyond their target (their queued
// automatic popups go with them): the first other stage, or null.
FruitionDataPtr FirstNotPassed(const std::vector<FruitionDataPtr>& group, int from) {
    PopUpManager* popups = PopUpManager::Instance();
    // Callers pass subID - 1, the stage's own list position; a subID of 0 would give -1, which the
    // max lifts to the start of the list.
    for (auto i = static_cast<std::size_t>(std::max(from, 0)); i < group.size(); ++i) {
        // A stage exactly at its target stops the search, as its completion is still to be shown.
        // With progress 1.5, 1.0 and 0.4 the second stage is returned, and only the first one
        // loses its queued popup.
        if (group[i]->progress() <= 1.0f) return group[i];
        if (popups) popups->DeleteData(PopUpType::Achievement, group[i]->idText());
    }
    return nullptr;
}

bool HoldsGroup(const std::vector<int>& ids, int group) { return std::ranges::find(ids, group) != ids.end(); }

}  // namespace

void OpenClickedFruitionPopup(const FruitionDataPtr& data) {
    if (!data) return;
    // The type is written into the shared stage data, and before the push, because the push
    // carries just the id and the type has to be in place by the time the popup reads the stage.
    data->popupType = FruitionPopupType::Clicked;
    if (PopUpManager* popups = PopUpManager::Instance())
        popups->PushPopUpData(PopUpType::AchievementPage, data->idText());
}

// ---- GameFruitionCellData ----

void GameFruitionCellData::Awake() {
    engine::Object& root = *GetObject();
    textName = Part<engine::Text>(root, "textName");
    textDescribe = Part<engine::Text>(root, "textDescribe");
    textProgress = Part<engine::Text>(root, "textProgress");
    sliderProgress = ObjectAt(root, "sliderProgress");
    imgIconBg = Part<engine::UiImage>(root, "imgIconBg");
    imgIcon = Part<engine::RawImage>(root, "imgIconBg/imgIcon");
    btnShare = Part<engine::Button>(root, "btnShare");
    imgRewardBg = Part<engine::UiImage>(root, "Reward/imgRewardBg");
    rawImageRewardPicIcon = Part<engine::RawImage>(root, "Reward/imgRewardBg/rawImageRewardPicIcon");
    rewardNumText = Part<engine::Text>(root, "Reward/imgRewardBg/rewardNumText");
    imgRewardTips = Part<engine::UiImage>(root, "Reward/imgRewardTips");
    btnRewardPic = Part<engine::Button>(root, "Reward/btnRewardPic");
    imgGotReward = Part<engine::UiImage>(root, "Reward/imgGotReward");
    objReddot = ObjectAt(root, "Reward/objReddot");
    objBtnReward = ObjectAt(root, "objBtnReward");
    effectsWave = ObjectAt(root, "effectsWave");
    effectsGold = ObjectAt(root, "imgIconBg/effectsGold");
    dotsParent = ObjectAt(root, "dotsParent");
    // Dots are kept in child order, so index 0 belongs to stage 1. A child without an image still
    // takes its place in the list, which keeps the later dots matched to their stages.
    imgsDot.clear();
    if (engine::Object* dots = dotsParent.Get())
        for (engine::Transform* dot : dots->GetTransform().Children())
            imgsDot.emplace_back(dot->GetObject().GetComponent<engine::UiImage>());
    const engine::Handle<GameFruitionCellData> self(this);
    // Wraps a method as a click callback that looks the slot up again at each tap, so a tap
    // arriving after the slot is gone does nothing.
    auto bound = [self](void (GameFruitionCellData::*method)()) {
        return [self, method] {
            if (GameFruitionCellData* live = self.Get()) (live->*method)();
        };
    };
    ui_view::OnClick(objBtnReward.Get(), bound(&GameFruitionCellData::OnGetRewardClick));
    ui_view::OnClick(btnRewardPic.Get() ? btnRewardPic.Get()->GetObject() : nullptr,
                     bound(&GameFruitionCellData::OnClickRewardPic));
    // The hint icon is the reward's tap area when the reward is hints.
    ui_view::OnClick(root.FindChild("Reward/imgRewardTips"), bound(&GameFruitionCellData::OnClickRewardPic));
    ui_view::OnClick(&root, bound(&GameFruitionCellData::OnClickCell));
}

// Stops the thumbnail task and the failure subscription first, so that neither puts a picture back
// after the textures and sprites are let go. The slot is blank afterwards and needs a new InitData
// before it is shown again.
void GameFruitionCellData::OnDisable() {
    curCour.Stop();
    if (TextureAssetHelper* helper = tah.Get()) helper->EventHandleFailedFromTextureAsset.Unsubscribe(this);
    if (engine::RawImage* icon = imgIcon.Get()) icon->SetTexture(std::nullopt);
    for (const auto& image : {imgIconBg, imgGotReward, imgRewardBg}) SetSprite(image, nullptr);
}

bool GameFruitionCellData::Wide() const {
    const UIRoot* root = UIRoot::Existing();
    return root && root->WideScreen();
}

// Clears what the previous stage left in a reused slot: the branches of InitData only switch on
// what their own stage needs. It reads thisData for the claim button, so thisData has to be set
// before the call.
void GameFruitionCellData::Init() {
    SetShown(effectsGold, false);
    CloseEffect();
    SetShown(imgGotReward, false);
    SetShown(imgRewardTips, false);
    SetShown(btnRewardPic, false);
    SetShown(rawImageRewardPicIcon, false);
    SetShown(dotsParent, false);
    SetShown(imgRewardBg, false);
    // Refreshes the video setting before the test below, which decides whether the button carries
    // the video icon.
    CommonUtil::InitIsRewardAchievementAds();
    if (engine::Object* button = objBtnReward.Get()) {
        imgAdsIcon = Part<engine::UiImage>(*button, "adsIcon");
        SetShown(imgAdsIcon, ConstantUtils::isRewardAchievementAds == 1);
        ui_view::SetText(*button, "Text", TextTable::Get().GetStringById(kClaimText));
    }
    SetShown(objBtnReward, thisData && Claimable(*thisData));
}

void GameFruitionCellData::InitData(const FruitionDataPtr& data, int thuCount) {
    if (!data) return;
    thisData = data;
    Init();
    const FruitionData& stage = *data;
    SetShown(objReddot, Claimable(stage));
    if (engine::Button* share = btnShare.Get()) share->SetInteractable(true);
    if (engine::Text* name = textName.Get()) name->SetText(stage.name());
    // The count is capped at the target, so 12 of 10 reads "10/10".
    if (engine::Text* count = textProgress.Get())
        count->SetText(std::to_string(std::min(stage.currentCompletedNumber(), stage.tgNumber())) + "/" +
                       std::to_string(stage.tgNumber()));
    if (engine::Object* bar = sliderProgress.Get())
        if (engine::Object* fill = bar->FindChild("Fill")) {
            // The fill's right anchor is the reached fraction of the bar: 4 of 10 puts it at 0.4.
            // Counts beyond the target stay at 1, and at 0 the fill is hidden altogether.
            const float reached = std::clamp(stage.progress(), 0.0f, 1.0f);
            fill->SetActive(reached > 0.0f);
            engine::GetRectTransform(*fill).SetAnchorMax({reached, 1.0f});
        }
    UpdateDotState();

    FruitionManager* manager = FruitionManager::Instance();
    const bool reached = stage.IsReached();
    auto frame = [&] {
        SetShown(imgRewardBg, true);
        if (manager)
            SetSprite(imgRewardBg,
                      reached ? manager->GetRewardBgcompleted() : manager->GetRewardBgUncompleted());
    };
    const FruitionRewardType kind = stage.rewardType();
    // A claimed stage shows the full stamp and nothing of the reward itself. A stage with no
    // reward matches none of the branches and keeps the reward area as Init left it, hidden.
    if (stage.isGetReward()) {
        if (manager) SetSprite(imgGotReward, manager->GetRewardSprite());
        SetShown(imgGotReward, true);
        if (engine::UiImage* stamp = imgGotReward.Get()) stamp->SetFillAmount(1.0f);
    } else if (kind == FruitionRewardType::Tip || kind == FruitionRewardType::TokenMoney) {
        // Tokens show as hints do, with the token icon.
        frame();
        RewardSquare();
        if (engine::Text* number = rewardNumText.Get()) number->SetText("x" + stage.fruitionV0.rewardVar);
        SetSprite(imgRewardTips,
                  engine::ResolveUiSprite(kind == FruitionRewardType::Tip ? "UI/Common/icon_tips"
                                                                          : "UI/Common/icon_token"));
        SetShown(imgRewardTips, true);
    } else if (kind == FruitionRewardType::Picture) {
        frame();
        if (engine::Text* number = rewardNumText.Get()) number->SetText({});
        const std::string& cardId = stage.fruitionV0.rewardVar;
        SetShown(rawImageRewardPicIcon, true);
        // The card decides the layout, rectangle or square, and only a known card makes the
        // picture button available. For an unknown id the button stays hidden from Init and a
        // blank picture takes the thumbnail's place.
        if (const CardPtr card = GameDataManager::Instance().GetCardVO(cardId)) {
            if (card->cardShape() == CardShape::Rectangle)
                RewardRectangle();
            else
                RewardSquare();
            SetShown(btnRewardPic, true);
            if (engine::RawImage* picture = rawImageRewardPicIcon.Get()) {
                auto& helper = picture->GetObject()->GetOrAddComponent<TextureAssetHelper>();
                // The slot may have subscribed during an earlier fill. Dropping that subscription
                // first keeps one failure from starting the fallback twice.
                if (TextureAssetHelper* previous = tah.Get())
                    previous->EventHandleFailedFromTextureAsset.Unsubscribe(this);
                tah = engine::Handle<TextureAssetHelper>(&helper);
                // Subscribed before the helper is given its texture id, so a failure reported
                // during that call is also caught. GetTexture is the fallback that then fetches
                // the coloured thumbnail.
                helper.EventHandleFailedFromTextureAsset.Subscribe(
                    this, [self = engine::Handle<GameFruitionCellData>(this)](
                              const std::string& id, engine::RawImage* image, bool nativeSize) {
                        if (GameFruitionCellData* live = self.Get()) live->GetTexture(id, image, nativeSize);
                    });
                helper.InitData(cardId + std::string(FruitionManager::kRewardTextureSuffix), picture, false);
            }
        } else {
            engine::Log::Error("奖励图ID录入错误，Card中无法找到这张图:  {}", cardId);
            RewardSquare();
            if (engine::RawImage* picture = rawImageRewardPicIcon.Get(); picture && manager)
                picture->SetTexture(manager->GetBlankIcon());
        }
    }

    if (engine::Text* describe = textDescribe.Get()) describe->SetText(stage.DescribeStage());

    // Only the unreached first stage of a group of several stages wears the white medal.
    if (thuCount >= stage.subID() && !reached) {
        // thuCount is 1 for a group of several stages and 0 for a single one, so only subID 1 of a
        // longer group passes the test. An unreached stage 2 of 3 (1 >= 2 is false) takes the
        // other branch and shows its medal.
        if (manager) SetSprite(imgIconBg, manager->GetGameStarWhite());
        if (engine::RawImage* icon = imgIcon.Get(); icon && manager)
            icon->SetTexture(manager->GetWhiteIcon());
    } else {
        if (engine::RawImage* icon = imgIcon.Get())
            AchievementViews::ShowMedal(*icon->GetObject(), stage, false);
        if (manager) SetSprite(imgIconBg, manager->GetGameStarFinished());
        // A negative afterID marks the last stage of the group, the only one with the gold effect.
        SetShown(effectsGold, stage.afterID() < 0);
        FruitionManager::DeletePopup(stage);
    }
}

void GameFruitionCellData::RewardLayout(engine::Vector2 frame, engine::Vector2 picture, float buttonY) {
    if (engine::UiImage* bg = imgRewardBg.Get()) bg->GetRectTransform().SetSizeDelta(frame);
    if (engine::RawImage* thumbnail = rawImageRewardPicIcon.Get())
        thumbnail->GetRectTransform().SetSizeDelta(picture);
    if (!thisData || thisData->progress() != 1.0f) return;
    // Under the reward: the reward area's x in the slot, on either layout.
    engine::Object* area = GetObject()->FindChild("Reward");
    engine::Object* button = objBtnReward.Get();
    if (!area || !button) return;
    // The reward area and the button are both direct children of the slot, so their local
    // positions share one origin and can be combined. An area at y 20 with a buttonY of -90 puts
    // the button at -70.
    objPos = area->GetTransform().LocalPosition().x;
    const float areaY = area->GetTransform().LocalPosition().y;
    button->GetTransform().SetLocalPosition({objPos, areaY + buttonY, 0.0f});
}

// Shows one dot per stage of the group, and no dots at all for a group of a single stage. Dots
// beyond the group's size are switched off, so a slot can move from a long group to a short one.
void GameFruitionCellData::UpdateDotState() {
    if (!thisData) return;
    const int size = static_cast<int>(FruitionDataManager::Instance().GroupOf(thisData->groupID()).size());
    if (size < 2) {
        SetShown(dotsParent, false);
        return;
    }
    SetShown(dotsParent, true);
    const int shown = thisData->subID() - 1;
    for (int i = 0; i < static_cast<int>(imgsDot.size()); ++i) {
        engine::UiImage* dot = imgsDot[static_cast<std::size_t>(i)].Get();
        if (!dot) continue;
        dot->GetObject()->SetActive(i < size);
        if (i >= size) continue;
        // Stages before the shown one count as reached; the shown one is asked. For stage 2 of 3,
        // unreached, the first dot is yellow and the other two violet; once it is reached the
        // second turns yellow too.
        const bool gray = i < shown || (i == shown && thisData->IsReached());
        dot->SetColor(gray ? kDotColorGray : kDotColorLight);
    }
}

void GameFruitionCellData::OnGetRewardClick() {
    if (!thisData || thisData->isGetReward()) return;
    // The setting is read again at the tap, as it may have changed since the slot was filled.
    CommonUtil::InitIsRewardAchievementAds();
    if (ConstantUtils::isRewardAchievementAds == 1) {
        FruitionManager* manager = FruitionManager::Instance();
        if (!manager) {
            engine::Log::Error("achievement {}: no achievement services to claim with", thisData->idText());
            return;
        }
        (void)manager->RequestClaim(thisData, engine::Handle<GameFruitionCellData>(this));
        return;
    }
    // Without a video the claim runs at once, under the scene number that GetReward accepts.
    GetReward(static_cast<int>(AdsScene::Reward_Achievement));
}

// A tap on the reward of a reached stage works as the claim button does, and has no effect once
// the reward is claimed. For an unreached stage it opens a preview: the picture page for a
// picture, the tip page for other rewards.
void GameFruitionCellData::OnClickRewardPic() {
    if (!thisData) return;
    if (thisData->IsReached()) {
        OnGetRewardClick();
        return;
    }
    // Set before the page is shown, since this is what tells the reward page which form to open
    // in.
    if (FruitionManager* manager = FruitionManager::Instance())
        manager->rewardPopupType = GameFruitionRewardPopupType::preview;
    if (thisData->rewardType() == FruitionRewardType::Picture)
        UIPage::ShowPage<UIFruitionReward>(UIPage::PageData(thisData));
    else
        UIPage::ShowPage<UIFruitionRewardTip>(UIPage::PageData(thisData));
}

void GameFruitionCellData::OnClickCell() {
    if (!thisData) return;
    // An unreached stage shows the stage before it; the first stage shows itself.
    FruitionDataPtr shown = thisData;
    // With 1-based subIDs the stage before sits at index subID - 2: unreached stage 3 opens
    // group[1], which is stage 2. Stages 1 and 2 both open the front of the list.
    const std::vector<FruitionDataPtr>& group = FruitionDataManager::Instance().GroupOf(thisData->groupID());
    if (!thisData->IsReached() && !group.empty())
        shown =
            thisData->subID() >= 3 ? group[static_cast<std::size_t>(thisData->subID() - 2)] : group.front();
    OpenClickedFruitionPopup(shown);
}

// Carries out the claim and then plays it; other scenes are ignored. The grant is asked for with
// Redraw::ByCell, because a redraw of the page's lists would refill this slot in the middle of its
// animation. When the grant is refused nothing is played.
void GameFruitionCellData::GetReward(int scene) {
    if (scene != static_cast<int>(AdsScene::Reward_Achievement) || !thisData) return;
    CancelRotdot();
    SetShown(objBtnReward, false);
    FruitionManager* manager = FruitionManager::Instance();
    if (!manager) {
        engine::Log::Error("achievement {}: no achievement services to claim with", thisData->idText());
        return;
    }
    // The services grant and record it (the earlier stages of a waiting group too); the slot plays it.
    if (!manager->GrantReward(thisData, FruitionManager::Delivery::Announced,
                              FruitionManager::Redraw::ByCell))
        return;
    switch (thisData->rewardType()) {
        case FruitionRewardType::Tip:
        case FruitionRewardType::TokenMoney:
            FlyHintIcon();
            break;
        case FruitionRewardType::Picture:
            // The picture is taken away at once and the stamp follows in its place; the manager
            // delivers the picture itself separately.
            SetShown(rawImageRewardPicIcon, false);
            SetShown(imgRewardBg, false);
            SetSprite(imgRewardBg, nullptr);
            if (engine::RawImage* picture = rawImageRewardPicIcon.Get()) picture->SetTexture(std::nullopt);
            ShowGotReward();
            break;
        case FruitionRewardType::None:
            break;
    }
}

// The reward icon rises, grows and fades for half a second, and the stamp follows when it lands.
// Without an icon or a tween manager the stamp comes immediately, so the cell still gets its
// callback.
void GameFruitionCellData::FlyHintIcon() {
    SetShown(imgRewardBg, false);
    SetSprite(imgRewardBg, nullptr);
    engine::UiImage* icon = imgRewardTips.Get();
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    if (!icon || !tweens) {
        ShowGotReward();
        return;
    }
    // A flight still running from an earlier claim stops where it is.
    engine::Object& flying = *icon->GetObject();
    tweens->KillTweensOf(&flying);
    // The fades run on the single graphics and not on the object, so stopping the object's tweens
    // above does not stop them; each graphic is stopped and faded on its own.
    for (engine::Graphic* image : flying.GetComponentsInChildren<engine::Graphic>()) {
        tweens->KillTweensOf(image);
        engine::DoFade(*image, 0.0f, kFlightSeconds);
    }
    engine::Transform& transform = flying.GetTransform();
    // Kept for the landing, which puts the icon back here. From y 10 the icon rises to 160.
    const engine::Vector3 start = transform.LocalPosition();
    engine::DoScale(transform, 1.5f, kFlightSeconds);
    engine::DoLocalMoveY(transform, start.y + kFlightRise, kFlightSeconds)
        .OnComplete([self = engine::Handle<GameFruitionCellData>(this), start] {
            GameFruitionCellData* live = self.Get();
            if (!live) return;
            if (engine::UiImage* landed = live->imgRewardTips.Get()) {
                engine::Object& object = *landed->GetObject();
                // Hidden before its place, size and opacity are restored, so the player does not
                // see it jump back. The next stage that uses this slot then finds the icon ready.
                object.SetActive(false);
                object.GetTransform().SetLocalPosition(start);
                object.GetTransform().SetLocalScale({1, 1, 1});
                for (engine::Graphic* image : object.GetComponentsInChildren<engine::Graphic>())
                    engine::DoFade(*image, 1.0f, 0.01f);
            }
            SetShown(live->imgRewardBg, false);
            SetSprite(live->imgRewardBg, nullptr);
            live->ShowGotReward();
        });
}

// Fills the stamp from empty to full in half a second, then calls rewardHandle, which is how the
// cell learns that it may slide on. With no stamp image the callback runs at once, so the group
// still advances.
void GameFruitionCellData::ShowGotReward() {
    engine::UiImage* stamp = imgGotReward.Get();
    if (FruitionManager* manager = FruitionManager::Instance())
        SetSprite(imgGotReward, manager->GetRewardSprite());
    auto done = [self = engine::Handle<GameFruitionCellData>(this)] {
        GameFruitionCellData* live = self.Get();
        // thisData is read when the stamp is done, not when it starts, so the callback gets the
        // stage the slot holds at that moment.
        if (live && live->rewardHandle) live->rewardHandle(live->thisData);
    };
    if (!stamp) {
        done();
        return;
    }
    stamp->GetObject()->SetActive(true);
    stamp->SetFillAmount(0.0f);
    engine::DoFillAmount(*stamp, 1.0f, 0.5f).OnComplete(done);
}

void GameFruitionCellData::CancelRotdot() { SetShown(objReddot, false); }
// The wave is a glow over the slot that fades out once.
void GameFruitionCellData::PlayEffect() {
    engine::Object* wave = effectsWave.Get();
    if (!wave) return;
    wave->SetActive(true);
    auto* glow = wave->GetComponent<engine::Graphic>();
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    if (!glow || !tweens) return;
    // A second call restarts the wave: the old fade is stopped before the opacity goes back up, or
    // it would keep pulling it down.
    tweens->KillTweensOf(glow);
    glow->SetAlpha(kWaveAlpha);
    // The glow holds at 0.3 for one second, the delay, and then fades for another, so the wave is
    // gone after two seconds.
    engine::DoFade(*glow, 0.0f, kWaveSeconds).SetDelay(kWaveSeconds).OnComplete([self = effectsWave] {
        if (engine::Object* live = self.Get()) live->SetActive(false);
    });
}

// Runs in each fill through Init. It stops a fade still waiting in its delay as well, so none goes
// on behind a hidden wave.
void GameFruitionCellData::CloseEffect() {
    engine::Object* wave = effectsWave.Get();
    if (!wave) return;
    if (auto* glow = wave->GetComponent<engine::Graphic>())
        if (engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull()) tweens->KillTweensOf(glow);
    wave->SetActive(false);
}

// The fallback when the texture helper fails. The id it reports is not used; the stage's own
// reward id is requested instead. The earlier task is stopped first, so a slow load for a previous
// stage cannot overwrite the new picture.
void GameFruitionCellData::GetTexture(const std::string&, engine::RawImage* image, bool isSetNativeSize) {
    if (!thisData || !image) return;
    SetShown(rawImageRewardPicIcon, true);
    curCour.Stop();
    curCour = StartTask(FruitionManager::RequestTexture(
        thisData->fruitionV0.rewardVar, engine::Handle<engine::RawImage>(image), isSetNativeSize));
}

// ---- GameFruitionCellNew ----

void GameFruitionCellNew::Awake() {
    engine::Object& root = *GetObject();
    cellsBg = ObjectAt(root, "cellsBg");
    imgBG = Part<engine::UiImage>(root, "imgBG");
    for (auto [slot, name] :
         {std::pair{&oldDataCell, "cellsBg/oldDataCell"}, std::pair{&newDataCell, "cellsBg/newDataCell"}})
        if (engine::Object* object = root.FindChild(name))
            *slot = engine::Handle<GameFruitionCellData>(&object->GetOrAddComponent<GameFruitionCellData>());
}

// Cuts the callbacks from slot to cell, so a stamp that finishes after the cell is disabled starts
// no slide. InitData binds them again for groups with rewards.
void GameFruitionCellNew::OnDisable() {
    for (const auto& slot : {oldDataCell, newDataCell})
        if (GameFruitionCellData* live = slot.Get()) live->rewardHandle = nullptr;
}

void GameFruitionCellNew::SetSlotX(engine::Object* part, float x) {
    if (!part) return;
    engine::Transform& transform = part->GetTransform();
    const engine::Vector3 at = transform.LocalPosition();
    transform.SetLocalPosition({x, at.y, at.z});
}

float GameFruitionCellNew::SlideDistance() {
    // One cell width: the list sizes its cells to its own width, which may exceed the reference one.
    const float width = engine::GetRectTransform(*GetObject()).Width();
    // A cell 1300 wide slides by 1300 where the reference size is 1150; one 1000 wide still slides
    // by 1150.
    return std::max(width, FruitionManager::gameFruitionCellSize());
}

// Binds a slot once and keeps that binding on later fills, until OnDisable clears it.
void GameFruitionCellNew::BindReward(GameFruitionCellData& slot) {
    if (slot.rewardHandle) return;
    slot.rewardHandle = [self = engine::Handle<GameFruitionCellNew>(this)](const FruitionDataPtr& data) {
        if (GameFruitionCellNew* live = self.Get()) live->GetReward(data);
    };
}

void GameFruitionCellNew::InitData(const FruitionDataPtr& data) {
    if (!data) return;
    // A slide left from the previous group would go on moving the strip after the reset below, and
    // its end would shift the slots.
    m_tweener.Kill();
    fruitData = data;
    GameFruitionCellData* visible = oldDataCell.Get();
    GameFruitionCellData* spare = newDataCell.Get();
    if (!visible || !spare) return;
    visible->GetObject()->SetActive(true);
    // Back to the resting layout, since earlier slides leave the strip and slots offset: strip and
    // visible slot at 0, the spare one slide distance to the right.
    SetSlotX(cellsBg.Get(), 0.0f);
    SetSlotX(visible->GetObject(), 0.0f);
    SetSlotX(spare->GetObject(), SlideDistance());

    FruitionDataManager& model = FruitionDataManager::Instance();
    thisGroupDatas = model.GroupOf(data->groupID());
    count = static_cast<int>(thisGroupDatas.size());
    thuCount = count > 1 ? 1 : 0;
    FruitionManager* manager = FruitionManager::Instance();
    const int group = data->groupID();

    // Groups with rewards stay on a stage until it is claimed and move on through GetReward.
    // Groups without rewards, further down, move on by themselves when the count has grown.
    if (data->rewardType() != FruitionRewardType::None) {
        FruitionDataPtr stage;
        const std::vector<int> waiting = FruitionManager::needCheckFruitionGroupIDs();
        // A waiting group stands at its furthest reached stage: with stages 1 and 2 reached and 3
        // not, stage 2 is chosen. Any other group stands at its first unclaimed stage, even if
        // later ones are reached.
        if (!waiting.empty() && HoldsGroup(waiting, group)) {
            for (const FruitionDataPtr& candidate : thisGroupDatas)
                if (IsFirstCanReward(*candidate, thisGroupDatas)) {
                    stage = candidate;
                    break;
                }
        } else {
            for (const FruitionDataPtr& candidate : thisGroupDatas)
                if (!candidate->isGetReward()) {
                    stage = candidate;
                    break;
                }
        }
        // When every stage has been claimed, the one passed in is shown, with its stamp.
        if (!stage) stage = data;
        visible->InitData(stage, thuCount);
        // The spare waits hidden: the list may widen the cell after this fill.
        spare->GetObject()->SetActive(false);
        spare->CloseEffect();
        if (manager && HoldsGroup(manager->canPlayWaveGameFruitionGroupIDs, group)) {
            // After InitData, which closes the effect. The group is then taken off the list, so
            // the wave plays once and not on each refill.
            visible->PlayEffect();
            std::erase(manager->canPlayWaveGameFruitionGroupIDs, group);
        }
        curCelldataSubId = stage->subID();
        BindReward(*visible);
        // The spare is bound as well, because it is the slot the player claims from after a slide.
        BindReward(*spare);
        return;
    }

    const std::vector<std::string> fresh = PlayerPrefHelper::GetInstance().currentCompletedGameFruitionIDs();
    // The saved list holds group ids as text, not stage ids. isUpdateSecond asks for the same
    // animated change without an entry in that list.
    if (std::ranges::find(fresh, std::to_string(group)) != fresh.end() || data->isUpdateSecond) {
        if (manager && manager->isJumpToThemeFruition()) {
            // Sent to the theme page meanwhile: the change plays when the game tab is shown again.
            model.AddGroupIDToCantUpdateDatas(group);
            // The stage's own position. A subID of 0 becomes a huge index after the cast, fails
            // the bounds test and falls back to the data passed in.
            const auto at = static_cast<std::size_t>(data->subID() - 1);
            visible->InitData(at < thisGroupDatas.size() ? thisGroupDatas[at] : data, thuCount);
            return;
        }
        data->isUpdateSecond = false;
        visible->InitData(data, thuCount);
        spare->GetObject()->SetActive(true);
        // The slide may skip stages: from stage 1 with progress 1.5, 1.2 and 0.6 it goes straight
        // to stage 3. If all are past their targets, fruitData remains the stage passed in.
        if (FruitionDataPtr next = FirstNotPassed(thisGroupDatas, data->subID() - 1)) fruitData = next;
        model.RemoveGroupIDToCantUpdateDatas(group);
        UIRoot::Instance().StartTask(UpdateShow(fruitData));
    } else {
        if (group > 0 && !thisGroupDatas.empty()) {
            FruitionDataPtr shown = FirstNotPassed(thisGroupDatas, data->subID() - 1);
            // With every stage past its target the group rests on its last one.
            fruitData = shown ? shown : thisGroupDatas.back();
        }
        spare->GetObject()->SetActive(false);
        spare->CloseEffect();
        visible->InitData(fruitData, thuCount);
    }
    FruitionManager::CancelRedDot(1);
}

engine::Task<> GameFruitionCellNew::UpdateShow(FruitionDataPtr data) {
    // Held by handle: the task may outlive the cell (it runs on the UI root).
    const engine::Handle<GameFruitionCellNew> self(this);
    if (GameFruitionCellData* spare = newDataCell.Get()) {
        const GameFruitionCellData* visible = oldDataCell.Get();
        const float from = visible ? visible->GetObject()->GetTransform().LocalPosition().x : 0.0f;
        // Placed relative to the visible slot and not to 0, because each finished slide leaves the
        // slots further along the strip.
        SetSlotX(spare->GetObject(), from + SlideDistance());
        spare->GetObject()->SetActive(true);
        spare->InitData(data, thuCount);
    }
    co_await engine::NextFrame();
    // The cell may have been destroyed during the frame's wait, so from here on its members are
    // reached through the handle and not through this.
    GameFruitionCellNew* live = self.Get();
    if (!live) co_return;
    if (engine::Object* strip = live->cellsBg.Get()) {
        engine::Transform& transform = strip->GetTransform();
        live->m_tweener.Kill();
        // The strip moves by one distance from where it is now: 0 to -1150 on the first slide,
        // then -1150 to -2300. The spare, one distance to the right, thus ends where the visible
        // slot stood.
        live->m_tweener = engine::DoLocalMoveX(transform, transform.LocalPosition().x - live->SlideDistance(),
                                               kSlideSeconds)
                              .OnComplete([self, data] {
                                  if (GameFruitionCellNew* cell = self.Get()) cell->MoveCompletedEvent(data);
                              });
    }
    FruitionDataManager::Instance().SetIsShowPreFruition(false);
    FruitionManager::CancelRedDot(1);
}

void GameFruitionCellNew::MoveCompletedEvent(const FruitionDataPtr&) {
    GameFruitionCellData* visible = oldDataCell.Get();
    GameFruitionCellData* spare = newDataCell.Get();
    if (spare) spare->PlayEffect();
    if (visible) {
        visible->CloseEffect();
        engine::Object* slot = visible->GetObject();
        // Moves the old slot to the far side of the new one. With a distance of 1150 the strip
        // rests at -1150, the new slot at 1150 and the old one goes from 0 to 2300: on screen that
        // is 0 and 1150, ready for the next slide.
        SetSlotX(slot, slot->GetTransform().LocalPosition().x + 2.0f * SlideDistance());
    }
    SwitchData();
}

void GameFruitionCellNew::GetReward(const FruitionDataPtr& data) {
    if (!data) return;
    // The services logged and recorded the claim and kept the group's dot while its next stage
    // waits: what is left is the slide.
    if (data->afterID() >= 0 && static_cast<std::size_t>(data->subID()) < thisGroupDatas.size()) {
        // The claimed stage's subID is the index of its successor: after stage 1, index 1 is stage
        // 2. The last stage has a negative afterID and stays in place with its stamp.
        const FruitionDataPtr next = thisGroupDatas[static_cast<std::size_t>(data->subID())];
        fruitData = next;
        curCelldataSubId = next->subID();
        StartTask(UpdateShow(next));
    }
    FruitionManager::CancelRedDot(1);
}
