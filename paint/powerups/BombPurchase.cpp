/*
 * Fills the bomb shop from the global configuration and pays out its packs. Refresh has the
 * controller parse the packs and build one cell for each, and a cell's button leads to a rewarded
 * video or a token payment. The token path finishes within the click. The video path finishes
 * later: the clicked cell is kept in a static handle, the ad manager raises its reward event, and
 * the page passes that to the remembered cell. Both paths add to the bomb count in the player
 * preferences and refresh the painting page's badge. Hide ends the subscription and empties the
 * handle.
 */
#include "paint/powerups/BombPurchase.h"

#include "core/CatalogueSource.h"
#include "core/CommonUtil.h"
#include "core/ConfigRecords.h"
#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "paint/ui/UIPaint.h"
#include "services/ads/AdManager.h"
#include "services/analytics/TrackingManager.h"
#include "ui/Dialogs.h"

#include <charconv>

namespace {

// The handle is static and outlives every page, so it is emptied at the Objects stage and cannot
// carry a cell over a process reset.
const bool kCellReset = engine::RegisterProcessReset(
    engine::ResetStage::Objects, [] { BombPurchaseController::curBombPurchaseCellView = {}; });

// The whole text must be one number that fits an int: "12" and "-3" pass, while "12a", " 12", "+5"
// and an empty text give nullopt. Callers check the sign themselves.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Empty parts are kept, so "a,,b" gives three parts and an empty text gives one empty part; field
// positions therefore never shift. The parts are views into the given text, which must outlive
// them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// The first entry with the id wins. The pointer leads into the given vector and holds only while
// that vector is unchanged.
const GlobalConfigVo* Entry(const std::vector<GlobalConfigVo>& config, std::string_view id) {
    for (const GlobalConfigVo& entry : config)
        if (entry.id == id) return &entry;
    return nullptr;
}

void SetActiveAt(const engine::Object& root, std::string_view path, bool active) {
    if (engine::Object* found = root.FindChild(path)) found->SetActive(active);
}

void Toast(int text) { UIPage::ShowPage<UIToast>(UIPage::PageData(text)); }

void RefreshPaintBadge() {
    if (UIPaint* paint = UIPage::TryGetUIPage<UIPaint>()) paint->RefreshBombShow();
}

}  // namespace

std::vector<BombPurchaseData> ParseBombPacks(std::string_view var) {
    std::vector<BombPurchaseData> packs;
    for (const std::string_view text : Split(var, ';')) {
        // A closing ";" or a doubled one leaves an empty part, which is dropped without a warning.
        if (text.empty()) continue;
        const std::vector<std::string_view> fields = Split(text, ',');
        // Fields past the sixth are ignored, so a longer pack still loads.
        if (fields.size() < 6) {
            engine::Log::Warning("bomb pack \"{}\" skipped: {} fields of 6", text, fields.size());
            continue;
        }
        const std::optional<int> id = WholeNumber(fields[0]);
        const std::optional<int> type = WholeNumber(fields[1]);
        const std::optional<int> price = WholeNumber(fields[2]);
        const std::optional<int> count = WholeNumber(fields[3]);
        if (!id || !type || !price || !count) {
            engine::Log::Warning("bomb pack \"{}\" skipped: a number field is not a whole number", text);
            continue;
        }
        if (*price < 0 || *count < 0) {
            engine::Log::Warning("bomb pack \"{}\" skipped: negative price or count", text);
            continue;
        }
        // "3,1,200,5,1,big" becomes pack 3, sold for 200 tokens, holding 5 bombs, flagged, with
        // the icon name "big". Any fifth field other than "0", even an empty one, sets the flag.
        packs.push_back({*id, *type, *price, *count, fields[4] != "0", std::string(fields[5])});
    }
    return packs;
}

// ---- daily video count ----

int BombVideoCount::Today() { return PlayerPrefHelper::GetInstance().GetValueToday(kKey, 0); }
void BombVideoCount::SetToday(int value) { PlayerPrefHelper::GetInstance().SetValueToday(kKey, value); }

// A valid entry is also written to ConstantUtils, so the call changes the shared cap as well as
// returning it.
int BombVideoCount::Cap(const std::vector<GlobalConfigVo>& config) {
    if (const GlobalConfigVo* entry = Entry(config, "20")) {
        if (const std::optional<int> cap = WholeNumber(entry->var))
            ConstantUtils::maxAdRewardBombCount = *cap;
    }
    return ConstantUtils::maxAdRewardBombCount;
}

// ---- one cell ----

