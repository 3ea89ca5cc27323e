/*
 * Shows a long list with a small set of item objects that are moved and refilled as the player
 * scrolls. Init sizes the content and listens to the scroll view; when the first visible line
 * changes, SetUpdateRectItem pools the items that left the window and fills the indexes now
 * missing. UIWarpContentItem::SetIndex is the one place where an item is positioned and handed to
 * the owner's callback. AddItem and DelItem renumber live items through it, so the owner must
 * change its own list before calling them.
 */
#include "ui/UIWarpContent.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::UI {

void UIWarpContentItem::SetIndex(int value) {
    m_index = value;
    UIWarpContent* owner = m_warpContent.Get();
    engine::Object* object = GetObject();
    if (owner) object->GetTransform().SetLocalPosition(owner->GetLocalPositionByIndex(value));
    object->SetName("Item" + std::to_string(value));
    if (owner && owner->onInitializeItem && value >= 0) owner->onInitializeItem(*object, value);
}

// Init and Refresh stop here when a reference is unset, and the log tells which of the three it
// is.
bool UIWarpContent::CheckReferences() const {
    if (scrollRect.Get() && content.Get() && goItemTemplate.Get()) return true;
    engine::Log::Error(
        "UIWarpContent on '{}': missing a reference (scrollRect {}, content {}, goItemTemplate {})",
        GetObject()->Name(), scrollRect.Get() ? "set" : "none", content.Get() ? "set" : "none",
        goItemTemplate.Get() ? "set" : "none");
    return false;
}

void UIWarpContent::Init(int dataCount) {
    if (!CheckReferences() || dataCount < 1) return;
    if (dataCount != m_dataCount) {
        m_dataCount = dataCount;
        SetUpdateContentSize();
    }
    AddValueChangeListener();
    m_unUseItem.clear();
    listItem.clear();
    SetUpdateRectItem(0);
}

// Unlike Init this accepts 0, which makes the live range empty and sends every live item to the
// pool.
void UIWarpContent::Refresh(int dataCount) {
    if (!CheckReferences() || dataCount < 0) return;
    if (dataCount != m_dataCount) {
        m_dataCount = dataCount;
        SetUpdateContentSize();
    }
    SetUpdateRectItem(0);
}

void UIWarpContent::SetDataCount(int count) {
    if (count == m_dataCount) return;
    m_dataCount = count;
    SetUpdateContentSize();
}

void UIWarpContent::AddValueChangeListener() {
    engine::ScrollRect* view = scrollRect.Get();
    if (!view) return;
    // Init can run more than once, so old listeners go first or each scroll would be handled
    // several times. This also removes listeners that others put on the same scroll view.
    view->onValueChanged.RemoveAllListeners();
    engine::Handle<UIWarpContent> self(this);
    view->onValueChanged.AddListener(
        [self](engine::Vector2 position) {
            if (UIWarpContent* live = self.Get()) live->OnValueChanged(position);
        },
        this);
}

void UIWarpContent::OnValueChanged(engine::Vector2 position) {
    const float along = arrangement == Arrangement::Horizontal ? position.x : position.y;
    // Positions at or beyond either end leave the window as it is. Written as a negated range, the
    // test also turns away NaN.
    if (!(along > 0.0f && along < 1.0f)) return;
    const int line = GetCurScrollPerLineIndex();
    if (line != m_curScrollPerLineIndex) SetUpdateRectItem(line);
}

int UIWarpContent::GetCurScrollPerLineIndex() const {
    const engine::RectTransform* rect = content.Get();
    if (!rect) return 0;
    const engine::Vector2 offset = rect->AnchoredPosition();
    switch (arrangement) {
        case Arrangement::Vertical:
            return static_cast<int>(std::floor(std::fabs(offset.y) / (cellHeight + cellHeightSpace)));
        case Arrangement::Horizontal:
            return static_cast<int>(std::floor(std::fabs(offset.x) / (cellWidth + cellWidthSpace)));
    }
    return 0;
}

