/*
 * Takes an achievement stage from claim to reward and serves the pages and popups around it.
 * RequestClaim either grants at once or parks the stage until the ad manager's reward event
 * reaches GetReward. Both ways lead to GrantReward, which marks the stage claimed, pays out tips,
 * a picture or tokens, updates the saved red-dot lists and tells the page. The saved lists must
 * change before CancelRedDot runs, since it redraws the dots from them. The rest fetches ranks and
 * reward thumbnails, picks the stage a group stands on, and keeps shared sprites until
 * ReleaseIconSprite.
 */
#include "rewards/FruitionManager.h"

#include "rewards/AchievementLibrary.h"
#include "rewards/FruitionDataManager.h"
#include "rewards/GameFruitionCell.h"
#include "rewards/UIAchievement.h"
#include "rewards/Warehouse.h"

#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsServiceManager.h"
#include "services/analytics/TrackingManager.h"

#include "imaging/textures/TextureAssetHelper.h"
#include "imaging/textures/TextureCachePoolManager.h"
#include "imaging/textures/TextureUtils.h"

#include "data/GameDataManager.h"
#include "data/HttpClientManager.h"
#include "data/HttpUrlConfig.h"

#include "ui/PopUpManager.h"
#include "ui/UIPage.h"
#include "ui/UIRoot.h"
#include "ui/UISocialPopup.h"

#include "core/ActivityCardSource.h"
#include "core/CardVO.h"
#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/FileHelper.h"
#include "core/PathConstant.h"
#include "core/PlayerPrefHelper.h"
#include "core/ServiceLookup.h"
#include "core/TextTable.h"
#include "core/Timer.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/Io.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>

namespace {

PlayerPrefHelper& Prefs() { return PlayerPrefHelper::GetInstance(); }

// Ranks are kept counting from 0 and shown counting from 1, so a stored 4 is displayed as 5. A
// text that is gone or a string id of 0 shows nothing, which lets a caller fetch and store a rank
// without displaying it.
void ShowRank(const engine::Handle<engine::Text>& textOrder, int strId, int rank) {
    engine::Text* text = textOrder.Get();
    if (!text || strId == 0) return;
    text->GetObject()->SetActive(true);
    text->SetText(FillPlaceholders(TextTable::Get().GetStringById(strId), {std::to_string(rank + 1)}));
}

// The reply's data.order, as text or number; nothing when it is missing or no whole number.
std::optional<int> RankOfReply(const VX::HttpResponseMessage& reply) {
    engine::Result<nlohmann::ordered_json> json = engine::io::ParseJson(reply.result);
    if (!json || !json->is_object()) return std::nullopt;
    const auto data = json->find("data");
    if (data == json->end() || !data->is_object()) return std::nullopt;
    const auto order = data->find("order");
    if (order == data->end()) return std::nullopt;
    // A fraction such as 3.0 is not an integer in the JSON library, and it is no string either, so
    // it ends up as no rank. The value is read as 64 bits first so that one beyond the int range
    // is rejected instead of being cut down to a wrong rank.
    if (order->is_number_integer()) {
        const auto value = order->get<std::int64_t>();
        if (value < 0 || value > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(value);
    }
    if (!order->is_string()) return std::nullopt;
    const std::string& text = order->get_ref<const std::string&>();
    const int value = CatalogueInt(text, -1);
    // Converting the number back and comparing accepts only the plain spelling: "12" passes, while
    // "012", "+12" and "12th" do not match their own number's text. The fallback of -1 makes
    // unreadable text fail the same check.
    if (value < 0 || std::to_string(value) != text) return std::nullopt;
    return value;
}

// The target is looked up only now, after the loading is over, because the image may have been
// destroyed while its texture was on the way. Native size is applied after the texture, as it
// depends on it.
void SetTexture(const engine::Handle<engine::RawImage>& target,
                const std::shared_ptr<engine::Texture2D>& texture, bool isSetNativeSize) {
    engine::RawImage* image = target.Get();
    if (!image || !texture) return;
    image->SetTexture(engine::MakeUiTexture(texture));
    if (isSetNativeSize) image->SetNativeSize();
}

void SetRedDot(engine::Handle<engine::Object>& dot, bool show) {
    if (engine::Object* live = dot.Get()) live->SetActive(show);
}

void StoreCompletedGroups(std::vector<std::string> ids) { Prefs().SetCurrentCompletedGameFruitionIDs(ids); }

// The third value is 1 only for the closing stage of a group with several stages: no next stage,
// but a previous one. A group's middle stages and a group of a single stage report 0.
void ReportClaim(const FruitionData& stage) {
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportAchievementMedal(stage.id(), 1, stage.afterID() < 0 && stage.preID() > 0 ? 1 : 0, 2);
}

// The one test for a claim: the stage exists, has a reward, is reached and is not yet claimed.
// RequestClaim and GrantReward both apply it, so a claim that waited for a video is tested again
// before it pays out.
bool CanClaim(const FruitionDataPtr& stage) {
    return stage && stage->rewardType() != FruitionRewardType::None && stage->IsReached() &&
           !stage->isGetReward();
}

}  // namespace

AchievementLibrary& AchievementLibrary::Get() {
    return ServiceOrStandIn<AchievementLibrary, NoAchievementLibrary>();
}

void FruitionManager::Awake() {
    s_instance = engine::Handle<FruitionManager>(this);
    // Paired with the Unsubscribe in OnDestroy. Without that, the event would keep calling a
    // destroyed manager.
    AdManager::GetReward.Subscribe(this, &FruitionManager::GetReward);
}

void FruitionManager::OnDestroy() {
    AdManager::GetReward.Unsubscribe(this, &FruitionManager::GetReward);
    // Cleared only while it still points here, so that destroying an older manager does not wipe
    // out the entry of one that woke later.
    if (s_instance.Get() == this) s_instance = {};
}

void FruitionManager::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input || !input->GetKeyDown(engine::KeyCode::L)) return;
    engine::Log::Error("LLL");
    engine::Resources::TrimCache();
}

