/*
 * Draws the tower as a scrolling list, with the gift in cell 0 and rows of up to two pictures
 * below it, and keeps the scroll offset, progress mask and star in step with the count of won
 * pictures. InitData copies the manager's pictures, loads the templates and reloads the list; the
 * list then calls back for cell counts, sizes and views, and the positions are set one frame
 * later. Rows and their picture items are reused while scrolling, so whatever a recycle hides or
 * stops is restored when the row is filled again. Progress, the picture won last and the current
 * tower come from the manager, which also receives clicks on paintable pictures and the gift's
 * request for reward popups.
 */
#include "rewards/ClimbTowerController.h"

#include "rewards/ClimbTowerActivityManager.h"
#include "rewards/ClimbTowerNeighbours.h"

#include "paint/page/LoadingChecker.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "ui/Dialogs.h"
#include "ui/Effects.h"
#include "ui/UIPage.h"
#include "ui/ViewLookup.h"

#include "data/GameDataManager.h"

#include "core/PlayerPrefHelper.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>

namespace {

using Manager = ClimbTowerActivityManager;

constexpr std::string_view kCompletedFlag = "UI/Common/completed";
constexpr std::string_view kLockedFlag = "UI/Common/ActivityLockFlag";
// Stands in for the row height when the row template or its rectangle is missing, so the list
// still gets a usable size.
constexpr float kFallbackRowHeight = 800.0f;

// A missing child is logged but not fatal: the returned handle is empty, and users of these parts
// test Get() before touching them.
template <typename T>
engine::Handle<T> Part(engine::Object& root, std::string_view path, std::string_view owner) {
    engine::Handle<T> found = root.FindChild<T>(path);
    if (!found) engine::Log::Error("{}: no {} at \"{}\"", owner, engine::ShortTypeName(typeid(T)), path);
    return found;
}

}  // namespace

// Without the preference service the answer is false, so a picture then counts as not completed
// and its flag and click follow the other branches.
bool ClimbTowerPictureCompleted(std::string_view cardId) {
    const PlayerPrefSources* sources = engine::FindService<PlayerPrefSources>();
    return sources && sources->IsInCompletedHistory(cardId);
}

// ---- layout ----

int ClimbTowerController::CellCount(int pictures) { return pictures % 2 + pictures / 2 + 1; }

// With an odd number of pictures the single one left over gets cell 1, directly under the gift,
// and that cell has its own height. For 5 pictures CellCount gives 1 + 2 + 1 = 4 cells: the gift,
// a row of one and two rows of two.
float ClimbTowerController::CellHeight(int pictures, int dataIndex, float rowHeight) {
    if (dataIndex == 0) return kGiftCellHeight;
    if (dataIndex == 1 && pictures % 2 == 1) return kTopRowHeight;
    return rowHeight;
}

// Maps a cell to places in cardList, where place 0 is the top of the tower and the right picture
// comes just before the left one. With 4 pictures, cell 1 holds left 1 and right 0, and cell 2
// holds left 3 and right 2. With 5, cell 1 holds left 0 alone, cell 2 left 2 and right 1, cell 3
// left 4 and right 3. The gift's cell gets no places.
ClimbTowerController::RowPlaces ClimbTowerController::RowPictures(std::size_t pictures, int dataIndex) {
    RowPlaces places;
    if (dataIndex < 1) return places;
    const auto d = static_cast<long>(dataIndex);
    const bool odd = pictures % 2 == 1;
    const long left = odd ? 2 * d - 2 : 2 * d - 1;
    const long right = left - 1;
    // Signed arithmetic matters here: with an odd count, cell 1 gives right = -1, which has to
    // fail this test instead of wrapping to a huge index.
    const auto within = [pictures](long place) { return place >= 0 && place < static_cast<long>(pictures); };
    if (within(left)) places.left = static_cast<std::size_t>(left);
    if (within(right)) places.right = static_cast<std::size_t>(right);
    return places;
}

// The offset is measured from the top of the tower. With nothing won it is tower minus window,
// which shows the bottom; a tower of 5000 in a window of 2000 starts at 3000. Each win lowers the
// offset by kScrollPerPicture, moving the view up.
float ClimbTowerController::TowerY(float towerHeight, float windowHeight, int won) {
    return towerHeight - windowHeight - kScrollPerPicture * static_cast<float>(won);
}

