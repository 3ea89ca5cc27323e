/*
 * Runs the banner carousel: it picks the banners to show, moves on by a timer, hands cells to a
 * looping scroller and drops banners whose time is over. MakeTopBanner wires scroller, drag and
 * controller together and registers the cell templates; LoadData then fills the list, and the
 * scroller calls back for count, size and cells. Update keeps two countdowns, one for the next
 * move and one for the end check. They meet in RemoveBanner, which either rebuilds at once or
 * leaves a flag for the next move. Rebuild and ChangeDataAndView keep curIndex and curData in step
 * with each other.
 */
#include "library/TopBanner.h"

#include "library/LibraryNeighbours.h"
#include "library/RemoteTextures.h"

#include "services/analytics/TrackingManager.h"

#include "activities/ActivityCenter.h"

#include "data/GameDataManager.h"

#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/ActivityCardSource.h"
#include "core/CommonUtil.h"
#include "core/Player.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"

#include <charconv>

namespace {

constexpr engine::Vector3 kOffScreen{10000.0f, 10000.0f, 0.0f};

// The whole text must be a number: "12" and "-1" read, while "12a" and an empty text give nullopt.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Banner end times are compared directly with this value, so both must use the same clock and
// unit.
std::int64_t PlayerNow() { return static_cast<std::int64_t>(Player::Instance().GetTimeStamp()); }

bool Wide() {
    const UIRoot* root = UIRoot::Existing();
    return root && root->WideScreen();
}

}  // namespace

// ReloadData leaves out kinds that fail here, so the scroller is not asked for a cell nobody can
// build. A new kind needs its case here as well as an entry in kBannerTemplates.
bool BannerKindHasCell(int kind) {
    switch (static_cast<ETopBannerType>(kind)) {
        case ETopBannerType::Default:
        case ETopBannerType::FeatureFree:
        case ETopBannerType::FeatureReward:
        case ETopBannerType::FeatureSingle:
        case ETopBannerType::FeatureTwo:
        case ETopBannerType::FeatureTheme:
        case ETopBannerType::ActivityEaster:
        case ETopBannerType::TrailNotice:
        case ETopBannerType::Link:
        case ETopBannerType::TimeLimitFree:
        case ETopBannerType::ClimbTower:
            return true;
    }
    return false;
}

// ---- The cell base ----

void TopBannerCellView::Awake() {
    engine::CellView::Awake();
    engine::Object& root = *GetObject();
    cellTexts.clear();
    rImgs.clear();
    // Children are found by name, Text0, Text1 and so on, until the first number that is missing;
    // a gap in the prefab's numbering hides all later ones. A child without the component still
    // takes its slot, so the index stays equal to the number in the name.
    for (int i = 0;; ++i) {
        engine::Object* child = root.FindChild("Text" + std::to_string(i));
        if (!child) break;
        cellTexts.emplace_back(child->GetComponent<engine::Text>());
    }
    for (int i = 0;; ++i) {
        engine::Object* child = root.FindChild("Image" + std::to_string(i));
        if (!child) break;
        rImgs.emplace_back(child->GetComponent<engine::RawImage>());
    }
    bt = engine::Handle<engine::Button>(root.GetComponent<engine::Button>());
}

void TopBannerCellView::SetData(BannerPtr data) {
    thisData = std::move(data);
    if (engine::Button* button = bt.Get()) {
        // The scroller reuses cells, so SetData runs many times on one button. Without the
        // removal, one tap would call OnClick once for each earlier use.
        button->onClick.RemoveAllListeners();
        // The button dies with the cell's view.
        button->onClick.AddListener([this] { OnClick(); });
    }
    if (thisData) InitRawImage(*thisData);
}

void TopBannerCellView::InitRawImage(const TopBannerCellViewData& data) {
    // An image without a picture name stays hidden: an empty image would draw white.
    for (std::size_t i = 0; i < rImgs.size(); ++i) {
        engine::RawImage* image = rImgs[i].Get();
        if (!image) continue;
        // Images pair with picture names by index. A cell with three images and one name shows the
        // first and hides the other two, which also clears what an earlier banner left visible.
        const bool named = i < data.pics.size() && !data.pics[i].empty();
        image->GetObject()->SetActive(named);
        if (named) LoadRemoteTexture(*image, data.pics[i], false);
    }
}

// Empties the visible parts, but thisData and the click listener stay until the next SetData
// replaces them.
void TopBannerCellView::Recycle(bool) {
    for (const auto& text : cellTexts)
        if (engine::Text* label = text.Get()) label->SetText("");
    for (const auto& image : rImgs)
        if (engine::RawImage* view = image.Get()) view->SetTexture(std::nullopt);
}