// ---- Rank ----

void FruitionManager::SendFruitionData(int action, const FruitionData& data,
                                       engine::Handle<engine::Text> textOrder, int strId) {
    // A stored rank above 0 answers at once without a request, so such an achievement keeps the
    // rank it was first given.
    if (const int stored = data.rank(); stored > 0) {
        ShowRank(textOrder, strId, stored);
        return;
    }
    VX::HttpClientManager* client = VX::HttpClientManager::Instance();
    if (!client) return;
    // The answer may come after the popup closed: the rank is stored either way.
    client->GetFruitionOrderData(
        action, data.id(), [id = data.idText(), textOrder, strId](const VX::HttpResponseMessage& reply) {
            if (reply.code != 0) return;
            const std::optional<int> rank = RankOfReply(reply);
            if (!rank) {
                engine::Log::Warning("achievement {}: the rank reply holds no rank", id);
                return;
            }
            Prefs().SetFruitionRank(id, *rank);
            ShowRank(textOrder, strId, *rank);
        });
}

// ---- Reward thumbnails ----

engine::Task<> FruitionManager::RequestTexture(std::string textureId,
                                               engine::Handle<engine::RawImage> rawImage,
                                               bool isSetNativeSize) {
    auto oneFrame = engine::NextFrame();
    co_await oneFrame;
    // The id comes from the server's rows: it names a file and a URL only when it is a plain name.
    if (!PathConstant::IsSafeName(textureId, "reward picture id")) co_return;
    // The suffixed name is the pool key, the base of the local path and the file name in the URL,
    // so all three must be built from it. The bare id is used only to match the download to its
    // request.
    const std::string name = textureId + std::string(kColouredSuffix);
    std::shared_ptr<engine::Texture2D> texture =
        TextureCachePoolManager::GetInsatnce().GetTextureFromPool(name);
    const std::string localPath = FileHelper::FruitionRewardTexture(name);
    if (!texture) {
        // The result slot is shared between this coroutine and the loading callback, so either may
        // outlive the other. If the callback delivers nothing, the slot stays null.
        auto local = std::make_shared<std::shared_ptr<engine::Texture2D>>();
        auto loading = TextureUtils::LoadTextureAsyncFromLocal(
            localPath, [local](std::shared_ptr<engine::Texture2D> loaded) { *local = std::move(loaded); });
        co_await std::move(loading);
        texture = TextureAssetHelper::ValidateTexture(*local);
    }
    // Also reached when a local file was read but ValidateTexture turned it down, so a bad file
    // leads to a download instead of a blank picture.
    if (!texture) {
        const std::string url = HttpUrlConfig::GetBaseURI() + "Thumbnails/" + name + ".png";
        auto download = TextureAssetHelper::GetCdnTexture(
            url, localPath, textureId,
            [textureId, name, rawImage, isSetNativeSize](std::shared_ptr<engine::Texture2D> downloaded,
                                                         const std::string& id) {
                // An answer for another id, or one without a texture, is dropped. The pool gets a
                // texture only after it has passed validation, and it does so even if the image
                // that asked for it is gone by then.
                if (id != textureId || !downloaded) return;
                std::shared_ptr<engine::Texture2D> valid = TextureAssetHelper::ValidateTexture(downloaded);
                if (!valid) return;
                SetTexture(rawImage, valid, isSetNativeSize);
                (void)TextureCachePoolManager::GetInsatnce().AddTextureAssetToPool(name, valid);
            });
        co_await std::move(download);
        co_return;
    }
    SetTexture(rawImage, texture, isSetNativeSize);
}