int UIWarpContent::Lines() const {
    // A maxPerLine of 0 or less counts as 1 here and in the other calculations, which keeps the
    // division valid.
    const int perLine = std::max(maxPerLine, 1);
    // A partly filled line takes a whole line: 7 items at 3 per line need 3.
    return static_cast<int>(std::ceil(static_cast<double>(m_dataCount) / perLine));
}

void UIWarpContent::SetUpdateContentSize() {
    engine::RectTransform* rect = content.Get();
    if (!rect) return;
    const auto lines = static_cast<float>(Lines());
    // An empty list would otherwise have -1 gaps. With 3 lines of 200, gaps of 10 and margins of
    // 5, the length is 600 + 20 + 10 = 630.
    const float gaps = std::max(lines - 1.0f, 0.0f);
    switch (arrangement) {
        case Arrangement::Vertical:
            rect->SetSizeWithCurrentAnchors(
                1, cellHeight * lines + cellHeightSpace * gaps + 2 * cellVerticalEdgeSpace);
            break;
        case Arrangement::Horizontal:
            rect->SetSizeWithCurrentAnchors(
                0, cellWidth * lines + cellWidthSpace * gaps + 2 * cellHorizontalEdgeSpace);
            break;
    }
}

engine::Vector3 UIWarpContent::GetLocalPositionByIndex(int index) const {
    const int perLine = std::max(maxPerLine, 1);
    const int line = index / perLine;
    const int slot = index % perLine;
    const auto q = static_cast<float>(line);
    const auto r = static_cast<float>(slot);
    switch (arrangement) {
        case Arrangement::Vertical:
            // The vertical margin also serves as the left margin.
            return {cellVerticalEdgeSpace + (cellWidth + cellWidthSpace) * r,
                    -cellVerticalEdgeSpace - (cellHeight + cellHeightSpace) * q, 0.0f};
        case Arrangement::Horizontal:
            return {cellHorizontalEdgeSpace + (cellWidth + cellWidthSpace) * q,
                    -cellVerticalEdgeSpace - (cellHeight + cellHeightSpace) * r, 0.0f};
    }
    return {};
}

