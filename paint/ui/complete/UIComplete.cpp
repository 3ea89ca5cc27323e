/*
 * Shows a finished picture with its card back and effects, and offers continue, save and share.
 * Awake reads the picture record first, because layout, sizes and animator choice depend on it,
 * then hides and locks the buttons. The animation events, or two delayed calls when no controller
 * loads, run BeginShowBts, ShowFxLayer and OnButtonsOpen. Refresh fills in the picture from the
 * vector board for colouring cards and from the bitmap canvas, kept in cmc, for the others; save,
 * share and leaving branch the same way.
 */
#include "paint/ui/complete/UIComplete.h"

#include "paint/complete/CompletionEffects.h"
#include "paint/page/VectorPainting.h"
#include "paint/ui/complete/CompleteCanvas.h"
#include "services/share/ShareManager.h"
#include "ui/Dialogs.h"
#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/FileHelper.h"
#include "core/PerformanceManager.h"
#include "core/PlayerPrefHelper.h"

#include "data/AssetProvider.h"
#include "data/GameDataManager.h"

#include "imaging/fx/FXLayer.h"
#include "imaging/textures/TextureUtils.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/device/Reachability.h"
#include "engine/fx/Fx.h"
#include "engine/gfx/Gfx.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiDraw.h"

#include <any>

namespace {

// The event is static and outlives every page, so its subscribers are dropped on a process reset.
const bool kEventsReset =
    engine::RegisterProcessReset(engine::ResetStage::Objects, [] { UIComplete::OnBackEvent.Clear(); });

// About 0.5625; SetPictureData compares the screen's width divided by height with it.
constexpr float kReferenceAspect = 1242.0f / 2208.0f;
// Without the completion animation: when the buttons start to come in after the page shows.
constexpr float kShowWithoutAnimationSeconds = 0.4f;

// Page data may carry a shared card or a card by value. The value is copied into a new shared
// card, so later changes to the sender's record don't reach this page; any other data gives null.
CardPtr CardOf(const UIPage::PageData& data) {
    if (const CardPtr* card = std::any_cast<CardPtr>(&data)) return *card;
    if (const CardVO* card = std::any_cast<CardVO>(&data)) return std::make_shared<CardVO>(*card);
    return nullptr;
}

void SetSprite(const engine::Handle<engine::UiImage>& image, std::string_view path) {
    if (engine::UiImage* target = image.Get()) target->SetSprite(engine::LoadUiSprite(path));
}

// The scaler is expected exactly two levels above the page's view; a missing level or component
// gives null, and callers then skip the scaling.
engine::CanvasScaler* ScalerAbove(engine::Object* view) {
    engine::Transform* parent = view ? view->GetTransform().Parent() : nullptr;
    engine::Transform* grandParent = parent ? parent->Parent() : nullptr;
    return grandParent ? grandParent->GetObject().GetComponent<engine::CanvasScaler>() : nullptr;
}

void PutMainCameraBack() {
    engine::World* world = engine::World::CurrentOrNull();
    engine::Camera* camera = world ? engine::Camera::Main(*world) : nullptr;
    if (camera) camera->GetObject()->GetTransform().SetPosition({0, 0, -10});
}

}  // namespace

UIComplete::UIComplete() : UIPage("UIComplete") {}

// The event handlers capture this, so they must be gone before the object is. Unsubscribe does
// nothing when an earlier exit already ran it.
UIComplete::~UIComplete() { Unsubscribe(); }

// Without a record the page falls back to the square layout.
bool UIComplete::IsBigLayout() const { return cardVO && cardVO->cardShape() == CardShape::Rectangle; }

// Makes the same three-way choice as PictureSize: square, rectangle, or rectangle on a tall phone.
// Change both together, or the animation and the picture size will disagree.
std::string UIComplete::AnimatorControllerName() const {
    if (!IsBigLayout()) return "UIComplete";
    return CommonUtil::DeviceModelLikeIPhoneX() ? "UICompleteBig_X" : "UICompleteBig";
}

engine::Vector2 UIComplete::PictureSize() const {
    if (!IsBigLayout()) return squareSize;
    return CommonUtil::DeviceModelLikeIPhoneX() ? rectangleXSize : rectangleSize;
}