// Negative because anchored heights run downwards from the top. Each win brings the value cellSize
// closer to zero, so the star climbs one step per picture.
float ClimbTowerController::StarTargetY(float towerHeight, int won) {
    return -(towerHeight - bottomDelta - cellSize * static_cast<float>(won));
}

// ---- the view ----

void ClimbTowerController::Awake() {
    Singleton::Awake();
    Starts();
}

// The list holds this object as its delegate and as a listener's owner; both ties are cut here so
// that it cannot call into a destroyed view. The list may already be gone, hence the check.
void ClimbTowerController::OnDestroy() {
    if (engine::Scroller* list = scroller.Get()) {
        list->SetDelegate(nullptr);
        list->cellViewWillRecycle.RemoveListener(this);
    }
}

void ClimbTowerController::Starts() {
    engine::Object& self = *GetObject();
    scroller = engine::Handle<engine::Scroller>(self.GetComponent<engine::Scroller>());
    curPageRT = engine::Handle<engine::RectTransform>(self.GetComponent<engine::RectTransform>());
    pageRT = Part<engine::RectTransform>(self, "Viewport/Container", "ClimbTowerController");
    StarTf = Part<engine::RectTransform>(self, "Viewport/StarTf", "ClimbTowerController");
    imgStar = Part<engine::UiImage>(self, "Viewport/StarTf/imgStar", "ClimbTowerController");
    imgProgressMask =
        Part<engine::UiImage>(self, "Viewport/Container/imgProgressMask", "ClimbTowerController");
    engine::Scroller* list = scroller.Get();
    if (!list) {
        engine::Log::Error("ClimbTowerController: no list on \"{}\"", self.Name());
        return;
    }
    list->SetDelegate(this);
    // Clearing first keeps a repeated call from stacking a second recycle listener.
    list->cellViewWillRecycle.RemoveAllListeners();
    list->cellViewWillRecycle.AddListener([this](engine::CellView& cell) { RecycleCellView(cell); }, this);
    list->SetPadding(kTopMargin, 0.0f);
}

// Each template is tested on its own, so one that failed to load is tried again at the next
// InitData while the one already present is kept.
void ClimbTowerController::LoadTemplates() {
    if (cellViewTemplate && giftCellViewTemplate) return;
    engine::World& world = *GetWorld();
    if (!m_templates) {
        // Kept inactive: the list copies them, they never draw themselves.
        engine::Object& holder = world.CreateObject("Templates");
        holder.SetParent(GetObject(), engine::KeepPlacement::Local);
        holder.SetActive(false);
        m_templates = engine::Handle<engine::Object>(&holder);
    }
    engine::Object* holder = m_templates.Get();
    auto load = [&world, holder](std::string_view path) -> engine::Object* {
        engine::Object* made = engine::Templates::Instantiate(world, path, holder);
        if (!made) engine::Log::Error("ClimbTowerController: no template at {}", path);
        return made;
    };
    if (!cellViewTemplate)
        if (engine::Object* row = load(ClimbTowerCellViewTemplatePath))
            cellViewTemplate = engine::Handle<ClimbTowerCellView>(row->GetComponent<ClimbTowerCellView>());
    if (!giftCellViewTemplate)
        if (engine::Object* gift = load(ClimbTowerGiftCellViewTemplatePath))
            giftCellViewTemplate =
                engine::Handle<ClimbTowerGiftCellView>(gift->GetComponent<ClimbTowerGiftCellView>());
}

// Pictures the game data does not know are dropped here, so the cell count and the row places are
// worked out from the filtered list. Templates come before the reload because the list's callbacks
// take row heights and cells from them.
void ClimbTowerController::InitData() {
    const Manager* manager = Manager::Instance();
    cardList.clear();
    if (manager) {
        const GameDataManager& hub = GameDataManager::Instance();
        for (const std::string& card : manager->cardList)
            if (hub.GetCardVO(card)) cardList.push_back(card);
    }
    LoadTemplates();
    if (engine::Scroller* list = scroller.Get()) list->ReloadData(0.0f);
    // Stopping the pending task means two calls within one frame position the view once. A second
    // run would find the picture won last already cleared and would cut the star's rise short.
    m_positioning.Stop();
    m_positioning = StartTask(UpdatePosition());
}

// All three steps read the container's height, so they wait until the frame after the reload.
engine::Task<> ClimbTowerController::UpdatePosition() {
    co_await engine::NextFrame();
    UpdateScrollPosition();
    UpdateProgressMaskPosition();
    UpdateStarPosition();
}