void TopBannerCellView::OnClick() {
    if (!thisData) return;
    std::string names;
    // The comma goes in once something has been collected: "a" and "b" give "a,b", and an empty
    // first name leaves no leading comma.
    for (const std::string& name : thisData->pics) names += (names.empty() ? "" : ",") + name;
    engine::Log::Info("[TopBanner] tap on a kind-{} banner ({})", thisData->BannerType, names);
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportBanner(static_cast<int>(BI_PAGESHOW_ACTION::Press), names);
}

// The first text decides for all of them. "Summer" means the server sent finished texts; "1024" is
// a whole number, so ShowTexts falls back to the ids in textes. An empty first text is no number
// and therefore counts as a finished text.
bool TopBannerCellView::CheckServerTextAvaiable(const TopBannerCellViewData& data) {
    return !data.serverTextes.empty() && !WholeNumber(data.serverTextes.front());
}

std::string TopBannerCellView::TextOf(std::size_t slot) const {
    const engine::Text* text = slot < cellTexts.size() ? cellTexts[slot].Get() : nullptr;
    return text ? text->GetText() : std::string();
}

// A slot the prefab lacks is skipped silently, so ShowTexts may be given more texts than the cell
// has labels.
void TopBannerCellView::SetText(std::size_t slot, const std::string& text) {
    if (engine::Text* label = slot < cellTexts.size() ? cellTexts[slot].Get() : nullptr) label->SetText(text);
}

// Either the server's texts fill the slots or the table ids do, never a mix. With blankIds, an id
// that is empty or "-1" leaves its label as it is, for the caller to fill. Without it, an empty id
// clears the label and "-1" is looked up like any other number.
void TopBannerCellView::ShowTexts(bool blankIds) {
    if (!thisData) return;
    if (CheckServerTextAvaiable(*thisData)) {
        for (std::size_t i = 0; i < thisData->serverTextes.size(); ++i) SetText(i, thisData->serverTextes[i]);
        return;
    }
    for (std::size_t i = 0; i < thisData->textes.size(); ++i) {
        const std::string& id = thisData->textes[i];
        const std::optional<int> textId = WholeNumber(id);
        if (blankIds && (id.empty() || id == "-1")) continue;
        SetText(i, textId ? TextTable::Get().GetStringById(*textId) : std::string());
    }
}

// ---- The carousel ----

void TopBannerController::Awake() {
    Singleton<TopBannerController>::Awake();
    if (Wide()) colorCellSize = kWideCellSize;
}

// Filters the hub's banners afresh on each call and keeps their order. This is where a banner
// really leaves the carousel: RemoveBanner erases nothing itself and relies on these conditions no
// longer holding for the banner.
std::vector<BannerPtr> TopBannerController::ReloadData() {
    const std::int64_t now = PlayerNow();
    const bool rookie = ActivityCardSource::Get().IsRookieDuration();
    PictureAccess& access = PictureAccess::Get();
    std::vector<BannerPtr> banners;
    for (const TopBannerCellViewData& banner : GameDataManager::Instance().topBanners) {
        const auto kind = static_cast<ETopBannerType>(banner.BannerType);
        if (rookie && (kind == ETopBannerType::ActivityEaster || kind == ETopBannerType::TrailNotice))
            continue;
        // A true answer means the banner is to be left out.
        if (CatalogueQueries::FilterValidBanner(banner)) continue;
        if (kind == ETopBannerType::TimeLimitFree && !access.IsShowFree()) continue;
        if (kind == ETopBannerType::ClimbTower && access.ClimbTowerRewardsHandedOut()) continue;
        // A banner that ended during the run leaves the list, so the end check finds it once.
        if (banner.endDT && *banner.endDT <= now) continue;
        if (!BannerKindHasCell(banner.BannerType)) {
            engine::Log::Warning("[TopBanner] no cell for banner kind {}; left out", banner.BannerType);
            continue;
        }
        // A copy: the single-picture cell keeps its picture record in it.
        banners.push_back(std::make_shared<TopBannerCellViewData>(banner));
    }
    return banners;
}

// Fills a short list up so the loop has enough cells: one banner A becomes A, A, A, and two become
// A, B, A, B. The added entries share the same records. An empty list must return early, since the
// index below is taken modulo the size.
void TopBannerController::SuppleBanner(std::vector<BannerPtr>& banners) {
    if (banners.size() != 1 && banners.size() != 2) return;
    // Copies of the pointers, not references: push_back may move the vector's storage.
    const BannerPtr first = banners[0];
    const BannerPtr second = banners[1 % banners.size()];
    banners.push_back(first);
    banners.push_back(second);
}