void UIComplete::Awake(engine::Object& view) {
    UIPage::Awake(view);
    // Must come before IsBigLayout, PictureSize and AnimatorControllerName are used below, since
    // all three read the card.
    cardVO = CardOf(data());
    bg = view.FindChild<engine::UiImage>("BG");
    picturePanel = engine::Handle<engine::Object>(view.FindChild("PicturePanel"));
    thumbnailTextureView = view.FindChild<engine::RawImage>("PicturePanel/Thumbnail/Thumbnail1");
    svglaLayerImg = view.FindChild<engine::RawImage>("PicturePanel/Thumbnail/SVGlaLayer");
    squareCardBack = view.FindChild<engine::UiImage>("PicturePanel/EffectCircle/di_SQU");
    rectangleCardBack = view.FindChild<engine::UiImage>("PicturePanel/EffectCircle/di_Theme");
    rectangleXCardBack = view.FindChild<engine::UiImage>("PicturePanel/EffectCircle/di_Theme_X");
    btnTf = engine::Handle<engine::Object>(view.FindChild("BtnPanel"));
    continueBtTrans = engine::Handle<engine::Object>(view.FindChild("BtnPanel/ContinueBt"));
    continueBtImg = view.FindChild<engine::UiImage>("BtnPanel/ContinueBt");
    continueBtText = view.FindChild<engine::Text>("BtnPanel/ContinueBt/Text");
    saveBt = view.FindChild<engine::Button>("BtnPanel/SaveBt");
    saveBtImg = view.FindChild<engine::UiImage>("BtnPanel/SaveBt");
    shareBt = view.FindChild<engine::Button>("BtnPanel/ShareBt");
    shareBtImg = view.FindChild<engine::UiImage>("BtnPanel/ShareBt");

    const bool big = IsBigLayout();
    if (engine::Object* panel = picturePanel.Get()) {
        engine::RectTransform& rect = engine::GetRectTransform(*panel);
        rect.SetOffsetMax(big ? engine::Vector2{0, -29} : engine::Vector2{0, -428.95f});
        rect.SetOffsetMin(big ? engine::Vector2{0, 619} : engine::Vector2{0, 744.95f});
    }
    if (engine::Object* thumbnail = view.FindChild("PicturePanel/Thumbnail"))
        engine::GetRectTransform(*thumbnail).SetSizeDelta(PictureSize());

    // The buttons come in invisible; save and share open once the animation says so.
    for (engine::Graphic* graphic :
         {static_cast<engine::Graphic*>(continueBtImg.Get()),
          static_cast<engine::Graphic*>(continueBtText.Get()), static_cast<engine::Graphic*>(saveBtImg.Get()),
          static_cast<engine::Graphic*>(shareBtImg.Get())})
        if (graphic) graphic->SetAlpha(0.0f);
    // Locked until OnButtonsOpen, so a button that is still invisible can't start a save or share.
    for (engine::Button* button : {saveBt.Get(), shareBt.Get()})
        if (button) button->SetInteractable(false);

    // The click handlers keep the page's serial instead of this. A click that arrives after the
    // page is gone, or after another instance took its place, fails the IsLive test and is
    // dropped.
    const std::uint64_t serial = Serial();
    auto click = [serial](void (UIComplete::*handler)()) {
        return [serial, handler] {
            if (!UIPage::IsLive("UIComplete", serial)) return;
            if (auto* page = UIPage::TryGetUIPage<UIComplete>()) (page->*handler)();
        };
    };
    ui_view::OnClick(view, "BtnPanel/ContinueBt", click(&UIComplete::OnContinueBtClick));
    ui_view::OnClick(view, "BtnPanel/SaveBt", click(&UIComplete::OnSaveBtClick));
    ui_view::OnClick(view, "BtnPanel/ShareBt", click(&UIComplete::OnShareBtClick));
    MoveButtonsToMarkers();

    engine::Animator* animator = view.GetComponent<engine::Animator>();
    // Without an animator or a loadable controller no animation events can be expected, so the
    // timed show is scheduled in their place.
    const bool animated = animator && animator->LoadController(AnimatorControllerName());
    Subscribe();
    if (!animated) ScheduleShowWithoutAnimation();
}

void UIComplete::Subscribe() {
    // The flag keeps a second call from registering the handlers twice, and lets Unsubscribe be
    // called from Hide, the continue button and the destructor alike.
    if (m_subscribed) return;
    m_subscribed = true;
    CompleteAnimEventController::BeginShowBtsEvent.Subscribe(this, [this] { BeginShowBts(); });
    CompleteAnimEventController::ShowFxLayer.Subscribe(this, [this] { ShowFxLayer(); });
    CompleteAnimEventController::ButtonsOpenEvent.Subscribe(this, [this] { OnButtonsOpen(); });
}

void UIComplete::Unsubscribe() {
    if (!m_subscribed) return;
    m_subscribed = false;
    CompleteAnimEventController::BeginShowBtsEvent.Unsubscribe(this);
    CompleteAnimEventController::ShowFxLayer.Unsubscribe(this);
    CompleteAnimEventController::ButtonsOpenEvent.Unsubscribe(this);
}