float ClimbTowerController::RowHeight() const {
    const ClimbTowerCellView* row = cellViewTemplate.Get();
    const auto* rect = row ? row->GetObject()->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->SizeDelta().y : kFallbackRowHeight;
}

int ClimbTowerController::GetNumberOfCells(engine::Scroller&) {
    return CellCount(static_cast<int>(cardList.size()));
}

float ClimbTowerController::GetCellViewSize(engine::Scroller&, int dataIndex) {
    return CellHeight(static_cast<int>(cardList.size()), dataIndex, RowHeight());
}

// Returns null when the template is missing or the list hands back a view of another type. Init
// runs each time the gift's cell is supplied, so scrolling the gift into view is what can start
// the reward popups.
engine::CellView* ClimbTowerController::GetCellView(engine::Scroller& list, int dataIndex, int) {
    if (dataIndex == 0) {
        const ClimbTowerGiftCellView* giftTemplate = giftCellViewTemplate.Get();
        auto* gift =
            giftTemplate ? dynamic_cast<ClimbTowerGiftCellView*>(list.GetCellView(*giftTemplate)) : nullptr;
        if (gift) gift->Init();
        return gift;
    }
    const ClimbTowerCellView* rowTemplate = cellViewTemplate.Get();
    auto* row = rowTemplate ? dynamic_cast<ClimbTowerCellView*>(list.GetCellView(*rowTemplate)) : nullptr;
    if (!row) return nullptr;
    // OnRecycle parks a row far outside the view; this brings a reused one back.
    row->GetObject()->GetTransform().SetLocalPosition({0, 0, 0});
    const RowPlaces places = RowPictures(cardList.size(), dataIndex);
    // A place without a picture is passed as an empty id. CreateCellItem then returns at once, and
    // an item left from the row's earlier use stays hidden as OnRecycle left it.
    row->CreateCellItemLeft(places.left ? std::string_view(cardList[*places.left]) : std::string_view());
    row->CreateCellItemRight(places.right ? std::string_view(cardList[*places.right]) : std::string_view());
    return row;
}

// Only rows hold picture items and thumbnail requests; the gift's cell fails the cast and is left
// alone.
void ClimbTowerController::RecycleCellView(engine::CellView& cell) {
    if (auto* row = dynamic_cast<ClimbTowerCellView*>(&cell)) row->OnRecycle();
}

// InitData of an item calls this at every reuse, so the comparison with the live object keeps an
// item from being listed twice.
void ClimbTowerController::AddCellItems(ClimbTowerCellItem& cellItem) {
    const auto same = [&cellItem](const engine::Handle<ClimbTowerCellItem>& item) {
        return item.Get() == &cellItem;
    };
    if (std::ranges::none_of(cellItems, same)) cellItems.emplace_back(&cellItem);
}

void ClimbTowerController::UpdateScrollPosition() {
    const engine::RectTransform* tower = pageRT.Get();
    const engine::RectTransform* window = curPageRT.Get();
    const Manager* manager = Manager::Instance();
    engine::Scroller* list = scroller.Get();
    if (!tower || !window || !manager || !list) return;
    list->SetScrollPosition(TowerY(tower->Height(), window->Height(), manager->completedActicityCardNum));
}

// The mask loses as much height as it is moved down, so with a pivot at its top its lower edge
// stays at the tower's bottom.
void ClimbTowerController::UpdateProgressMaskPosition() {
    const engine::RectTransform* tower = pageRT.Get();
    engine::UiImage* mask = imgProgressMask.Get();
    if (!tower || !mask) return;
    engine::RectTransform& rect = mask->GetRectTransform();
    rect.SetSizeDelta({kMaskWidth, tower->Height() - kMaskTop});
    rect.SetAnchoredPosition({0, -kMaskTop});
}