void UIWarpContent::SetUpdateRectItem(int line) {
    if (line < 0) return;
    m_curScrollPerLineIndex = line;
    const int perLine = std::max(maxPerLine, 1);
    const int first = line * perLine;
    const int end = (line + viewCount) * perLine;
    const int liveEnd = std::min(end, m_dataCount);
    // Goes backwards because entries are erased on the way; the indexes still to be visited stay
    // valid.
    for (std::size_t i = listItem.size(); i-- > 0;) {
        UIWarpContentItem* item = listItem[i].Get();
        if (!item) {
            listItem.erase(listItem.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (item->Index() < first || item->Index() >= liveEnd) {
            item->SetIndex(-1);
            m_unUseItem.push_back(listItem[i]);
            listItem.erase(listItem.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (int d = first; d < end && d < m_dataCount; ++d) {
        if (UIWarpContentItem* item = GetItemByIndex(d))
            (void)item->InitData(d, contentType);
        else
            CreateItem(d);
    }
}

void UIWarpContent::CreateItem(int dataIndex) {
    UIWarpContentItem* item = nullptr;
    // Pooled items may have been destroyed in the meantime, so dead handles are dropped until a
    // live one turns up. Only an empty pool leads to a new copy of the template.
    while (!item && !m_unUseItem.empty()) {
        item = m_unUseItem.front().Get();
        m_unUseItem.pop_front();
    }
    if (!item) {
        engine::Object* object = AddChild(goItemTemplate.Get(), content.Get());
        if (!object) return;
        item = &object->GetOrAddComponent<UIWarpContentItem>();
    }
    item->GetObject()->SetActive(true);
    // The owner must be set before SetIndex, which takes both the position and the fill callback
    // from it. The item is also in listItem by then, so GetItemByIndex finds it from within the
    // callback.
    item->SetWarpContent(this);
    listItem.emplace_back(item);
    item->SetIndex(dataIndex);
    (void)item->InitData(dataIndex, contentType);
}

bool UIWarpContent::IsExistDataByDataIndex(int dataIndex) const {
    return GetItemByIndex(dataIndex) != nullptr;
}

UIWarpContentItem* UIWarpContent::GetItemByIndex(int dataIndex) const {
    for (const auto& handle : listItem)
        if (UIWarpContentItem* item = handle.Get(); item && item->Index() == dataIndex) return item;
    return nullptr;
}

void UIWarpContent::AddItem(int dataIndex) {
    // An index equal to the count is allowed and appends.
    if (dataIndex < 0 || dataIndex > m_dataCount) return;
    bool lastLive = false;
    // Checked against the count before it grows, because the answer decides how the live items are
    // treated below.
    for (const auto& handle : listItem)
        if (const UIWarpContentItem* item = handle.Get(); item && item->Index() >= m_dataCount - 1)
            lastLive = true;
    m_dataCount += 1;
    SetUpdateContentSize();
    for (std::size_t i = listItem.size(); i-- > 0;) {
        UIWarpContentItem* item = listItem[i].Get();
        if (!item || item->Index() < dataIndex) continue;
        // With the last item live the items move with their data; otherwise each is refilled with
        // the data now at its index.
        item->SetIndex(lastLive ? item->Index() + 1 : item->Index());
    }
    // Shifting leaves the new index without an item. With 0 to 4 live and an insert at 2, the old
    // 2, 3 and 4 become 3, 4 and 5, and this call fills 2.
    if (lastLive) SetUpdateRectItem(GetCurScrollPerLineIndex());
}

void UIWarpContent::DelItem(int dataIndex) {
    if (dataIndex < 0 || dataIndex >= m_dataCount) return;
    const auto live = static_cast<int>(listItem.size());
    const int old = m_dataCount;
    m_dataCount -= 1;
    SetUpdateContentSize();
    for (std::size_t i = listItem.size(); i-- > 0;) {
        UIWarpContentItem* item = listItem[i].Get();
        if (!item) continue;
        if (item->Index() == dataIndex) {
            // The handle is copied before the erase, which would invalidate a reference into the
            // vector.
            engine::Handle<UIWarpContentItem> handle = listItem[i];
            listItem.erase(listItem.begin() + static_cast<std::ptrdiff_t>(i));
            // With fewer live items than data, the freed object is pooled, ready for data that
            // moves into the window. If every data item had its own object, none is waiting for
            // one, so it is destroyed.
            if (live < old) {
                item->SetIndex(-1);
                m_unUseItem.push_back(handle);
            } else {
                GetWorld()->Destroy(*item->GetObject());
            }
        } else if (item->Index() > dataIndex) {
            item->SetIndex(item->Index() - 1);
        }
    }
    const int line = GetCurScrollPerLineIndex();
    // The window starts one line before the scroll line. That earlier line is also remembered as
    // current, so the next scroll event inside the range sees a difference and moves the window
    // on.
    SetUpdateRectItem(line > 0 ? line - 1 : line);
}

engine::Object* UIWarpContent::AddChild(const engine::Object* itemTemplate, engine::RectTransform* parent) {
    if (!itemTemplate || !parent) {
        engine::Log::Error("UIWarpContent on '{}': no item template or content to add an item to",
                           GetObject()->Name());
        return nullptr;
    }
    engine::Object& copy =
        GetWorld()->Instantiate(*itemTemplate, parent->GetObject(), engine::KeepPlacement::Local);
    // The copy takes the content's layer, whatever layer the template is on.
    copy.SetLayer(parent->GetObject()->Layer());
    return &copy;
}

void UIWarpContent::OnDestroy() {
    scrollRect = {};
    content = {};
    goItemTemplate = {};
    // The callback can hold references to its owner, so it is released together with the handles.
    onInitializeItem = nullptr;
    listItem.clear();
    m_unUseItem.clear();
}

}  // namespace Vantrel::UI
