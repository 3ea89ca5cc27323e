/*
 * Feeds pages to a horizontal scroller and keeps the selected page in step with drags, tab presses
 * and direct jumps. InitData builds the page data and CreateTypePage then reloads the scroller,
 * which asks back for cells through GetCellView. Page data, templates and page numbers share one
 * index, so a page's id is its position in all of them. Each way of changing page checks the
 * index, moves the scroller, updates the selection and finally copies it into the paged scroll
 * view.
 */
#include "ui/HorPageController.h"

#include "ui/UIRoot.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include <algorithm>

void HorPageController::Awake() {
    if (!hScroller.Get())
        hScroller = engine::Handle<engine::Scroller>(GetObject()->GetComponent<engine::Scroller>());
    if (engine::Scroller* scroller = hScroller.Get()) {
        scroller->SetDelegate(this);
        // Cleared before adding, so a recycled cell reaches one handler and is not shifted away
        // twice.
        scroller->cellViewWillRecycle.RemoveAllListeners();
        // The listener holds a handle instead of a bare pointer, so a recycle raised after the
        // pager is gone does nothing.
        engine::Handle<HorPageController> self(this);
        scroller->cellViewWillRecycle.AddListener(
            [self](engine::CellView& cell) {
                if (HorPageController* live = self.Get()) live->RecycleCellView(cell);
            },
            this);
    }
    m_page = engine::Handle<ScrollRectPage>(GetObject()->GetComponent<ScrollRectPage>());
    if (ScrollRectPage* page = m_page.Get())
        page->endDragEvent.Subscribe(this, &HorPageController::OnEndDrag);
}

void HorPageController::OnDestroy() {
    // The delegate is cleared only while it is still this pager; another one may have taken over
    // the scroller.
    if (engine::Scroller* scroller = hScroller.Get(); scroller && scroller->Delegate() == this)
        scroller->SetDelegate(nullptr);
    if (ScrollRectPage* page = m_page.Get())
        page->endDragEvent.Unsubscribe(this, &HorPageController::OnEndDrag);
}

// An empty list returns before anything is cleared, so the former pages stay. The selection is not
// touched here: CreateTypePage has to follow, or CurTypeData still answers a page of the former
// list.
void HorPageController::InitData(const std::vector<HorPageData>& pageDataList, bool isUseCachePostion) {
    if (pageDataList.empty()) {
        engine::Log::Info("[HorPageController] pageDataList is null");
        return;
    }
    m_cellList.clear();
    m_data.clear();
    m_viewTemplateList.clear();
    for (std::size_t i = 0; i < pageDataList.size(); ++i) {
        const HorPageData& entry = pageDataList[i];
        auto data = std::make_shared<TypePageViewData>();
        data->id = static_cast<int>(i);
        data->typeContent = entry.type;
        data->picList = entry.dataList;
        if (isUseCachePostion)
            if (auto found = m_typePositionDic.find(entry.type); found != m_typePositionDic.end())
                data->YOffset = found->second;
        // Offsets are recorded whether or not this call restored them, so a later call with the
        // flag set can bring them back. The key is the type name, so pages of the same type share
        // one offset.
        data->OnScrollPositionChanged.Subscribe(
            this, [this](const std::string& type, float offset) { m_typePositionDic[type] = offset; });
        m_data.push_back(std::move(data));
        m_viewTemplateList.emplace_back(entry.viewTemplate);
    }
}

void HorPageController::CreateTypePage() {
    // Reloading comes first so that a view bound during it can be found by the selection below.
    if (engine::Scroller* scroller = hScroller.Get()) scroller->ReloadData(0.0f);
    SetDefaultSelected(nullptr);
}

std::shared_ptr<TypePageViewData> HorPageController::GetPageViewDataByID(int index) const {
    if (index < 0 || index >= PageCount()) return nullptr;
    return m_data[static_cast<std::size_t>(index)];
}

std::shared_ptr<TypePageViewData> HorPageController::CurTypeData() const {
    if (m_curTypeData) return m_curTypeData;
    return m_data.empty() ? nullptr : m_data.front();
}

TypePageView* HorPageController::GetPageViewByData(const std::shared_ptr<TypePageViewData>& data) const {
    // Compares the shared pointers, not the type names, so data from an earlier InitData never
    // matches a page of the present one.
    for (const auto& handle : m_cellList)
        if (TypePageView* view = handle.Get(); view && data && view->thisData == data) return view;
    return nullptr;
}

void HorPageController::SetDefaultSelected(const std::shared_ptr<TypePageViewData>& data) {
    std::shared_ptr<TypePageViewData> chosen = data ? data : (m_data.empty() ? nullptr : m_data.front());
    // Both conditions are needed: when the page is unchanged but its view was not found last time,
    // or has since been destroyed, the lookup runs again.
    if (m_curType.Get() && chosen == m_curTypeData) return;
    m_curTypeData = chosen;
    m_curType = engine::Handle<TypePageView>(GetPageViewByData(chosen));
}

void HorPageController::UpdatePageFields() {
    ScrollRectPage* page = m_page.Get();
    if (!page) return;
    if (m_curTypeData) page->curTypeId = m_curTypeData->id;
    page->typeCount = PageCount();
}