// _data has to be complete before the scroller reloads, because the scroller asks this controller
// for count and cells. With showIndex 0 the timer is left alone, and LoadData sets it afterwards.
void TopBannerController::Rebuild(int showIndex) {
    _data = ReloadData();
    SuppleBanner(_data);
    if (engine::Scroller* list = scroller.Get()) list->ReloadData(0.0f);
    curIndex = 0;
    curData = _data.empty() ? nullptr : _data.front();
    if (showIndex != 0) ChangeDataAndView(showIndex, nullptr);
}

void TopBannerController::LoadData() {
    Rebuild(0);
    timer = Wide() ? kWideFirstChangeSeconds : autoChangeTime;
}

// cellViews holds handles to the cells handed out so far; one whose cell has been destroyed gives
// null and is passed over.
void TopBannerController::CleanData() {
    _data.clear();
    for (const auto& handle : cellViews)
        if (TopBannerCellView* cell = handle.Get()) cell->Recycle(true);
    cellViews.clear();
}

// Steps over either end rather than taking a remainder: with 4 banners, 4 gives 0 and -1 gives 3,
// but 6 also gives 0. On an empty list -1 stays -1, which the caller has to catch.
int TopBannerController::HandleIndex(int index) const {
    const int count = static_cast<int>(_data.size());
    if (index >= count) return 0;
    if (index < 0) return count - 1;
    return index;
}

// The one way to move to another banner, for the timer as well as for rebuilds. On an empty list
// it logs and returns, without running the action.
void TopBannerController::ChangeDataAndView(int index, std::function<void()> action) {
    const int wrapped = HandleIndex(index);
    if (wrapped < 0 || _data.empty()) {
        engine::Log::Error("TopBanner :: 数组越界!!!GetViewDataByID :  index is {}   ,,  _data.Count is {}",
                           index, _data.size());
        return;
    }
    // The scroller gets the index as asked, not the wrapped one: moving on from the last of 4
    // banners passes 4 to the looping list, while curIndex becomes 0.
    if (engine::Scroller* list = scroller.Get())
        list->JumpToDataIndex(index, scrollerOffset, scrollerOffset, useSpacing, hScrollerTweenTime);
    curIndex = wrapped;
    curData = _data[static_cast<std::size_t>(wrapped)];
    // Each move starts a full interval, so a move made for another reason is not followed at once
    // by the timed one.
    timer = autoChangeTime;
    if (curData->BannerType == static_cast<int>(ETopBannerType::ActivityEaster) &&
        !curData->cardIDs.empty()) {
        const ActivityCenter* center = ActivityCenter::Instance();
        if (center && center->GetCurrentActivity(curData->cardIDs.front()) == VTLActivity::Accumulation)
            if (TrackingManager* tracking = TrackingManager::Instance())
                tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Show, "0", BI_PAGESHOW_SCENE::AccBanner, "");
    }
    // Runs last, so the action already sees the new curIndex and curData.
    if (action) action();
}

// When the banner on show has this kind, the list is rebuilt at once. Otherwise the rebuild waits
// for the next timed move, so the visible banner is not disturbed halfway through its interval.
void TopBannerController::RemoveBanner(int type) {
    curRemoveType = type;
    if (curData && curData->BannerType == type) {
        LoadData();
        // LoadData has set curIndex back to 0, so this goes to the first banner and replaces the
        // first-change wait with the normal interval.
        ChangeDataAndView(curIndex, nullptr);
        return;
    }
    needReloadData = true;
}

// The kind is not used: the whole list is filtered again. It opens at index 1 because this call
// stands in for a timed move.
void TopBannerController::RemoveAndReload(int) { Rebuild(1); }

void TopBannerController::Update() {
    // Unscaled time keeps the carousel's pace independent of any scaling of game time.
    const float frame = GetObject()->GetWorld().Time().unscaledDeltaTime;
    // Pausing holds the moves and any waiting rebuild, but not the end check further down.
    if (!pauseTopBanner) {
        timer -= frame;
        if (timer <= 0.0f) {
            // The waiting rebuild takes the place of this move. The flag is cleared first, so one
            // request causes one rebuild.
            if (needReloadData) {
                needReloadData = false;
                RemoveAndReload(curRemoveType);
            } else if (_data.empty()) {
                // Nothing to move to: no index error every frame (nor every advance), only the wait
                // for the next one, by when a rebuild may have brought banners.
                timer = autoChangeTime;
            } else {
                ChangeDataAndView(curIndex + 1, nullptr);
            }
        }
    }
    bannerCheckTimer -= frame;
    if (bannerCheckTimer > 0.0f) return;
    bannerCheckTimer = banerEndCheckTime;
    const std::int64_t now = PlayerNow();
    // A copy: a removal rebuilds the list under the walk.
    const std::vector<BannerPtr> shown = _data;
    for (const BannerPtr& banner : shown)
        if (banner->endDT && *banner->endDT <= now) RemoveBanner(banner->BannerType);
}

int TopBannerController::GetNumberOfCells(engine::Scroller&) { return static_cast<int>(_data.size()); }