void UIComplete::ScheduleShowWithoutAnimation() {
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    if (!tweens) return;
    const std::uint64_t serial = Serial();
    // Looks the page up again when a delay ends, and gives null if this instance has closed
    // meanwhile.
    auto live = [serial]() -> UIComplete* {
        return UIPage::IsLive("UIComplete", serial) ? UIPage::TryGetUIPage<UIComplete>() : nullptr;
    };
    tweens->Delay(kShowWithoutAnimationSeconds, [live] {
        if (UIComplete* page = live()) {
            page->BeginShowBts();
            page->ShowFxLayer();
        }
    });
    // Counted from the same start as the first delay, so the move and fade times are added to it:
    // the buttons open only once both have had time to finish.
    tweens->Delay(kShowWithoutAnimationSeconds + kButtonMoveSeconds + showBtTime, [live] {
        if (UIComplete* page = live()) page->OnButtonsOpen();
    });
}

// A missing marker gives the zero position, which can't be told from a real one;
// MoveButtonsToMarkers therefore checks that the marker exists first.
engine::Vector2 UIComplete::MarkerPosition(std::string_view marker) const {
    engine::Object* panel = btnTf.Get();
    engine::Object* found = panel ? panel->FindChild(marker) : nullptr;
    return found ? engine::GetRectTransform(*found).AnchoredPosition() : engine::Vector2{};
}

void UIComplete::MoveButtonsToMarkers() {
    engine::Object* panel = btnTf.Get();
    if (!panel) return;
    for (const auto& [button, marker] :
         {std::pair{"ContinueBt", "ContinueBtNewPos"}, std::pair{"SaveBt", "SaveBtNewPos"},
          std::pair{"ShareBt", "ShareBtNewPos"}}) {
        engine::Object* object = panel->FindChild(button);
        // A button without a marker stays where the template put it instead of sliding to zero.
        if (!object || !panel->FindChild(marker)) continue;
        engine::DoAnchorPos(engine::GetRectTransform(*object), MarkerPosition(marker), kButtonMoveSeconds);
    }
}

void UIComplete::Refresh() {
    UIPage::Refresh();
    // A card found in Awake is kept; the page data is read again only when there was none.
    if (!cardVO) cardVO = CardOf(data());
    SetPictureData();
    PerformanceManager::Instance().ReverseFps();
    PlayerPrefHelper::GetInstance().SaveCurDayCompleteTimes();
}

void UIComplete::SetPictureData() {
    if (!cardVO) {
        engine::Log::Error("UIComplete: no picture record");
        return;
    }
    // Set before the picture is looked up, so the id is recorded even when no canvas is found
    // below.
    ConstantUtils::curcompletedCardId = cardVO->id;
    SetSprite(bg, bgPath);
    const bool big = IsBigLayout();
    const bool tall = CommonUtil::DeviceModelLikeIPhoneX();
    // Must stay a reference to the member handle: the loop below compares addresses to decide
    // which back to show, and a copy would match none, hiding all three.
    const engine::Handle<engine::UiImage>& back =
        big ? (tall ? rectangleXCardBack : rectangleCardBack) : squareCardBack;
    for (const engine::Handle<engine::UiImage>* each :
         {&squareCardBack, &rectangleCardBack, &rectangleXCardBack})
        if (engine::UiImage* image = each->Get()) CommonUtil::SetActive(image->GetObject(), each == &back);
    SetSprite(back, big ? rectangleCardBackPath : squareCardBackPath);

    // The height is held to at least 1 to avoid a division by zero. A 1536 by 2048 screen gives
    // 0.75, above the reference, so the match is 1; 1125 by 2436 gives about 0.46, so the match is
    // 0.
    const float screenAspect = static_cast<float>(engine::UiScreen::Width()) /
                               static_cast<float>(std::max(1, engine::UiScreen::Height()));
    if (engine::CanvasScaler* scaler = ScalerAbove(viewObject.Get()))
        scaler->SetMatchWidthOrHeight(kReferenceAspect < screenAspect ? 1.0f : 0.0f);

    engine::RawImage* view = thumbnailTextureView.Get();
    // Colouring cards have no bitmap canvas here, so cmc stays empty for them and later code must
    // test IsColoring before using it.
    if (cardVO->IsColoring()) {
        ShowVectorPicture();
        return;
    }
    // The handle is kept for saving, sharing and ending the canvas when the page is left.
    cmc = completecanvas::Find(cardVO->id, cardVO->categoryId, static_cast<int>(cardVO->imageFillType()));
    if (!cmc) {
        engine::Log::Error("cardGo is null.");
        return;
    }
    const std::shared_ptr<engine::Sprite> finial = completecanvas::FinishedSprite(cmc);
    const std::shared_ptr<engine::Texture2D> texture = finial ? finial->GetTexture().Texture() : nullptr;
    // Without a finished sprite or its texture the view is left as it was.
    if (view && texture) view->SetTexture(engine::MakeUiTexture(texture));
}