// ---- Red dots ----

void FruitionManager::AddCurCompletedGameFruition(const FruitionData& data) {
    // Game achievements are listed by group id and not by stage: two reached stages of one group
    // make a single entry, and one removal clears it. The theme list below holds the ids of single
    // achievements instead.
    std::vector<std::string> ids = Prefs().currentCompletedGameFruitionIDs();
    if (std::ranges::find(ids, data.fruitionV0.groupId) == ids.end()) ids.push_back(data.fruitionV0.groupId);
    StoreCompletedGroups(std::move(ids));
}

void FruitionManager::DeleteCurCompletedGameFruition(const FruitionData& data) {
    std::vector<std::string> ids = Prefs().currentCompletedGameFruitionIDs();
    std::erase(ids, data.fruitionV0.groupId);
    StoreCompletedGroups(std::move(ids));
}

void FruitionManager::AddCurCompletedThemeFruition(const FruitionData& data) {
    std::vector<std::string> ids = Prefs().currentCompletedThemeFruitionIDs();
    if (std::ranges::find(ids, data.idText()) == ids.end()) ids.push_back(data.idText());
    Prefs().SetCurrentCompletedThemeFruitionIDs(ids);
}

void FruitionManager::DeletsCurCompletedThemeFruition(const FruitionData& data) {
    std::vector<std::string> ids = Prefs().currentCompletedThemeFruitionIDs();
    std::erase(ids, data.idText());
    Prefs().SetCurrentCompletedThemeFruitionIDs(ids);
}

std::vector<int> FruitionManager::needCheckFruitionGroupIDs() { return Prefs().needCheckFruitionGroupIDs(); }

void FruitionManager::SetNeedCheckFruitionGroupIDs(const std::vector<int>& ids) {
    Prefs().SetNeedCheckFruitionGroupIDs(ids);
}

// Two saved lists light the game dot: groups with a newly completed stage, and groups whose older
// rewards still wait to be checked. Clearing only one of them can leave the dot on.
bool FruitionManager::GameRedDot() {
    return !Prefs().currentCompletedGameFruitionIDs().empty() || !Prefs().needCheckFruitionGroupIDs().empty();
}

