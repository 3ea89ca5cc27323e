/*
 * Turns a payload such as "Tips|5" into one of three layouts, a large picture, a small picture or
 * an item icon, and hands the reward out when its button is pressed. SetPopupUI splits the
 * payload, picks the layout and finds its description field; a null field means nothing could be
 * shown and leads to CloseSoon. OnReward runs Grant, reports the payload as taken to the tower
 * manager and ends in OnClose. The text in m_payload is the key for both the tower lookup and that
 * report, so it must stay exactly as received.
 */
#include "rewards/UIClimbTowerRewardPopup.h"

#include "rewards/ClimbTowerActivityManager.h"
#include "rewards/ClimbTowerData.h"
#include "rewards/ClimbTowerNeighbours.h"
#include "rewards/Warehouse.h"

#include "imaging/textures/TextureAssetHelper.h"
#include "imaging/textures/TextureCachePoolManager.h"

#include "ui/ViewLookup.h"

#include "data/GameDataManager.h"

#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include <charconv>

namespace {

// The first picture of a theme that the catalogue knows, or nothing (also for an unknown theme).
CardPtr ThemeCover(std::string_view themeId) {
    const GameDataManager& hub = GameDataManager::Instance();
    for (const nlohmann::json& theme : hub.ThemeConfig) {
        if (RowField(theme, "id") != themeId) continue;
        // Ids the catalogue does not know are passed over: a theme listing p1 and p2 with p1
        // unknown gets p2 as its cover.
        for (const std::string& id : CommonUtil::StringToList(RowField(theme, "cardIDs")))
            if (CardPtr card = hub.GetCardVO(id)) return card;
    }
    return nullptr;
}

// The localised description with the name in place of its "{0}".
std::string WithName(std::string text, std::string_view name) {
    // Replaces the first placeholder; a text without one comes back unchanged.
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
    return text;
}

void SetShown(const engine::Handle<engine::Object>& part, bool shown) {
    if (engine::Object* object = part.Get()) object->SetActive(shown);
}

}  // namespace

// The result doubles as the test for a counted item: SetPopupUI treats an empty path as a kind it
// has no layout for.
std::string_view UIClimbTowerRewardPopup::IconOf(std::string_view kind) {
    if (kind == "Tips") return "UI/Common/icon_tips";
    if (kind == "Bomb") return "UI/Common/icon_bomb";
    if (kind == "Token") return "UI/Common/icon_token";
    return {};
}

void UIClimbTowerRewardPopup::Awake() {
    engine::Object& root = *GetObject();
    m_large = engine::Handle<engine::Object>(root.FindChild("content/Large"));
    m_small = engine::Handle<engine::Object>(root.FindChild("content/Small"));
    m_properties = engine::Handle<engine::Object>(root.FindChild("content/Properties"));
    rawImagLarge = root.FindChild<engine::RawImage>("content/Large/Picture/rawImagLarge");
    btnRewardLarge = root.FindChild<engine::Button>("content/Large/btnRewardLarge");
    textDescribeLarge = root.FindChild<engine::Text>("content/Large/textDescribeLarge");
    rawImagSmall = root.FindChild<engine::RawImage>("content/Small/Picture/rawImagSmall");
    btnRewardSmall = root.FindChild<engine::Button>("content/Small/btnRewardSmall");
    textDescribeSmall = root.FindChild<engine::Text>("content/Small/textDescribeSmall");
    rawImageProperties = root.FindChild<engine::UiImage>("content/Properties/rawImageProperties");
    imgIcon = root.FindChild<engine::UiImage>("content/Properties/imgIcon");
    textNumber = root.FindChild<engine::Text>("content/Properties/textNumber");
    btnRewardProperties = root.FindChild<engine::Button>("content/Properties/btnRewardProperties");
    textDescribeProperties = root.FindChild<engine::Text>("content/Properties/textDescribeProperties");
    // Each layout has its own button, and all three lead to the same OnReward. A button missing
    // from the view is passed over.
    for (engine::Button* button : {btnRewardLarge.Get(), btnRewardSmall.Get(), btnRewardProperties.Get()})
        if (button) button->onClick.AddListener([this] { OnReward(); }, this);
}

