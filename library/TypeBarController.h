#pragma once
// The category bar of the main menu: one tab per shown category, in the pager's order, the
// current tab marked and a neighbour of it kept in view. A tap turns the pager (through
// `onTabPicked`), and taps are locked for one bar scroll after it. Tab widths grow with the
// number of characters of the name (UTF-8 code points, not bytes). The New tab carries the
// limited-free badge and its red dot while the New page is not on the tab bar; the "Activity"
// tab's dot stays on from a won activity picture until the tab is picked.

#include "core/CardVO.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/scroller/Scroller.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
class UiImage;
class Object;
}  // namespace engine

struct TypeCellViewData {
    int index = 0;
    std::string typeTheme;
    bool isSelected = false;
    std::string categoryID;
    std::string category;

    void InitDatas(int i, std::string theme, std::string id, std::string key) {
        index = i;
        typeTheme = std::move(theme);
        categoryID = std::move(id);
        category = std::move(key);
    }
    void SetSelectedFlag(bool selected) { isSelected = selected; }
};

// Code points of a UTF-8 text; a stray continuation byte counts as nothing.
[[nodiscard]] std::size_t Utf8Length(std::string_view text);
// The bar's width for a tab name: the unit a character, the Chinese unit at least for a wide
// (East Asian) one, and never below the minimum.
[[nodiscard]] float TabWidth(std::string_view name, float unitPerCharacter, float minWidth);

class TypeBarController;

class TypeCellView final : public engine::CellView {
public:
    static constexpr int typeSelectedFontSize = 70;
    static constexpr int typeUnSelectedFontSize = 60;

    std::shared_ptr<TypeCellViewData> thisData;
    engine::Handle<TypeBarController> bar;

    static constexpr float kSelectSeconds = 0.2f;

    void SetData(std::shared_ptr<TypeCellViewData> data);
    void ChangeSelectedState(bool selected);
    // The marker under the name; a selected one grows to the name's width.
    void ShowSelectedState(bool selected);
    void OnClick();
    void RecyleCell();
    void SetRedDot(bool shown);
    [[nodiscard]] bool IsNewTab() const;
    [[nodiscard]] bool IsActivityTab() const;

protected:
    void Awake() override;

private:
    engine::Handle<engine::Text> m_cellText;
    engine::Handle<engine::Object> m_selectedImg;
    engine::Handle<engine::Object> m_redDot;
    engine::Handle<engine::Object> m_resIcon;
};

class TypeBarController final : public engine::Component, public engine::ScrollerDataSource {
public:
    static constexpr float kMinWidth = 200.0f;
    static constexpr float kCellSizeUnit = 43.0f;
    static constexpr float kChineseCellSizeUnit = 43.0f * 2.5f;

    engine::Handle<TypeCellView> cellViewTemplate;
    float hScrollerTweenTime = 0.2f;
    bool canClickTypeCell = true;
    float timer = 0.0f;
    float colorCellSizeUnit = kCellSizeUnit;
    float minWidth = kMinWidth;
    // The pager's turn to a tab's position, after a tap.
    std::function<void(int index)> onTabPicked;

    void CreateTypeBar(const std::vector<CategoryPtr>& categories);
    void RefreshTypeBar();
    void CleanData();
    void SetDefaultSelected(const std::shared_ptr<TypeCellViewData>& data);
    void CheckNeighborInScreen(bool left, bool immediate);
    void CheckMoveToTarget(int index, bool isLeft, bool immediate);
    // Turns bar and pager to the tab named by a text id at once, and runs `then` a frame later;
    // false when no tab has that name (`then` still runs).
    bool MoveToType(int textId, std::function<void()> then = {});
    // The same turn one frame later, from the achievement popup's look action.
    void MoveToTargetType(int textId);
    void OnCellClicked(TypeCellView& cell);

    [[nodiscard]] static int GetTypeIndex(std::string_view key);
    [[nodiscard]] static std::string GetStringOfText(std::string_view key);
    [[nodiscard]] std::shared_ptr<TypeCellViewData> GetCellViewDataByIndex(int index) const;
    [[nodiscard]] std::shared_ptr<TypeCellViewData> GetCellViewDataByType(std::string_view name) const;
    [[nodiscard]] TypeCellView* GetCellViewByData(const std::shared_ptr<TypeCellViewData>& data) const;
    [[nodiscard]] int GetPaletteLength() const { return static_cast<int>(_data.size()); }
    [[nodiscard]] int CurIndex() const { return curIndex; }
    [[nodiscard]] const std::shared_ptr<TypeCellViewData>& CurTypeData() const { return curTypeData; }
    [[nodiscard]] engine::Scroller* Scroller() const { return hScroller.Get(); }
    // Set by the activities when they grant an activity picture.
    [[nodiscard]] bool IsAddNewActivityCard() const { return _isAddNewActivityCard; }
    void SetIsAddNewActivityCard(bool added) { _isAddNewActivityCard = added; }

    int GetNumberOfCells(engine::Scroller& scroller) override;
    float GetCellViewSize(engine::Scroller& scroller, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& scroller, int dataIndex, int cellIndex) override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::Scroller> hScroller;
    std::vector<std::shared_ptr<TypeCellViewData>> _data;
    std::shared_ptr<TypeCellViewData> curTypeData;
    int curIndex = 0;
    bool _isAddNewActivityCard = false;

    [[nodiscard]] engine::Task<> RunNextFrame(std::function<void()> action);
};
