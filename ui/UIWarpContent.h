#pragma once
// A recycling grid on a scroll view: the content is sized as if every data item were present,
// but only the items of `viewCount` lines around the scroll position are live; they are placed by
// arithmetic from cell size, gaps and margins, and the ones that leave the window wait in a pool.
// The owner fills an item from its own list in `onInitializeItem` by the item's data index.
//
// Layout (content pivot and item pivots at the top left, y down the content): line q, slot r of
// data index i = (i / maxPerLine, i mod maxPerLine). Vertical grids stack lines downwards,
// horizontal grids put lines side by side to the right; each line is one cell plus one gap long,
// and the first line starts after the margin of its axis.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/scroller/Scroller.h"
#include "engine/ui/Ui.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Vantrel::UI {

enum class Arrangement { Horizontal = 0, Vertical = 1 };
enum class EContentType { MainMenu = 0, MyArtWork = 1, ThemePage = 2 };

class UIWarpContent;

class UIWarpContentItem : public engine::Component {
public:
    [[nodiscard]] int Index() const { return m_index; }
    // Places the item for the index, names it "Item<index>" and, for an index of 0 or more, hands
    // it to the owner's callback.
    void SetIndex(int value);
    void SetWarpContent(UIWarpContent* owner) { m_warpContent = engine::Handle<UIWarpContent>(owner); }
    [[nodiscard]] UIWarpContent* WarpContent() const { return m_warpContent.Get(); }

    virtual bool InitData(int index, EContentType type) {
        (void)index, (void)type;
        return true;
    }
    virtual void OnClick() {}
    virtual void AddListener() {}

protected:
    void OnDestroy() override { m_warpContent = {}; }

private:
    int m_index = -1;
    engine::Handle<UIWarpContent> m_warpContent;
};

class UIWarpContent : public engine::Component {
public:
    using OnInitializeItem = std::function<void(engine::Object& item, int dataIndex)>;

    OnInitializeItem onInitializeItem;
    EContentType contentType = EContentType::MainMenu;
    Arrangement arrangement = Arrangement::Horizontal;
    int maxPerLine = 1;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    float cellWidthSpace = 0.0f;
    float cellHeightSpace = 0.0f;
    float cellHorizontalEdgeSpace = 0.0f;
    float cellVerticalEdgeSpace = 0.0f;
    int viewCount = 5;
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<engine::RectTransform> content;
    engine::Handle<engine::Object> goItemTemplate;
    // Live items in the order they joined.
    std::vector<engine::Handle<UIWarpContentItem>> listItem;

    void Init(int dataCount);
    void Refresh(int dataCount);
    void SetDataCount(int count);
    void AddValueChangeListener();
    void AddItem(int dataIndex);
    void DelItem(int dataIndex);
    [[nodiscard]] engine::Vector3 GetLocalPositionByIndex(int index) const;
    [[nodiscard]] UIWarpContentItem* GetItemByIndex(int dataIndex) const;
    void CleanData() {}

    [[nodiscard]] int DataCount() const { return m_dataCount; }
    [[nodiscard]] int CurScrollPerLineIndex() const { return m_curScrollPerLineIndex; }
    [[nodiscard]] std::size_t PooledCount() const { return m_unUseItem.size(); }
    // The line index the current scroll position shows.
    [[nodiscard]] int GetCurScrollPerLineIndex() const;

protected:
    void OnDestroy() override;

private:
    void OnValueChanged(engine::Vector2 position);
    void SetUpdateRectItem(int line);
    void CreateItem(int dataIndex);
    [[nodiscard]] bool IsExistDataByDataIndex(int dataIndex) const;
    void SetUpdateContentSize();
    engine::Object* AddChild(const engine::Object* itemTemplate, engine::RectTransform* parent);
    [[nodiscard]] bool CheckReferences() const;
    [[nodiscard]] int Lines() const;

    int m_dataCount = 0;
    int m_curScrollPerLineIndex = -1;
    std::deque<engine::Handle<UIWarpContentItem>> m_unUseItem;
};

}  // namespace Vantrel::UI

// The base of the row cells the library's vertical lists hand to the list scroller: up to three
// picture cards of a list type; recycling a page releases every row under it.
class VerCellView : public engine::CellView {
public:
    virtual void SetDataBase(const std::string& card1, const std::string& card2, const std::string& card3,
                             const std::string& typeStr) {
        (void)card1, (void)card2, (void)card3, (void)typeStr;
    }
    virtual void RecyleCellBase() {}
};