bool FruitionManager::ThemeRedDot() { return !Prefs().currentCompletedThemeFruitionIDs().empty(); }

// Brings the dots in line with the saved lists, which can turn a dot on as well as off. Type 1
// redraws the game dot and type 2 the theme dot; without an open achievement page nothing is
// redrawn, the library's dot included.
void FruitionManager::CancelRedDot(int type) {
    UIAchievement* page = UIPage::TryGetUIPage<UIAchievement>();
    if (!page) return;
    FruitionToggle& toggle = page->Toggle();
    if (type == 2) SetRedDot(toggle.redDotObjThemeFruition, ThemeRedDot());
    if (type == 1) SetRedDot(toggle.redDotObjGameFruition, GameRedDot());
    const engine::Object* game = toggle.redDotObjGameFruition.Get();
    const engine::Object* theme = toggle.redDotObjThemeFruition.Get();
    // The library's dot is on while either tab's dot is on. ActiveSelf reads each dot's own
    // switch, so a dot counts even when a parent object is hidden.
    AchievementLibrary::Get().SetFruitionRedDot((game && game->ActiveSelf()) ||
                                                (theme && theme->ActiveSelf()));
}

// ---- Stages ----

FruitionDataPtr FruitionManager::GetFirstCanGetRewardFruition(const FruitionDataPtr& data) {
    if (!data) return nullptr;
    const std::vector<FruitionDataPtr>& group = FruitionDataManager::Instance().GroupOf(data->groupID());
    if (group.size() <= 1) return data;
    for (const FruitionDataPtr& stage : group)
        if (!stage->IsReached() || !stage->isGetReward()) return stage;
    return group.back();
}

FruitionDataPtr FruitionManager::GetMinUnCompletedFruition(const FruitionDataPtr& data) {
    if (!data) return nullptr;
    const std::vector<FruitionDataPtr>& group = FruitionDataManager::Instance().GroupOf(data->groupID());
    if (group.size() <= 1) return data;
    // Stage numbers start at 1 and positions at 0, so stage 2 starts the search at position 1, on
    // itself. Earlier stages are not looked at, and the clamp keeps a stage number of 0 from
    // becoming a huge unsigned index.
    for (std::size_t i = static_cast<std::size_t>(std::max(0, data->subID() - 1)); i < group.size(); ++i)
        if (!group[i]->IsReached()) return group[i];
    return group.back();
}

void FruitionManager::DeletePopup(const FruitionData& data) {
    PopUpManager* popups = PopUpManager::Instance();
    if (!popups) return;
    // Removes the queued popups of the whole group, not just of the given stage.
    for (const FruitionDataPtr& stage : FruitionDataManager::Instance().GroupOf(data.groupID()))
        popups->DeleteData(PopUpType::Achievement, stage->idText());
}

// A stage whose picture was not delivered since the dictionary was last empty has no entry and
// counts as obtain.
GameFruitionRewardPopupType FruitionManager::GetFruitionPoptype(int id) const {
    const auto found = fruitionRewardPopupDict.find(id);
    return found == fruitionRewardPopupDict.end() ? GameFruitionRewardPopupType::obtain : found->second;
}

FruitionDataPtr FruitionManager::GetFruitionDataById(std::string_view id) {
    return FruitionDataManager::Instance().GetFruitionData(id);
}

std::optional<FruitionV0> FruitionManager::GetAchievement(std::string_view id) {
    const FruitionDataPtr data = GetFruitionDataById(id);
    if (!data) return std::nullopt;
    return data->fruitionV0;
}

// The purchase type is tested first, so a card of another type is refused even if its id is some
// achievement's reward.
bool FruitionManager::IsGotAchievementRewardCard(const CardVO& cardVO) {
    if (cardVO.CardPurchaseType() != PURCHASETYPE::REWARD) return false;
    const FruitionDataPtr achievement = FruitionDataManager::Instance().RewardAchievementOfCard(cardVO.id);
    return achievement && achievement->isGetReward();
}