// Places the star at the current progress. If a picture was just won, the star starts one step
// lower and rises; otherwise it jumps to its place. It is hidden once the tower is completed, in
// the first case only after the rise.
void ClimbTowerController::UpdateStarPosition() {
    const engine::RectTransform* tower = pageRT.Get();
    engine::RectTransform* carrier = StarTf.Get();
    engine::UiImage* star = imgStar.Get();
    const Manager* manager = Manager::Instance();
    if (!tower || !carrier || !star || !manager) return;
    // The star's carrier stands as tall as the tower, so heights from the top match.
    carrier->SetSizeDelta({carrier->SizeDelta().x, tower->Height()});
    engine::RectTransform& rect = star->GetRectTransform();
    const engine::Vector2 target{0.0f, StarTargetY(tower->Height(), manager->completedActicityCardNum)};
    m_starTween.Kill();
    // An earlier call may have hidden the star for a completed tower, so it is shown again before
    // the cases are told apart.
    star->GetObject()->SetActive(true);
    if (Manager::curCompletedClimbCardID.empty()) {
        rect.SetAnchoredPosition(target);
        if (Manager::curClimbTowerData && Manager::curClimbTowerData->isCompleted())
            star->GetObject()->SetActive(false);
        return;
    }
    // Clearing the id uses up the win, so the next reload places the star directly instead of
    // repeating the rise.
    Manager::curCompletedClimbCardID.clear();
    // One cellSize below the target is exactly StarTargetY for one win fewer: after the third win
    // the star starts where two wins had left it.
    rect.SetAnchoredPosition({target.x, target.y - cellSize});
    // The page's close button is off during the rise and is turned back on by the tween's
    // completion.
    if (Manager* live = Manager::Instance()) live->ActiveCloseButton(false);
    // The callbacks hold a handle, not the reference, because the star may be destroyed while the
    // tween is running.
    const engine::Handle<engine::RectTransform> moving(&rect);
    m_starTween =
        engine::DoAnchorPos(rect, target, kStarRiseSeconds)
            .OnUpdate([moving] {
                if (engine::RectTransform* live = moving.Get()) {
                    engine::Transform& transform = live->GetObject()->GetTransform();
                    engine::Vector3 local = transform.LocalPosition();
                    // Holds the star at local depth 0 throughout the rise; the tween itself is
                    // given only x and y.
                    local.z = 0.0f;
                    transform.SetLocalPosition(local);
                }
            })
            .OnComplete([moving] {
                // Comes before the star is looked up, so the button returns even if the star no
                // longer exists.
                if (Manager* live = Manager::Instance()) live->ActiveCloseButton(true);
                engine::RectTransform* starRect = moving.Get();
                if (starRect && Manager::curClimbTowerData && Manager::curClimbTowerData->isCompleted())
                    starRect->GetObject()->SetActive(false);
            });
}

// The star's carrier is a sibling of the scrolling container, not its child, so it has to copy the
// container's scroll offset every frame. Doing so in the late update picks up scrolling done
// earlier in the frame.
void ClimbTowerController::LateUpdate() {
    const engine::RectTransform* tower = pageRT.Get();
    engine::RectTransform* carrier = StarTf.Get();
    if (!tower || !carrier) return;
    carrier->SetAnchoredPosition({0.0f, tower->AnchoredPosition().y});
}

// ---- a row ----

void ClimbTowerCellView::Awake() {
    engine::Object& self = *GetObject();
    leftCard = engine::Handle<engine::Object>(self.FindChild("leftCard"));
    rightCard = engine::Handle<engine::Object>(self.FindChild("rightCard"));
}

// Pictures without a theme share one template whatever their shape; themed ones use the portrait
// template for portrait shapes and the square one for any other.
std::string_view ClimbTowerCellView::TemplateFor(const CardVO& card) {
    if (card.theme.empty()) return normalTemplate;
    return card.shapeType() == ShapeType::Shape_Portrait ? themeTemplate : themeSquareTemplate;
}

void ClimbTowerCellView::CreateCellItemLeft(std::string_view cardId) { CreateCellItem(cardId, true); }
void ClimbTowerCellView::CreateCellItemRight(std::string_view cardId) { CreateCellItem(cardId, false); }