void UIComplete::ShowVectorPicture() {
    engine::RawImage* view = thumbnailTextureView.Get();
    if (!view) return;
    // The board's finished sprite; without one (its thumbnail could not be rendered) the coloured
    // thumbnail file of an earlier opening, else the card back alone.
    if (std::shared_ptr<engine::Texture2D> finished = VectorPainting::Get().FinishedPicture()) {
        view->SetTexture(engine::MakeUiTexture(finished));
        return;
    }
    engine::Log::Warning("UIComplete: no finished board for {}; the coloured thumbnail instead", cardVO->id);
    // The file loads asynchronously and the page may close first, so the callback carries the
    // serial and looks the page and its image up again. A failed load arrives as a null texture
    // and changes nothing.
    const std::uint64_t serial = Serial();
    auto show = [serial](std::shared_ptr<engine::Texture2D> texture) {
        if (!texture || !UIPage::IsLive("UIComplete", serial)) return;
        auto* page = UIPage::TryGetUIPage<UIComplete>();
        if (engine::RawImage* image = page ? page->thumbnailTextureView.Get() : nullptr)
            image->SetTexture(engine::MakeUiTexture(std::move(texture)));
    };
    (void)UIRoot::Instance().StartTask(
        TextureUtils::LoadTextureAsyncFromLocal(FileHelper::ColorThumbnailPathForCard(cardVO->id), show));
}

void UIComplete::BeginShowBts() {
    // Runs once per page, so a repeated event can't restart the fades or rebuild the like panel.
    if (m_buttonsShown) return;
    m_buttonsShown = true;
    // Awake has already started this move; starting it again here sends the buttons to the same
    // markers as they fade in.
    MoveButtonsToMarkers();
    for (engine::Graphic* graphic :
         {static_cast<engine::Graphic*>(continueBtImg.Get()),
          static_cast<engine::Graphic*>(continueBtText.Get()), static_cast<engine::Graphic*>(saveBtImg.Get()),
          static_cast<engine::Graphic*>(shareBtImg.Get())})
        if (graphic) engine::DoFade(*graphic, 1.0f, showBtTime);
    SetLikeInfo();
}

// Picks between two shows. A card with effects gets them layered over the picture and its
// fireworks don't loop; a card without effects gets looping fireworks alone.
void UIComplete::ShowFxLayer() {
    const bool hasEffects = cardVO && !cardVO->effects.empty();
    m_fireworksLoop = !hasEffects;
    if (engine::Object* view = viewObject.Get()) {
        for (const char* path : {"Effect/FireworkBlueCluster", "Effect/FireworkRedCluster"}) {
            if (auto* particles = view->FindChild<engine::ParticleSystem>(path).Get()) {
                // Looping has to be set before Play so that this run already follows it.
                particles->SetLoop(m_fireworksLoop);
                particles->Play();
            }
        }
    }
    engine::RawImage* picture = thumbnailTextureView.Get();
    if (!hasEffects || !picture) return;
    // The effect layer gets the size Awake gave the thumbnail, so both cover the same area.
    const engine::Vector2 size = PictureSize();
    picture->GetObject()->GetOrAddComponent<FXLayer>().AppendFXLayer(
        cardVO->effects, static_cast<int>(size.x), static_cast<int>(size.y), false, false);
}

void UIComplete::OnButtonsOpen() {
    for (engine::Button* button : {saveBt.Get(), shareBt.Get()})
        if (button) button->SetInteractable(true);
}

void UIComplete::SetLikeInfo() {
    engine::Object* panel = picturePanel.Get();
    if (!panel || !cardVO) return;
    // Any earlier like panel is destroyed first, otherwise two would lie on top of each other.
    if (UILikeInfo* shown = uiLikeInfo.Get()) panel->GetWorld().Destroy(*shown->GetObject());
    // Both conditions are needed: a theme card of shape "2" puts the panel at 400, -800, while a
    // theme card of another shape, or a plain card, puts it at 450, -460.
    const bool themedTall = cardVO->IsThemeCard() && cardVO->shape == "2";
    uiLikeInfo = engine::Handle<UILikeInfo>(UILikeInfo::Make(
        *panel, themedTall ? engine::Vector2{400, -800} : engine::Vector2{450, -460}, cardVO->id));
}