void UIClimbTowerRewardPopup::SetPopupUI(const PopUpTrigger& bonusInfo) {
    m_payload = bonusInfo.value_or("");
    // Splits at the first bar: "Card|p7" gives the type "Card" and the content "p7". Without a
    // bar, substr(0, npos) takes the whole text as the type and the content stays empty.
    const std::size_t bar = m_payload.find('|');
    itemType = m_payload.substr(0, bar);
    bonusItem = BonusItem{};
    bonusItem.itemContent = bar == std::string::npos ? std::string() : m_payload.substr(bar + 1);
    // All layouts go off first, so a refill cannot leave the previous one standing beside the new
    // one.
    SetShown(m_large, false);
    SetShown(m_small, false);
    SetShown(m_properties, false);

    // Stays null until a layout was chosen and its text field found; the check after the branches
    // depends on this.
    engine::Text* describe = nullptr;
    const std::string_view icon = IconOf(itemType);
    if (itemType == "Card" || itemType == "ThemeGroup") {
        const CardPtr card = itemType == "Card" ? GameDataManager::Instance().GetCardVO(bonusItem.itemContent)
                                                : ThemeCover(bonusItem.itemContent);
        if (card) describe = ShowPicture(*card);
    } else if (!icon.empty()) {
        SetShown(m_properties, true);
        if (engine::UiImage* background = rawImageProperties.Get())
            background->SetSprite(engine::ResolveUiSprite(kItemBackground));
        if (engine::UiImage* image = imgIcon.Get()) {
            image->SetSprite(engine::ResolveUiSprite(icon));
            image->SetNativeSize();
        }
        if (engine::Text* number = textNumber.Get()) number->SetText("X" + bonusItem.itemContent);
        describe = textDescribeProperties.Get();
    }
    if (!describe) {
        // Nothing to show means no button to take it with: the popup goes at once, the queue goes
        // on, and the bonus stays untaken (its tower hands it out again).
        engine::Log::Warning("UIClimbTowerRewardPopup: nothing to show for \"{}\"; closed", m_payload);
        (void)StartTask(CloseSoon());
        return;
    }
    // After its tower ended the bonus may belong to no tower with a known achievement: no name then.
    std::string name;
    if (const ClimbTowerActivityManager* manager = ClimbTowerActivityManager::Instance())
        if (std::shared_ptr<ClimbTowerData> tower = manager->TowerOfBonus(m_payload))
            if (std::optional<ClimbTowerAchievement> achievement = tower->fruitionData())
                name = achievement->name;
    // Without a name the text is emptied, so the player does not see a raw "{0}".
    describe->SetText(name.empty() ? std::string()
                                   : WithName(TextTable::Get().GetStringById(kDescribeText), name));
    // The popup grows from nothing; OutBack carries it slightly past full size before it settles
    // at 1.
    engine::Transform& transform = GetObject()->GetTransform();
    transform.SetLocalScale({0, 0, 0});
    engine::DoScale(transform, 1.0f, kScaleInSeconds).SetEase(engine::Ease::OutBack);
}

engine::Text* UIClimbTowerRewardPopup::ShowPicture(const CardVO& card) {
    const bool portrait = card.shapeType() == ShapeType::Shape_Portrait;
    SetShown(portrait ? m_large : m_small, true);
    if (engine::RawImage* image = (portrait ? rawImagLarge : rawImagSmall).Get())
        LoadPicture(*image, card.id);
    // Null when the layout has no text field, which SetPopupUI handles like a reward that cannot
    // be shown.
    return (portrait ? textDescribeLarge : textDescribeSmall).Get();
}

