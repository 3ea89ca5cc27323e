#pragma once
// The bomb shop over the painting page: a row of bomb packs from the global configuration, each
// given for one rewarded video (a few a day) or bought with tokens. The painting camera ignores
// touches while it is up.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"
#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class AdsScene : std::int32_t;
struct GlobalConfigVo;

struct BombPurchaseData {
    static constexpr int kVideoPack = 4;
    int id = 0;
    int purchaseType = 0;  // kVideoPack: one rewarded video; anything else: tokens
    int moneyCount = 0;
    int purchaseCount = 0;
    bool isSellfast = false;
    std::string iconName;
    [[nodiscard]] bool IsVideoPack() const { return purchaseType == kVideoPack; }
    bool operator==(const BombPurchaseData&) const = default;
};

// Packs from entry "18": ";" between packs, "," between the six fields. A pack with a missing or
// non-numeric field, or a negative price or count, is skipped with a log line.
[[nodiscard]] std::vector<BombPurchaseData> ParseBombPacks(std::string_view var);

// The token balance and its payment; the warehouse answers (rewards' module provides it).
// answered by rewards/: TokenBalance
class TokenBalance {
public:
    virtual ~TokenBalance() = default;
    [[nodiscard]] virtual int Token() const = 0;
    // Takes the price from the balance; false when the balance is below it or the price is no
    // valid price (0 or less), and then nothing is taken.
    [[nodiscard]] virtual bool SpendToken(int price) = 0;
};

// Video packs taken today, under a dated key of its own: a new day reads 0 whoever asked first.
class BombVideoCount {
public:
    static constexpr std::string_view kKey = "AdCountRewardBombDay";
    [[nodiscard]] static int Today();
    static void SetToday(int value);
    // Entry "20" when it holds an integer, else the built-in cap.
    [[nodiscard]] static int Cap(const std::vector<GlobalConfigVo>& config);
};

class BombPurchaseCellView final : public engine::Component {
public:
    static constexpr std::string_view kVideoTint = "#b085fb";
    static constexpr std::string_view kTokenTint = "#db8fe9";

    void InitData(const BombPurchaseData& pack, int videoCap);
    void OnClickAdPurchase();
    void OnClickMonryPurcahse();
    // The reward of this cell's video.
    void OnVideoReward();
    void OnClose();
    void UpdateAdsNum();

    [[nodiscard]] const BombPurchaseData& thisData() const { return m_pack; }

private:
    BombPurchaseData m_pack;
    int m_cap = 0;
};

class BombPurchaseController {
public:
    static inline engine::Handle<BombPurchaseCellView> curBombPurchaseCellView;
    static constexpr float kCellSize = 352.0f;
    static constexpr std::string_view kCellTemplate = "UI/Prefabs/Bomb/BombPurchaseCell";

    // Rebuilds the cells under content from the configuration; without entry "18" nothing changes.
    void InitData(engine::Object& content);
    [[nodiscard]] const std::vector<BombPurchaseData>& bombDatas() const { return m_packs; }
    [[nodiscard]] const std::vector<engine::Handle<BombPurchaseCellView>>& cells() const { return m_cells; }
    [[nodiscard]] int videoCap() const { return m_cap; }

private:
    std::vector<BombPurchaseData> m_packs;
    std::vector<engine::Handle<BombPurchaseCellView>> m_cells;
    int m_cap = 0;
};

class UIBombPurchase final : public UIPage, public BackKeyTarget {
public:
    static constexpr int kTitleText = 218;
    static constexpr int kCapReachedText = 216;
    static constexpr int kBoughtText = 13;

    UIBombPurchase();
    ~UIBombPurchase() override;
    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;
    // The back key closes the shop as its close button does.
    Outcome OnBackKey() override {
        Hide();
        return Outcome::Stays;
    }
    void GetReward(AdsScene scene);
    [[nodiscard]] BombPurchaseController& controller() { return m_controller; }

private:
    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Object> content;
    BombPurchaseController m_controller;
};