// Fills one side of a row, reusing the item already there when its template fits. An empty or
// unknown id, or a missing slot, leaves the side untouched.
void ClimbTowerCellView::CreateCellItem(std::string_view cardId, bool isLeft) {
    if (cardId.empty()) return;
    const CardPtr card = GameDataManager::Instance().GetCardVO(cardId);
    if (!card) return;
    engine::Object* slot = (isLeft ? leftCard : rightCard).Get();
    engine::Handle<ClimbTowerCellItem>& side = isLeft ? leftCell : rightCell;
    if (!slot) return;
    const std::string_view path = TemplateFor(*card);
    ClimbTowerCellItem* item = side.Get();
    // Items built from different templates are not interchangeable, so a change from, say, a
    // normal to a themed picture destroys the old item and builds a new one. templateType records
    // the path for this test.
    if (!item || item->templateType != path) {
        if (item) GetWorld()->Destroy(*item->GetObject());
        engine::Object* made = engine::Templates::Instantiate(*GetWorld(), path, slot);
        item = made ? made->GetComponent<ClimbTowerCellItem>() : nullptr;
        if (!item) {
            engine::Log::Error("ClimbTowerCellView: no picture item at {}", path);
            // The previous item has been given up by now, so the side is emptied and the next fill
            // starts from nothing.
            side = {};
            return;
        }
        item->templateType = std::string(path);
        side = engine::Handle<ClimbTowerCellItem>(item);
    }
    item->GetObject()->SetParent(slot, engine::KeepPlacement::Local);
    // Reactivates an item that OnRecycle switched off and clears any leftover offset, rotation or
    // scale before the new picture is set.
    ResetCell(*item);
    item->InitData(card, isLeft);
}

void ClimbTowerCellView::ResetCell(ClimbTowerCellItem& cellItem) {
    engine::Object& object = *cellItem.GetObject();
    object.SetActive(true);
    engine::Transform& transform = object.GetTransform();
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalRotation(engine::Quaternion::Identity());
    transform.SetLocalScale(engine::Vector3::One());
}

// Hides the items but keeps them for the next fill. Deactivating an item runs its OnDisable, which
// withdraws its texture from the shown list while cardVO still names the old picture.
void ClimbTowerCellView::OnRecycle() {
    GetObject()->GetTransform().SetPosition({10000.0f, 10000.0f, 0.0f});
    for (engine::Handle<ClimbTowerCellItem>* side : {&leftCell, &rightCell}) {
        if (ClimbTowerCellItem* item = side->Get()) {
            item->GetObject()->SetActive(false);
            item->StopThumbnail();
        }
    }
}

// ---- a picture ----

void ClimbTowerCellItem::Awake() {
    engine::Object& self = *GetObject();
    rawImage = Part<engine::RawImage>(self, "rawImage", "ClimbTowerCellItem");
    imgFlag = Part<engine::UiImage>(self, "Flag/imgFlag", "ClimbTowerCellItem");
    btnCard = engine::Handle<engine::Button>(self.GetComponent<engine::Button>());
    leftTriangle = engine::Handle<engine::Object>(self.FindChild("leftTriangle"));
    rightTriAngle = engine::Handle<engine::Object>(self.FindChild("rightTriAngle"));
    if (engine::Button* button = btnCard.Get()) button->onClick.AddListener([this] { OnClickCard(); }, this);
}

// A non-empty m_shownKey means an entry is registered with the texture pool. Clearing it after
// removal keeps each registration matched by a single removal, even if the item is disabled again
// without being refilled.
void ClimbTowerCellItem::OnDisable() {
    if (m_shownKey.empty() || !cardVO) return;
    TextureCachePoolManager::GetInsatnce().RemoveCurrentShowDic(m_shownKey, cardVO->id);
    m_shownKey.clear();
}

// Runs at every reuse, not only on creation, so everything tied to the previous picture is
// replaced here. The card is moved into cardVO, and later steps must read it from there.
void ClimbTowerCellItem::InitData(CardPtr card, bool left) {
    if (!card) return;
    isLeft = left;
    cardVO = std::move(card);
    ClimbTowerController::Instance().AddCellItems(*this);
    if (engine::Object* pointer = leftTriangle.Get()) pointer->SetActive(isLeft);
    if (engine::Object* pointer = rightTriAngle.Get()) pointer->SetActive(!isLeft);
    m_shownKey = std::string(_showTexKey) + cardVO->id;
    TextureCachePoolManager::GetInsatnce().AddToCurrentShowDic(m_shownKey, cardVO->id);
    // Ends the request for the previous picture and blanks the image, so a reused item does not
    // show the old picture while the new one loads.
    StopThumbnail();
    if (engine::RawImage* image = rawImage.Get()) image->SetTexture(std::nullopt);
    getTextureUnlock = StartTask(GetTextureUnlock(cardVO->id));
    InitFlag();
    Manager::UpdateCardCellItemInfor(cardVO->id, *this);
}

void ClimbTowerCellItem::StopThumbnail() { getTextureUnlock.Stop(); }