// The remote texture named after the picture; offline or unknown to the server, its thumbnail.
void UIClimbTowerRewardPopup::LoadPicture(engine::RawImage& image, const std::string& cardId) {
    TextureAssetHelper& loader = image.GetObject()->GetOrAddComponent<TextureAssetHelper>();
    // Kept so that OnClose can unsubscribe from this loader.
    m_loader = engine::Handle<TextureAssetHelper>(&loader);
    // The callbacks below can run after the popup is gone, so they hold handles and look them up
    // again instead of capturing this.
    const engine::Handle<UIClimbTowerRewardPopup> self(this);
    // Subscribed before InitData starts the load, so that a failure raised during that call is
    // heard too.
    loader.EventHandleFailedFromTextureAsset.Subscribe(
        this, [self, cardId](std::string, engine::RawImage* target, bool) {
            UIClimbTowerRewardPopup* live = self.Get();
            if (!live || !target) return;
            const engine::Handle<engine::RawImage> view(target);
            auto show = [self, view](TexturePtr texture) {
                UIClimbTowerRewardPopup* popup = self.Get();
                engine::RawImage* shown = view.Get();
                if (!popup || !shown || !texture) return;
                // The popup holds a reference to the texture while it is on screen; OnClose drops
                // it.
                popup->m_thumbnail = texture;
                shown->SetTexture(engine::MakeUiTexture(texture));
            };
            (void)live->StartTask(TextureCachePoolManager::GetInsatnce().RequestThumbnailData(cardId, show));
        });
    // The picture id serves as the texture's name here and as the thumbnail's id in the failure
    // handler.
    loader.InitData(cardId, &image, false, {}, true);
}

// The whole text must be one number: "5" gives 5, while "5x", an empty text or a value too large
// for int gives nothing. "-3" does parse, so the caller has to check the sign.
std::optional<int> UIClimbTowerRewardPopup::Count(std::string_view content) {
    int value = 0;
    const auto [end, error] = std::from_chars(content.data(), content.data() + content.size(), value);
    if (content.empty() || error != std::errc{} || end != content.data() + content.size())
        return std::nullopt;
    return value;
}

void UIClimbTowerRewardPopup::Grant() {
    const std::string& content = bonusItem.itemContent;
    if (itemType == "Card") {
        if (GameDataManager::Instance().GetCardVO(content))
            ClimbTowerActivities::Get().GetThirdReward({content});
        return;
    }
    if (itemType == "ThemeGroup") {
        // The theme's pictures become the player's as a theme bought with tokens would.
        Warehouse::GetAssets(content, AssetsType::Theme);
        return;
    }
    // The kinds left at this point are counted ones, whose content is a number and not an id.
    const std::optional<int> count = Count(content);
    // A reward never lowers a counter.
    if (!count || *count < 1) {
        engine::Log::Warning("UIClimbTowerRewardPopup: \"{}\" is no count; nothing granted", m_payload);
        return;
    }
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // The reward is added to what the player has: 4 hints and "Tips|5" make 9.
    if (itemType == "Tips")
        prefs.SetCurTipCount(prefs.CurTipCount() + *count);
    else if (itemType == "Bomb")
        prefs.SetCurBombCount(prefs.curBombCount() + *count);
    else if (itemType == "Token")
        Warehouse::AddToken(*count);
}

void UIClimbTowerRewardPopup::OnReward() {
    // A second press before the popup has gone would grant the reward twice; the flag goes up
    // before Grant runs.
    if (m_granted) return;
    m_granted = true;
    Grant();
    // Uses the full payload, type included, because that is how the tower tells its bonuses apart.
    if (ClimbTowerActivityManager* manager = ClimbTowerActivityManager::Instance())
        manager->OnBonusTaken(m_payload);
    OnClose();
}

// Closed from the next frame: closing lets the queue show its next popup, which must not start
// inside this one's own fill.
engine::Task<> UIClimbTowerRewardPopup::CloseSoon() {
    co_await engine::NextFrame();
    OnClose();
}

void UIClimbTowerRewardPopup::OnClose() {
    if (TextureAssetHelper* loader = m_loader.Get())
        loader->EventHandleFailedFromTextureAsset.Unsubscribe(this);
    // Ends a thumbnail request still under way, which would otherwise deliver into a closed popup.
    StopAllTasks();
    m_thumbnail.reset();
    // Comes last because it lets the queue move on to its next popup.
    CloseCallback();
}

void RegisterClimbTowerPopupTypes() {
    engine::TypeRegistry::Instance().Register<UIClimbTowerRewardPopup>("UIClimbTowerRewardPopup");
}