float TopBannerController::GetCellViewSize(engine::Scroller&, int) { return colorCellSize; }

// Gives null for an index outside the list, a kind whose template is missing, or a cell of another
// class. The cell is filled before it is returned, and cellViews records it once however often the
// scroller hands it out again.
engine::CellView* TopBannerController::GetCellView(engine::Scroller& list, int dataIndex, int) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return nullptr;
    const BannerPtr& banner = _data[static_cast<std::size_t>(dataIndex)];
    const auto found = templates.find(banner->BannerType);
    if (found == templates.end() || !found->second) return nullptr;
    auto* cell = dynamic_cast<TopBannerCellView*>(list.GetCellView(*found->second.Get()));
    if (!cell) return nullptr;
    cell->SetData(banner);
    const engine::Handle<TopBannerCellView> handle(cell);
    if (std::ranges::find(cellViews, handle) == cellViews.end()) cellViews.push_back(handle);
    return cell;
}

// Clears the cell and shifts it far out of view. The shift is added to the current position, so
// the cell must be placed again when it is reused.
void TopBannerController::RecycleCellView(engine::CellView& cell) {
    if (auto* banner = dynamic_cast<TopBannerCellView*>(&cell)) banner->Recycle(false);
    engine::Transform& transform = cell.GetObject()->GetTransform();
    transform.SetPosition(transform.Position() + kOffScreen);
}

namespace {

// The first kind selects the cell class through AddBannerCell, and all listed kinds then share
// that one template. The list must not be empty, since its first element is read unchecked.
struct BannerTemplate {
    std::string_view path;
    std::initializer_list<int> kinds;
};

// The numbers are the BannerType values by which GetCellView looks up a template.
const BannerTemplate kBannerTemplates[] = {
    {"UI/Prefabs/Banner/BannerDefault", {0}},
    {"UI/Prefabs/Banner/BannerFeatureSinglePic", {3, 4, 5}},
    {"UI/Prefabs/Banner/BannerFeaturePictures", {7, 8}},
    {"UI/Prefabs/Banner/BannerActivity", {9}},
    {"UI/Prefabs/Banner/BannerTrailNotice", {10}},
    {"UI/Prefabs/Banner/BannerLink", {11}},
    {"UI/Prefabs/Banner/BannerTimeFree", {12}},
    {"UI/Prefabs/Banner/BannerClimbTower", {13}},
};

}  // namespace

// Sets up the parts but loads no banners; that is left to LoadData. The container and the mask are
// reused if the place already has them, while drag, scroller and controller are added on each
// call, so call it once per place.
TopBannerController& MakeTopBanner(engine::Object& place, engine::Object& holder) {
    engine::World& world = place.GetWorld();
    engine::Object* container = place.FindChild("Container");
    if (!container) container = &engine::CreateUiObject(world, "Container", &place);
    if (!place.GetComponent<engine::RectMask2D>()) place.AddComponent<engine::RectMask2D>();
    // Gives a place without a graphic one that is fully transparent, so nothing extra is drawn.
    if (!place.GetComponent<engine::Graphic>()) place.AddComponent<engine::UiImage>().SetColor({1, 1, 1, 0});
    auto& drag = place.AddComponent<ScrollRectTopBanner>();
    drag.SetContent(&engine::GetRectTransform(*container));
    drag.SetHorizontal(true);
    drag.SetVertical(false);
    auto& list = place.AddComponent<engine::Scroller>();
    list.SetScrollDirection(engine::ScrollDirection::Horizontal);
    list.SetLoop(true);
    auto& controller = place.AddComponent<TopBannerController>();
    controller.scroller = engine::Handle<engine::Scroller>(&list);
    list.SetDelegate(&controller);
    list.cellViewWillRecycle.RemoveAllListeners();
    // The lambda holds the controller by reference, so it must not run after the controller is
    // gone; both sit on the same object.
    list.cellViewWillRecycle.AddListener(
        [&controller](engine::CellView& cell) { controller.RecycleCellView(cell); }, &controller);
    drag.carousel = &controller;
    for (const BannerTemplate& entry : kBannerTemplates) {
        engine::Object* object = engine::Templates::Instantiate(world, entry.path, &holder);
        // A prefab that cannot be created is skipped, and the other banners still work. Its kinds
        // get no template, so GetCellView returns null for them.
        if (!object) continue;
        TopBannerCellView* cell = AddBannerCell(*object, *entry.kinds.begin());
        if (!cell) continue;
        // The path tells the templates apart, and kinds that share a prefab share the identifier
        // too.
        cell->cellIdentifier = std::string(entry.path);
        for (int kind : entry.kinds) controller.templates[kind] = engine::Handle<TopBannerCellView>(cell);
    }
    return controller;
}