void BombPurchaseCellView::InitData(const BombPurchaseData& pack, int videoCap) {
    m_pack = pack;
    m_cap = videoCap;
    const engine::Object& root = *GetObject();
    SetActiveAt(root, "imgFlag", pack.isSellfast);
    if (auto* icon = root.FindChild<engine::UiImage>("imgIcon").Get()) {
        engine::SpriteRef sprite = engine::ResolveUiSprite("UI/Bomb/" + pack.iconName);
        // Packs whose picture is not built in show the plain bomb.
        icon->SetSprite(sprite ? sprite : engine::ResolveUiSprite("UI/Icons/bomb"));
    }
    if (auto* number = root.FindChild<engine::Text>("textBombNum").Get())
        number->SetText("x" + std::to_string(pack.purchaseCount));
    // The pack type decides the whole look of the button: the ad icon and video tint, or the money
    // icon, price and token tint. The count of videos left is shown for video packs alone.
    const bool video = pack.IsVideoPack();
    SetActiveAt(root, "btnPurcahse/imgMoney", !video);
    SetActiveAt(root, "btnPurcahse/textMoneyNum", !video);
    SetActiveAt(root, "btnPurcahse/imgAdIcon", video);
    if (auto* tint = root.FindChild<engine::UiImage>("btnPurcahse").Get())
        tint->SetColor(CommonUtil::GetColor(video ? kVideoTint : kTokenTint));
    if (auto* price = root.FindChild<engine::Text>("btnPurcahse/textMoneyNum").Get())
        price->SetText(std::to_string(pack.moneyCount));
    if (video) {
        UpdateAdsNum();
    } else {
        SetActiveAt(root, "imgAdsNum", false);
    }
    // Earlier listeners come off before the one below is added; a cell filled twice would
    // otherwise act twice on one click.
    OnClose();
    if (auto* buy = root.FindChild<engine::Button>("btnPurcahse").Get()) {
        // The listener holds a handle instead of this, so a click after the cell is gone does
        // nothing. It reads the pack at click time, not a copy from when it was added.
        const engine::Handle<BombPurchaseCellView> self(this);
        buy->onClick.AddListener([self] {
            BombPurchaseCellView* cell = self.Get();
            if (!cell) return;
            if (cell->m_pack.IsVideoPack())
                cell->OnClickAdPurchase();
            else
                cell->OnClickMonryPurcahse();
        });
    }
}

void BombPurchaseCellView::OnClose() {
    if (auto* buy = GetObject()->FindChild<engine::Button>("btnPurcahse").Get())
        buy->onClick.RemoveAllListeners();
}

// With a cap of 3 and one video taken today the badge shows 2; at 3 taken nothing is left and it
// is hidden.
void BombPurchaseCellView::UpdateAdsNum() {
    const int left = m_cap - BombVideoCount::Today();
    SetActiveAt(*GetObject(), "imgAdsNum", left > 0);
    if (auto* text = GetObject()->FindChild<engine::Text>("imgAdsNum/textAdsNum").Get())
        text->SetText(std::to_string(left));
}

void BombPurchaseCellView::OnClickAdPurchase() {
    // The cap is tested before an ad is asked for, so a player at the cap gets the toast and no
    // cell is remembered.
    if (BombVideoCount::Today() >= m_cap) {
        Toast(UIBombPurchase::kCapReachedText);
        return;
    }
    // Set before the ad is requested, because the reward event brings back only a scene and this
    // handle is what ties it to a pack.
    BombPurchaseController::curBombPurchaseCellView = engine::Handle<BombPurchaseCellView>(this);
    if (AdManager* ads = AdManager::Instance()) ads->TryPlayRewardAd(AdsScene::Bomb, "");
}

// Pays the pack once the video has been rewarded. The bomb count is saved before the painting
// page's badge is refreshed, and today's count is raised before UpdateAdsNum, so both displays
// show the new numbers.
void BombPurchaseCellView::OnVideoReward() {
    Toast(UIBombPurchase::kBoughtText);
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetCurBombCount(prefs.curBombCount() + m_pack.purchaseCount);
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPowerup(m_pack.purchaseCount, 0, BI_POWERUP_SCENE::Bomb_Ad);
    RefreshPaintBadge();
    BombVideoCount::SetToday(BombVideoCount::Today() + 1);
    engine::Log::Info("bomb shop: video pack {} paid, {} bombs, {} videos today", m_pack.id,
                      prefs.curBombCount(), BombVideoCount::Today());
    UpdateAdsNum();
}

void BombPurchaseCellView::OnClickMonryPurcahse() {
    BombPurchaseController::curBombPurchaseCellView = engine::Handle<BombPurchaseCellView>(this);
    TokenBalance* wallet = engine::FindService<TokenBalance>();
    if (!wallet) {
        engine::Log::Error("bomb shop: no token balance");
        return;
    }
    // Payment comes first: bombs are added only after SpendToken has returned true, so a refused
    // payment leaves the bomb count as it was.
    if (!wallet->SpendToken(m_pack.moneyCount)) {
        engine::Log::Info("bomb shop: pack {} for {} tokens not bought, balance {}", m_pack.id,
                          m_pack.moneyCount, wallet->Token());
        return;
    }
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetCurBombCount(prefs.curBombCount() + m_pack.purchaseCount);
    // Read after the payment, so the tracking and the log carry the remaining balance: 200 spent
    // from 500 reports 300.
    const int left = wallet->Token();
    if (TrackingManager* tracking = TrackingManager::Instance()) {
        tracking->ReportPowerup(m_pack.purchaseCount, 0, BI_POWERUP_SCENE::Bomb_Money);
        tracking->ReportToken(BI_Token_Type::ColorToken, BI_Token_Scene::Bomb, BI_Token_Action::Use,
                              std::to_string(m_pack.id), m_pack.moneyCount, left);
    }
    engine::Log::Info("bomb shop: pack {} bought for {} tokens, {} bombs, balance {}", m_pack.id,
                      m_pack.moneyCount, prefs.curBombCount(), left);
    RefreshPaintBadge();
    Toast(UIBombPurchase::kBoughtText);
}