// The id is taken by value because the task outlives the call that started it.
engine::Task<> ClimbTowerCellItem::GetTextureUnlock(std::string cardId) {
    const engine::Handle<ClimbTowerCellItem> self(this);
    auto deliver = [self, cardId](TexturePtr texture) {
        ClimbTowerCellItem* live = self.Get();
        // A texture can arrive after the item was destroyed or given another picture; comparing
        // ids drops such late results.
        if (!live || !texture || !live->cardVO || live->cardVO->id != cardId) return;
        live->m_thumbnail = texture;
        if (engine::RawImage* image = live->rawImage.Get()) image->SetTexture(engine::MakeUiTexture(texture));
    };
    co_await TextureCachePoolManager::GetInsatnce().RequestThumbnailData(cardId, deliver);
}

// Three outcomes: completed pictures get the completed flag, unfinished ones of the current level
// get none, and the rest get the lock. With no manager running, unfinished pictures count as
// locked.
void ClimbTowerCellItem::InitFlag() {
    engine::UiImage* flag = imgFlag.Get();
    const Manager* manager = Manager::Instance();
    if (!flag || !cardVO) return;
    std::string_view sprite;
    if (ClimbTowerPictureCompleted(cardVO->id))
        sprite = kCompletedFlag;
    else if (!manager || !manager->IsCardGot(cardVO->id))
        sprite = kLockedFlag;
    // The flag sits on a round backing that shows with it.
    engine::Object* shown = flag->GetObject()->Parent() ? flag->GetObject()->Parent() : flag->GetObject();
    shown->SetActive(!sprite.empty());
    if (!sprite.empty()) flag->SetSprite(engine::ResolveUiSprite(sprite));
}

// Completion is tested first, so a finished picture opens the selection even if it belongs to the
// current level. Unfinished ones open for painting only in the current level; others just show the
// locked message.
void ClimbTowerCellItem::OnClickCard() {
    if (!cardVO) return;
    Manager::IsEnterPaintFromActivity = true;
    if (ClimbTowerPictureCompleted(cardVO->id)) {
        ClimbTowerLibrary::Get().ShowPictureSelection(*cardVO);
        return;
    }
    const Manager* manager = Manager::Instance();
    if (manager && manager->IsCardGot(cardVO->id)) {
        Manager::CheckOtherAciticityState(true);
        // Remembered on the painting path only, so the shared state points to the cell the player
        // left from.
        Manager::curClimbCellItem = engine::Handle<ClimbTowerCellItem>(this);
        VantrelManager::ShowPaint(*cardVO);
        return;
    }
    UIPage::ShowPage<UIToast>(UIPage::PageData(kLockedToast));
}

// ---- the gift ----

void ClimbTowerGiftCellView::Awake() {
    anim = engine::Handle<BreathingAnimation>(GetObject()->GetComponentInChildren<BreathingAnimation>());
}

void ClimbTowerGiftCellView::SetAnimating(bool animating) {
    BreathingAnimation* pulse = anim.Get();
    if (!pulse) return;
    if (animating)
        pulse->DoBreathing(1.12f, 0.25f);
    else
        pulse->KillBreathing();
}

// Acts only for a tower that is completed but not yet rewarded; otherwise the gift stays still.
void ClimbTowerGiftCellView::Init() {
    const std::shared_ptr<ClimbTowerData> tower = Manager::curClimbTowerData;
    if (!tower || !tower->isCompleted() || tower->IsReward()) return;
    SetAnimating(true);
    // The list may supply this cell again during the wait. Dropping the earlier task restarts the
    // wait and leaves a single popup request.
    StopAllTasks();
    (void)StartTask(ShowRewardPopup());
}

// The gift pulses for kOpenSeconds before the popups are queued. The manager is looked up after
// the wait because it may have gone in the meantime, and the pulse stops either way.
engine::Task<> ClimbTowerGiftCellView::ShowRewardPopup() {
    co_await engine::WaitSeconds(kOpenSeconds);
    if (Manager* manager = Manager::Instance()) manager->PopupRewardWindows();
    SetAnimating(false);
}

// The registered strings are lookup names, so renaming one means changing whatever refers to the
// type by that name.
void RegisterClimbTowerViewTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<ClimbTowerController>("ClimbTowerController");
    types.Register<ClimbTowerCellView>("ClimbTowerCellView");
    types.Register<ClimbTowerCellItem>("ClimbTowerCellItem");
    types.Register<ClimbTowerGiftCellView>("ClimbTowerGiftCellView");
}