void FruitionManager::PushConstellationCard(const std::string& cardID) {
    GameDataManager::Instance().AddCardCategory("Constellation",
                                                std::make_shared<CardIdList>(CardIdList{cardID}));
}

// ---- Claims ----

bool FruitionManager::RequestClaim(const FruitionDataPtr& stage, engine::Handle<GameFruitionCellData> slot) {
    if (!CanClaim(stage)) return false;
    CommonUtil::InitIsRewardAchievementAds();
    if (ConstantUtils::isRewardAchievementAds != 1) return GrantReward(stage);
    engine::Log::Info("广告领奖");
    m_waitingClaim = stage;
    m_waitingSlot = slot;
    if (AdManager* ads = AdManager::Instance()) ads->TryPlayRewardAd(AdsScene::Reward_Achievement, "");
    return true;
}

void FruitionManager::GetReward(AdsScene scene) {
    if (scene != AdsScene::Reward_Achievement || !m_waitingClaim) return;
    // The claim stays through leaving the achievement page: its video's reward grants it.
    const FruitionDataPtr claim = std::exchange(m_waitingClaim, nullptr);
    const engine::Handle<GameFruitionCellData> slot = std::exchange(m_waitingSlot, {});
    // The cell plays the claim itself only if it still shows this very stage object and is
    // visible. A cell that was closed, reused for another stage or refilled after a model rebuild
    // fails the test, and the reward is granted directly.
    if (GameFruitionCellData* live = slot.Get();
        live && live->thisData == claim && live->GetObject()->ActiveInHierarchy()) {
        live->GetReward(static_cast<int>(scene));
        return;
    }
    (void)GrantReward(claim);
}

bool FruitionManager::GrantReward(const FruitionDataPtr& stage, Delivery delivery, Redraw redraw) {
    if (!CanClaim(stage)) return false;
    FruitionDataManager& model = FruitionDataManager::Instance();
    const std::vector<FruitionDataPtr>& group = model.GroupOf(stage->groupID());
    // A group that the reward migration found waiting: the earlier unclaimed stages go with it.
    std::vector<int> waiting = needCheckFruitionGroupIDs();
    if (std::ranges::find(waiting, stage->groupID()) != waiting.end()) {
        for (const FruitionDataPtr& earlier : group) {
            // Stages stand in order, so the loop ends at the one being claimed. Claiming stage 3
            // with stage 1 already claimed touches only stage 2. Pictures found here are delivered
            // at once as previews, ahead of the claimed stage's own picture.
            if (earlier->subID() >= stage->subID()) break;
            if (earlier->isGetReward()) continue;
            earlier->SetIsGetReward(true);
            if (earlier->rewardType() == FruitionRewardType::Picture) {
                engine::Log::Info(" ---------------------------  {}", earlier->name());
                DeliverPictureReward(earlier, GameFruitionRewardPopupType::preview, delivery);
            }
        }
        std::erase(waiting, stage->groupID());
        SetNeedCheckFruitionGroupIDs(waiting);
    }
    switch (stage->rewardType()) {
        case FruitionRewardType::Tip: {
            PlayerPrefHelper& prefs = Prefs();
            prefs.SetCurTipCount(prefs.CurTipCount() + CatalogueInt(stage->fruitionV0.rewardVar, 0));
            stage->SetIsGetReward(true);
            ReportClaim(*stage);
            break;
        }
        case FruitionRewardType::Picture:
            // Marked before the delayed delivery is scheduled, so a second tap during the delay is
            // refused by CanClaim. The claim is reported in DeliverPictureReward, which is why
            // this case has no ReportClaim.
            stage->SetIsGetReward(true);
            if (delivery == Delivery::Quiet) {
                DeliverPictureReward(stage, GameFruitionRewardPopupType::obtain, delivery);
                break;
            }
            // The callback holds the stage by shared pointer, so a model rebuild during the delay
            // cannot free it, and the manager by handle, so nothing is called on one that has been
            // destroyed.
            Timer::Schedule(*this, kPictureDeliverySeconds,
                            [self = engine::Handle<FruitionManager>(this), stage] {
                                if (FruitionManager* live = self.Get())
                                    live->DeliverPictureReward(stage, GameFruitionRewardPopupType::obtain,
                                                               Delivery::Announced);
                            });
            break;
        case FruitionRewardType::TokenMoney: {
            const int amount = CatalogueInt(stage->fruitionV0.rewardVar, 0);
            // Added before the report below, so that the balance sent with it already includes
            // this amount. A reward value that is no number counts as 0.
            Warehouse::AddToken(amount);
            stage->SetIsGetReward(true);
            ReportClaim(*stage);
            if (TrackingManager* tracking = TrackingManager::Instance())
                tracking->ReportToken(BI_Token_Type::ColorToken, BI_Token_Scene::Token, BI_Token_Action::Get,
                                      stage->idText(), amount, Warehouse::Token());
            break;
        }
        case FruitionRewardType::None:
            return false;
    }
    AnalyticsServiceManager::LogEventStatic("gg_achievement");
    // The group's dot stays while its next stage waits to be claimed too.
    const bool nextWaits = stage->afterID() >= 0 && static_cast<std::size_t>(stage->subID()) < group.size() &&
                           CanClaim(group[static_cast<std::size_t>(stage->subID())]);
    // The stage number, counted from 1, is also the position of the next stage: after stage 2 of
    // 3, position 2 holds stage 3. For stage 3 the size check fails, nothing waits, and the group
    // leaves both the red-dot list and the held-back list.
    if (!nextWaits) {
        DeleteCurCompletedGameFruition(*stage);
        model.RemoveGroupIDToCantUpdateDatas(stage->groupID());
    }
    CancelRedDot(1);
    if (redraw == Redraw::Page) OnRewardGranted.Raise(stage);
    return true;
}