// ---- the list ----

void BombPurchaseController::InitData(engine::Object& content) {
    const std::vector<GlobalConfigVo>& config = CatalogueSource::Get().GlobalConfig();
    const GlobalConfigVo* packs = Entry(config, "18");
    // Returning here keeps the packs, cells and cap of the previous build.
    if (!packs) return;
    m_cap = BombVideoCount::Cap(config);
    m_packs = ParseBombPacks(packs->var);
    // Cells from the last Refresh are removed before new ones are made, or the rows would pile up.
    // Handles skip any cell already destroyed, and the listeners come off first so an outgoing
    // cell can no longer start a purchase.
    for (const engine::Handle<BombPurchaseCellView>& cell : m_cells) {
        if (BombPurchaseCellView* live = cell.Get()) {
            live->OnClose();
            live->GetObject()->GetWorld().Destroy(*live->GetObject());
        }
    }
    m_cells.clear();
    const float width = kCellSize * static_cast<float>(m_packs.size());
    for (size_t i = 0; i < m_packs.size(); ++i) {
        engine::Object* made = engine::Templates::Instantiate(content.GetWorld(), kCellTemplate, &content);
        // A template that cannot be made ends the row, so there may be fewer cells than packs.
        if (!made) break;
        // The row is centred on x 0. Three packs are 1056 wide, and their cells stand at 176 - 528
        // = -352, then 0, then 352.
        if (auto* rect = made->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({kCellSize * (static_cast<float>(i) + 0.5f) - width / 2.0f, 0.0f});
        // The template may already carry the view component; one is added only if it does not.
        auto* cell = made->GetComponent<BombPurchaseCellView>();
        if (!cell) cell = &made->AddComponent<BombPurchaseCellView>();
        cell->InitData(m_packs[i], m_cap);
        m_cells.emplace_back(cell);
    }
}

// ---- the page ----

UIBombPurchase::UIBombPurchase() : UIPage("UIBombPurchase") {}

// The subscription's lambda captures this, so it must not outlast the page, even when the page is
// destroyed without Hide.
UIBombPurchase::~UIBombPurchase() { AdManager::GetReward.Unsubscribe(this); }

void UIBombPurchase::Awake(engine::Object& view) {
    UIPage::Awake(view);
    textTitle = engine::Handle<engine::Text>(view.FindChild<engine::Text>("purchaseBG/Text"));
    btnClose =
        engine::Handle<engine::Button>(view.FindChild<engine::Button>("purchaseBG/btnCloseBG/btnClose"));
    content = engine::Handle<engine::Object>(view.FindChild("Scoller/Content"));
    if (engine::Button* close = btnClose.Get()) close->onClick.AddListener([this] { Hide(); }, this);
}

void UIBombPurchase::Refresh() {
    UIPage::Refresh();
    if (engine::Text* title = textTitle.Get()) title->SetText(TextTable::Get().GetStringById(kTitleText));
    if (engine::Object* list = content.Get()) m_controller.InitData(*list);
    // Stops the painting camera from acting while the shop is up; Hide switches it back on, so the
    // two calls must stay paired.
    if (UIPaint* paint = UIPage::TryGetUIPage<UIPaint>()) {
        if (CardMaskController* canvas = paint->Cmc()) canvas->ChangeCameraAction(false);
    }
    // Refresh can run more than once for the same page. Dropping the old subscription first keeps
    // a single one, so one video pays once.
    AdManager::GetReward.Unsubscribe(this);
    AdManager::GetReward.Subscribe(this, [this](AdsScene scene) { GetReward(scene); });
}

void UIBombPurchase::GetReward(AdsScene scene) {
    // The event is shared by the ad scenes; rewards for other scenes are not the shop's to pay.
    if (scene != AdsScene::Bomb) return;
    if (BombPurchaseCellView* cell = BombPurchaseController::curBombPurchaseCellView.Get())
        cell->OnVideoReward();
}

// Undoes what Refresh set up: the subscription, the remembered cell and the camera block.
void UIBombPurchase::Hide() {
    UIPage::Hide();
    AdManager::GetReward.Unsubscribe(this);
    BombPurchaseController::curBombPurchaseCellView = {};
    if (UIPaint* paint = UIPage::TryGetUIPage<UIPaint>()) {
        if (CardMaskController* canvas = paint->Cmc()) canvas->ChangeCameraAction(true);
    }
}
