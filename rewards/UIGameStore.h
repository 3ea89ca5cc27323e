#pragma once
// The token store: a popup page listing the store's token-priced items in up to three sections
// (promotion, grid, bar), each item with its icon, description, price, a New or Sale flag and, for
// an item owned once bought, whether it is owned. A buy takes the tokens (after a confirmation
// above the warehouse's confirm line) and grants the item's hints, tokens and bombs at once.

#include "rewards/GameStoreItemData.h"

#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/scroller/Scroller.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One section of the list.
struct StoreCellData {
    static constexpr float _scaleRatio_Phone = 1.0f;
    static constexpr float _scaleRatio_Pad = 1.2f;
    static constexpr int kGridTitleText = 265;
    static constexpr int kBarTitleText = 266;

    float cellSize = 0.0f;
    GSItemType type = GSItemType::Grid;
    std::string title;
    std::vector<GameStoreItemData> dataList;

    void InitData(GSItemType sectionType, std::vector<GameStoreItemData> items);
    // ratio x (rows x height + (rows - 1) x rowSpacing + title and paddings), rows = ceil(count / col).
    [[nodiscard]] static float GetSize(float height, std::size_t count, int col, float rowSpacing,
                                       float titleHeight, float titleSpacing, float upperPadding,
                                       float lowerPadding);
    [[nodiscard]] static float GetScaleRatio();
};

using BuyClick = std::function<void(const GameStoreItemData&)>;

// One item: icon, description, price or owned mark, flag. The grid and the bar use the same view on
// their own templates.
class StoreItemView final : public engine::Component {
public:
    static constexpr int kOwnedText = 269;
    static constexpr int kNewFlagText = 268;
    static constexpr int kSaleFlagText = 267;
    static constexpr std::string_view kColorNew = "#FF7D1DFF";
    static constexpr std::string_view kColorSale = "#E80169FF";

    BuyClick OnBuyClick;

    void SetData(const GameStoreItemData& data);
    void Show();
    [[nodiscard]] const GameStoreItemData& Data() const { return _data; }
    [[nodiscard]] static std::string GetFlagText(GSItemFlag flag);

protected:
    void Awake() override;

private:
    void OnBuyButtonClick();

    GameStoreItemData _data;
};

// A section cell of the list (the promotion and grid sections share the grid's template).
class StoreSectionView final : public engine::CellView {
public:
    static constexpr std::string_view kGridItemTemplate = "UI/Prefabs/GameStore/StoreGridItem";
    static constexpr std::string_view kBarItemTemplate = "UI/Prefabs/GameStore/StoreBarItem";

    BuyClick OnBuyClick;

    void SetData(const StoreCellData& data);
    [[nodiscard]] const StoreCellData& Data() const { return _data; }
    [[nodiscard]] std::vector<StoreItemView*> Items() const;

private:
    void InitItem(const std::vector<GameStoreItemData>& dataList);

    StoreCellData _data;
};

// The list of sections on the page's "ContentPanel", the data source of its recycling scroller.
class GameStoreController final : public engine::Component, public engine::ScrollerDataSource {
public:
    static constexpr std::string_view _promotionTemplatePath = "UI/Prefabs/GameStore/StoreGridView";
    static constexpr std::string_view _gridTemplatePath = "UI/Prefabs/GameStore/StoreGridView";
    static constexpr std::string_view _barTemplatePath = "UI/Prefabs/GameStore/StoreBarView";
    static constexpr int kConfirmText = 219;  // {0}: the price
    static constexpr int kBoughtText = 13;
    static constexpr int kTooFewTokensText = 271;

    // Rebuilds the sections from the catalogue and shows the list from its top.
    void LoadData();
    void OnBuyButtonClick(const GameStoreItemData& data);

    // Every token purchase: a price up to the confirm line is paid at once, a higher one after the
    // player confirms; too few tokens buys nothing and says so; a price of 0 is a data error. A
    // negative cost (no price) does nothing.
    static void PurchaseItemByToken(int cost, std::function<void()> onSuccess);
    // Pays and runs onSuccess, then the "bought" toast; false (and a message) when nothing was bought.
    static bool SpendToken(int cost, const std::function<void()>& onSuccess);
    // Records the item as owned and grants its contents.
    static void GetItem(const GameStoreItemData& data);
    // The painting page's hint or bomb counter, when it is shown.
    static void RefreshPaint(GSItemId itemId);

    [[nodiscard]] const std::vector<StoreCellData>& Sections() const { return _data; }

    int GetNumberOfCells(engine::Scroller& scroller) override;
    float GetCellViewSize(engine::Scroller& scroller, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& scroller, int dataIndex, int cellIndex) override;

protected:
    void Awake() override;

private:
    [[nodiscard]] StoreSectionView* TemplateOf(GSItemType type) const;

    engine::Handle<engine::Scroller> scroller;
    std::vector<StoreCellData> _data;
    engine::Handle<StoreSectionView> m_gridTemplate;
    engine::Handle<StoreSectionView> m_barTemplate;
};

class UIGameStore final : public UIPage, public BackKeyTarget {
public:
    static constexpr int kTitleText = 264;
    static constexpr float _scaleRatio_Pad = 1.2f;

    UIGameStore() : UIPage("UIGameStore") {}
    void Awake(engine::Object& view) override;
    void Refresh() override;
    void InitData();
    void OnCloseButtonClick() { CloseUI(); }
    // Closes the page for good; its next show builds it again.
    void CloseUI();
    Outcome OnBackKey() override {
        CloseUI();
        return Outcome::Removed;
    }

    [[nodiscard]] GameStoreController* Controller() const { return _controller.Get(); }

private:
    engine::Handle<engine::Text> _title;
    engine::Handle<engine::RectTransform> _tokenBar;
    engine::Handle<GameStoreController> _controller;
    engine::Vector2 _tokenBarPos;
};

// The token counter: shows the balance, and every write of it while the bar is shown. Page
// templates that show the balance carry it (the store's child "TokenBar", the theme page's bar).
class TokenBar final : public engine::Component {
public:
    // Balances from here on show as "999+": the bar has room for three digits.
    static constexpr int kShownLimit = 1000;
    static constexpr std::string_view kCappedText = "999+";

    [[nodiscard]] static std::string CountText(int balance);
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