void FruitionManager::DeliverPictureReward(const FruitionDataPtr& stage, GameFruitionRewardPopupType popType,
                                           Delivery delivery) {
    engine::Log::Info("成就奖励获得:  {}", stage->name());
    rewardPopupType = popType;
    SetFruitionPoptype(stage->id(), popType);
    const std::string& cardId = stage->fruitionV0.rewardVar;
    // The popup's data is the card id and the achievement id joined by a comma, so card "77" of
    // achievement "305" is queued as "77,305". A quiet delivery skips only this popup and still
    // does everything below.
    if (PopUpManager* popups = PopUpManager::Instance(); popups && delivery == Delivery::Announced)
        popups->PushPopUpData(PopUpType::FruitionReward, cardId + "," + stage->idText());
    // Only a card that the game data knows is handed over. The saved list of reward pictures and
    // the report do not depend on it.
    if (GameDataManager::Instance().GetCardVO(cardId)) ActivityCardSource::Get().GetThirdReward({cardId});
    std::vector<std::string> textures = Prefs().fruitionRewardTextures();
    if (std::ranges::find(textures, cardId) == textures.end()) {
        textures.push_back(cardId);
        Prefs().SetFruitionRewardTextures(textures);
    }
    ReportClaim(*stage);
}

// ---- Built-in sprites ----

engine::SpriteRef FruitionManager::Cached(std::string_view path) {
    const auto found = m_sprites.find(path);
    // An empty entry counts as a miss, so a sprite that failed to load is tried again on the next
    // call, and insert_or_assign then replaces the empty entry.
    if (found != m_sprites.end() && found->second) return found->second;
    engine::SpriteRef sprite = engine::LoadUiSprite(path);
    m_sprites.insert_or_assign(std::string(path), sprite);
    return sprite;
}