void HorPageController::ChangePageByTypeBarOrDrag(int index, std::function<void()> action) {
    std::shared_ptr<TypePageViewData> data = GetPageViewDataByID(index);
    if (!data) return;
    if (engine::Scroller* scroller = hScroller.Get()) {
        engine::Handle<HorPageController> self(this);
        scroller->JumpToDataIndex(
            data->id, 0.0f, 0.0f, true, hScrollerTweenTime, hScrollerTweenType,
            [self, index] {
                // curIndex changes when the jump reports its end, while the selection below
                // changes at once; during the tween the two can differ.
                if (HorPageController* live = self.Get()) live->curIndex = index;
            },
            engine::LoopJumpDirection::Closest);
    }
    SetDefaultSelected(data);
    // The action already sees the new selection, but the paged scroll view still holds the old
    // curTypeId until the next line.
    if (action) action();
    UpdatePageFields();
}

// Jumps without a tween and leaves curIndex alone, so a caller that relies on it sets it itself.
void HorPageController::JumpToPage(int index) {
    std::shared_ptr<TypePageViewData> data = GetPageViewDataByID(index);
    if (!data) return;
    if (engine::Scroller* scroller = hScroller.Get()) scroller->JumpToDataIndex(index);
    SetDefaultSelected(data);
    UpdatePageFields();
}

void HorPageController::OnEndDrag(int target, std::function<void(bool)> answer) {
    // With three pages, targets -1 and 3 are answered false and change nothing, while 0 to 2 are
    // accepted. The event is raised last, so its listeners find the new page selected.
    if (!GetPageViewDataByID(target)) {
        if (answer) answer(false);
        return;
    }
    if (answer) answer(true);
    ChangePageByTypeBarOrDrag(target, nullptr);
    OnChangePageEvent.Raise(target);
}

int HorPageController::GetNumberOfCells(engine::Scroller&) { return PageCount(); }

float HorPageController::GetCellViewSize(engine::Scroller& scroller, int) {
    // Every page is one reference width wide; without a UI root, one view width.
    if (UIRoot* root = UIRoot::Existing()) return root->referenceResolution().x;
    return scroller.ViewSize();
}

engine::CellView* HorPageController::GetCellView(engine::Scroller& scroller, int dataIndex, int) {
    if (dataIndex < 0 || dataIndex >= PageCount()) return nullptr;
    TypePageView* viewTemplate = m_viewTemplateList[static_cast<std::size_t>(dataIndex)].Get();
    if (!viewTemplate) return nullptr;
    auto* view = dynamic_cast<TypePageView*>(scroller.GetCellView(*viewTemplate));
    if (!view) return nullptr;
    const engine::Handle<TypePageView> handle(view);
    // The scroller can hand out a view it recycled earlier, so the handle is added only when it is
    // not yet listed.
    if (std::find(m_cellList.begin(), m_cellList.end(), handle) == m_cellList.end())
        m_cellList.push_back(handle);
    engine::Object& object = *view->GetObject();
    // Running tweens are finished before the positions are set; left alive, one could move the
    // reused page again afterwards.
    if (engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull())
        tweens->KillTweensOf(&object, engine::KillMode::Complete);
    engine::Transform& transform = object.GetTransform();
    const engine::Vector3 local = transform.LocalPosition();
    transform.SetLocalPosition({local.x, local.y, 0.0f});
    if (engine::Object* container = object.FindChild("Container"))
        container->GetTransform().SetLocalPosition({});
    const std::shared_ptr<TypePageViewData>& data = m_data[static_cast<std::size_t>(dataIndex)];
    view->SetData(data);
    object.SetName("Page_" + data->typeContent);
    return view;
}

void HorPageController::RecycleCellView(engine::CellView& cell) {
    auto* view = dynamic_cast<TypePageView*>(&cell);
    if (!view) return;
    view->RecyclePageView();
    engine::Transform& transform = view->GetObject()->GetTransform();
    // The shift is relative: a page at (200, 0) goes to (10200, 10000) and keeps its z.
    transform.SetPosition(transform.Position() + engine::Vector3{10000.0f, 10000.0f, 0.0f});
}

void PreparePagerObject(engine::Object& object) {
    engine::World& world = object.GetWorld();
    engine::Object* container = object.FindChild("Container");
    if (!container) container = &engine::CreateUiObject(world, "Container", &object);
    // A drag on the empty parts of the pager needs a raycast target.
    if (!object.GetComponent<engine::Graphic>())
        object.AddComponent<engine::UiImage>().SetColor({1, 1, 1, 0});
    if (!object.GetComponent<engine::RectMask2D>()) object.AddComponent<engine::RectMask2D>();
    // ScrollRectPage and Scroller both have to be on the object before MakePager adds the pager,
    // whose Awake looks them up there.
    auto& page = object.AddComponent<ScrollRectPage>();
    page.SetContent(&engine::GetRectTransform(*container));
    page.SetHorizontal(true);
    page.SetVertical(false);
    auto& pages = object.AddComponent<engine::Scroller>();
    pages.SetScrollDirection(engine::ScrollDirection::Horizontal);
}