// Leaves the painting for good. The order matters: the page below is shown, the board or canvas is
// ended, listeners are told, and DestroyPage comes last because the steps before it still use this
// page's members.
void UIComplete::OnContinueBtClick() {
    // Server data that came while painting is applied now that the painting is left.
    GameDataManager::Instance().UpdateServerData(true);
    const std::string pictureId = cardVO ? cardVO->id : std::string();
    // The page under the painting page: third from the top, when the stack is that deep.
    const std::vector<UIPage*>& nodes = UIPage::currentPageNodes();
    // With four pages on the stack this picks index 1, which has two pages above it. The size test
    // also stops the unsigned subtraction from wrapping round on a shallow stack, where no page is
    // shown.
    UIPage* below = nodes.size() >= 3 ? nodes[nodes.size() - 3] : nullptr;
    if (below) UIPage::ShowPage(below->Name(), nullptr, {}, {}, false);
    if (engine::CurrentReachability() == engine::Reachability::None)
        UIPage::ShowPage<UIToast>(kNoNetworkToast);
    PutMainCameraBack();
    if (cardVO && cardVO->IsColoring())
        VectorPainting::Get().EndBoard();
    else
        completecanvas::End(cmc);
    // Raised after the board or canvas has been ended, so listeners run with the painting already
    // closed.
    OnBackEvent.Raise(pictureId);
    Unsubscribe();
    DestroyPage();
}

// Closes the page alone: unlike the continue button it neither ends the board or canvas nor raises
// OnBackEvent.
void UIComplete::OnCloseUIComplete() {
    PutMainCameraBack();
    Hide();
    DestroyPage();
}

// Follows the same path as OnShareBtClick and differs only in the share type. Without a share
// manager, a record or, for a bitmap picture, a canvas, the click does nothing.
void UIComplete::OnSaveBtClick() {
    ShareManager* share = ShareManager::Instance();
    if (!share || !cardVO) return;
    if (cardVO->IsColoring()) {
        ShareVector(*share, ShareSaveType::Share_Local);
    } else if (cmc) {
        share->Share(nullptr, completecanvas::FinishedSprite(cmc), ShareSaveType::Share_Local);
    }
}

void UIComplete::OnShareBtClick() {
    ShareManager* share = ShareManager::Instance();
    if (!share || !cardVO) return;
    if (cardVO->IsColoring()) {
        ShareVector(*share, ShareSaveType::Share_Social);
    } else if (cmc) {
        share->Share(nullptr, completecanvas::FinishedSprite(cmc), ShareSaveType::Share_Social);
    }
}

// Reads cardVO without a test, so callers must have checked it, as both click handlers do.
void UIComplete::ShareVector(ShareManager& share, ShareSaveType type) {
    // The finished board carries its line art; without it the coloured thumbnail file, which does too.
    if (std::shared_ptr<engine::Texture2D> finished = VectorPainting::Get().FinishedPicture()) {
        // The sprite covers the whole texture, with its pivot at the centre.
        auto sprite = engine::Sprite::Create(
            finished, {0, 0, static_cast<float>(finished->Width()), static_cast<float>(finished->Height())},
            {0.5f, 0.5f});
        // A card with id "a12" gives the name "a12_colthu".
        sprite->SetName(cardVO->id + "_colthu");
        share.Share(nullptr, std::move(sprite), type);
        return;
    }
    share.ShareColoring(nullptr, cardVO, type);
}

void UIComplete::Hide() {
    UIPage::Hide();
    Unsubscribe();
    // Clearing the images lets go of the page's references to the picture, layer and background
    // textures.
    if (engine::RawImage* view = thumbnailTextureView.Get()) view->SetTexture(std::nullopt);
    if (engine::RawImage* layer = svglaLayerImg.Get()) layer->SetTexture(std::nullopt);
    for (const engine::Handle<engine::UiImage>* each :
         {&bg, &squareCardBack, &rectangleCardBack, &rectangleXCardBack})
        if (engine::UiImage* image = each->Get()) image->SetSprite(nullptr);
    // The scaler sits above this page's view, so the match chosen in SetPictureData would outlast
    // the page if it weren't put back to 0.
    if (engine::CanvasScaler* scaler = ScalerAbove(viewObject.Get())) scaler->SetMatchWidthOrHeight(0.0f);
    // The picture's package is not needed again soon: its downloaded versions go.
    AssetProvider* provider = AssetProvider::Instance();
    if (provider && cardVO && provider->IsVersionCached(cardVO->id))
        provider->RemoveCachedVersions(cardVO->id);
}
