#pragma once
// The vector page's palette strip: one cell per unfinished colour, in palette order, on a
// recycling scroller that keeps only the cells in view. A tap on a cell selects its colour; a
// finished colour's cell fades, shrinks and rises, then leaves the strip and the next unfinished
// colour is selected. The colour bar decides what is selected; the strip shows it.

#include "coloring/control/Coloring.h"

#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/scroller/Scroller.h"
#include "engine/ui/Ui.h"

#include <vector>

namespace Brushvale {

// One colour's cell: its swatch, its number (group + 1) and the selection tag.
class PaletteController final : public engine::CellView {
public:
    // The number is grey on a light colour (weighted brightness above 0.85), white otherwise.
    [[nodiscard]] static engine::Color NumberColour(const Vantrel::Data::Rgba& colour);

    void SetItemData(const Vantrel::Data::MaterialInfo& itemData, int index);
    void SetIndex(int groupID);
    void Setcolor(const Vantrel::Data::Rgba& colour);
    void ShowCompleteFillUI(bool completed);
    void SetItemSelected(bool selected);
    void OnColorClick();
    // The finished colour's flight; at its end the entry leaves the strip.
    void ShowComplete();
    void ReleaseColorCell();

    [[nodiscard]] int Index() const { return _index; }
    [[nodiscard]] int GroupID() const { return _groupID; }
    [[nodiscard]] bool IsSelected() const { return _isSelected; }
    [[nodiscard]] const Vantrel::Data::MaterialInfo& ItemData() const { return _itemData; }
    [[nodiscard]] bool IsFlying() const { return _flying; }

    engine::Handle<engine::Button> _myButton;
    engine::Handle<engine::UiImage> selectedTag;
    engine::Handle<engine::UiImage> colorImg;
    engine::Handle<engine::Text> _numberText;

protected:
    void Awake() override;

private:
    void Bind();
    engine::Task<> FlyAway();

    const engine::Object* m_boundTo = nullptr;
    int _groupID = 0;
    bool _isSelected = false;
    int _index = -1;
    bool _flying = false;
    Vantrel::Data::MaterialInfo _itemData;
};

class ColorBtnManager final : public engine::Component,
                              public engine::ScrollerDataSource,
                              public Vantrel::Control::ColorBarView {
public:
    static constexpr float kCellSize = 161.0f;
    // More colours than this left after a removal: the strip jumps to the next colour.
    static constexpr int kJumpAbove = 5;

    void CloseExpandWidth();

    // ---- the colour bar's view ----
    void TrySetItemProgress(int groupID) override;
    void SetColorBarCtrl(Vantrel::Control::ColorBarControl* control) override;
    void TrySetItemSelected(int groupID, bool selected) override;
    void TrySetItemCompleted(int groupID) override;
    void DeleteItemData(const Vantrel::Data::MaterialInfo& info) override;
    void TestDelete();

    // ---- the recycling list ----
    int GetNumberOfCells(engine::Scroller& scroller) override;
    float GetCellViewSize(engine::Scroller& scroller, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& scroller, int dataIndex, int cellIndex) override;
    void RecycleCell(engine::CellView&) {}

    // The cell of the group among the cells in view, or null.
    [[nodiscard]] PaletteController* GetShownItemByItemValue(int group) const;
    [[nodiscard]] const std::vector<Vantrel::Data::MaterialInfo>& DataList() const { return dataList; }
    [[nodiscard]] engine::Scroller* Scroller() const { return hScroller.Get(); }
    // The colour bar of the registered colouring control, or null.
    [[nodiscard]] static Vantrel::Control::ColorBarControl* Bar();

    engine::Handle<engine::Scroller> hScroller;
    engine::Handle<PaletteController> cellViewTemplate;
    engine::Handle<engine::HorizontalLayoutGroup> horizonGrp;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<> RemoveItemData(Vantrel::Data::MaterialInfo info);

    std::vector<Vantrel::Data::MaterialInfo> dataList;
};

}  // namespace Brushvale