engine::SpriteRef FruitionManager::GetSpriteSilverRing() { return Cached("UI/Fruition/iconMaskSilver"); }
engine::SpriteRef FruitionManager::GetSpriteGoldRing() { return Cached("UI/Fruition/iconMaskGold"); }
engine::SpriteRef FruitionManager::GetSpriteProgressRing() { return Cached("UI/Fruition/themeProgressRing"); }
engine::SpriteRef FruitionManager::GetNameBlueSprite() { return Cached("UI/Fruition/themeNameBlue"); }
engine::SpriteRef FruitionManager::GetNameRedSprite() { return Cached("UI/Fruition/themeNameRed"); }
engine::SpriteRef FruitionManager::GetProgressBlueSprite() {
    return Cached("UI/Fruition/themeProgressIconBlue");
}
engine::SpriteRef FruitionManager::GetProgressRedSprite() {
    return Cached("UI/Fruition/themeProgressIconRed");
}
engine::SpriteRef FruitionManager::GetThemeIconBG() { return Cached("UI/Fruition/themeFinishedIconBG"); }
engine::SpriteRef FruitionManager::BlankIcon() { return Cached("UI/Pictures/bitmap_round"); }
engine::SpriteRef FruitionManager::GetGameStarWhite() { return Cached("UI/Fruition/gameStarWhite"); }
engine::SpriteRef FruitionManager::GetGameStarFinished() { return Cached("UI/Fruition/gameStarFinish"); }
engine::SpriteRef FruitionManager::GetRewardBgUncompleted() {
    return Cached("UI/Fruition/rewardBgUncompleted");
}
engine::SpriteRef FruitionManager::GetRewardBgcompleted() { return Cached("UI/Fruition/rewardBgCompleted"); }
engine::SpriteRef FruitionManager::GetRewardSprite() { return Cached("UI/Fruition/GetReward"); }

std::optional<engine::UiTexture> FruitionManager::GetBlankIcon() {
    if (!m_blankTexture)
        if (engine::SpriteRef sprite = engine::LoadUiSprite("UI/Pictures/bitmap_round"))
            m_blankTexture = sprite->texture;
    return m_blankTexture;
}

std::optional<engine::UiTexture> FruitionManager::GetTextureBitmap() {
    if (engine::SpriteRef sprite = engine::LoadUiSprite(TextureAssetHelper::kPlaceholderPath))
        m_blankTexture = sprite->texture;
    return m_blankTexture;
}

// Kept after the first successful load. A failed one leaves the value empty, so the caller must
// handle an empty result and the next call tries again.
std::optional<engine::UiTexture> FruitionManager::GetWhiteIcon() {
    if (!m_whiteIcon)
        if (engine::SpriteRef sprite = engine::LoadUiSprite("UI/Fruition/whiteIcon"))
            m_whiteIcon = sprite->texture;
    return m_whiteIcon;
}

// The same object is listed once, however often it is added. Handles are stored, so an object
// destroyed elsewhere is simply skipped by DestroyAllPsObj.
void FruitionManager::AddPsObjs(engine::Object& obj) {
    const engine::Handle<engine::Object> handle(&obj);
    if (std::ranges::find(psObj, handle) == psObj.end()) psObj.push_back(handle);
}

void FruitionManager::DestroyAllPsObj() {
    for (const engine::Handle<engine::Object>& handle : psObj)
        if (engine::Object* live = handle.Get()) live->GetWorld().Destroy(*live);
}

// The sprites and textures held here are let go first and the cache is trimmed last, so that this
// manager's own references no longer count when the trim runs. Later getter calls load what they
// need again.
void FruitionManager::ReleaseIconSprite() {
    m_sprites.clear();
    m_blankTexture.reset();
    m_whiteIcon.reset();
    DestroyAllPsObj();
    engine::Resources::TrimCache();
}

float FruitionManager::gameFruitionCellSize() { return UIRoot::Instance().WideScreen() ? 1392.0f : 1150.0f; }
