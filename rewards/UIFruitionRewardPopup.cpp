/*
 * Shows a card reward in a popup and a stage's reward in a tip page, and turns an achievement into
 * an image for sharing. The popup splits its payload into card and achievement, picks the small or
 * large form, scales its content in and then brings up the close button and effect layers. Sharing
 * runs as a task: Render builds a private camera and canvas, has the share card fill itself
 * through InitShow, waits some frames, copies the card's rectangle out of the render target and
 * passes the image on to ShareManager. An image that can't be made is logged.
 */
#include "rewards/UIFruitionRewardPopup.h"

#include "rewards/AchievementLibrary.h"
#include "rewards/AchievementViews.h"
#include "rewards/FruitionDataManager.h"
#include "rewards/UIFruitionPopup.h"

#include "services/share/ShareManager.h"

#include "imaging/textures/TextureAssetHelper.h"

#include "data/GameDataManager.h"

#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>

namespace {

// Goes through the handle, so an object that was not found or has since been destroyed is skipped.
void SetActive(const engine::Handle<engine::Object>& object, bool active) {
    if (engine::Object* live = object.Get()) live->SetActive(active);
}

// Recurses through the whole subtree, because setting the layer of the root alone would leave the
// children on their own layers, outside a camera that draws a single layer.
void SetLayerInTree(engine::Object& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children())
        SetLayerInTree(child->GetObject(), layer);
}

// Splits at the first comma only: "12,a7" gives {"12", "a7"}, and "a,b,c" gives {"a", "b,c"}. With
// no comma, the whole text is the first part and the second is empty, which SetPopupUI takes as a
// card with no achievement.
std::pair<std::string, std::string> SplitPayload(std::string_view payload) {
    const std::size_t comma = payload.find(',');
    if (comma == std::string_view::npos) return {std::string(payload), {}};
    return {std::string(payload.substr(0, comma)), std::string(payload.substr(comma + 1))};
}

}  // namespace

// ---- UIFruitionRewardPopup ----

void UIFruitionRewardPopup::Awake() {
    engine::Object& root = *GetObject();
    content = engine::Handle<engine::Object>(root.FindChild("Content"));
    btnClose = engine::Handle<engine::Object>(root.FindChild("Content/BtnClose"));
    smallTf = engine::Handle<engine::Object>(root.FindChild("Content/SmallTf"));
    largeTf = engine::Handle<engine::Object>(root.FindChild("Content/LargeTf"));
    imgPicSmall = engine::Handle<engine::Object>(root.FindChild("Content/SmallTf/Small"));
    imgPicLarge = engine::Handle<engine::Object>(root.FindChild("Content/LargeTf/Large"));
    // The click handlers hold a handle instead of this, so a click that arrives after the popup is
    // destroyed does nothing.
    const engine::Handle<UIFruitionRewardPopup> self(this);
    auto bound = [self](void (UIFruitionRewardPopup::*method)()) {
        return [self, method] {
            if (UIFruitionRewardPopup* live = self.Get()) (live->*method)();
        };
    };
    ui_view::OnClick(root.FindChild("Content/SmallTf/BtnGo"), bound(&UIFruitionRewardPopup::OnClickLook));
    ui_view::OnClick(root.FindChild("Content/LargeTf/BtnGo"), bound(&UIFruitionRewardPopup::OnClickLook));
    ui_view::OnClick(btnClose.Get(), bound(&UIFruitionRewardPopup::OnClose));
    ui_view::OnClick(root.FindChild("Mask"), bound(&UIFruitionRewardPopup::OnClose));
}

// Fills the popup from "card" or "card,achievement"; a missing payload counts as empty text.
// m_card, m_data, m_isSmall and curImage are set first, because the picture callback, GetTexture
// and ShowClose read them later.
void UIFruitionRewardPopup::SetPopupUI(const PopUpTrigger& popupInfoID) {
    const auto [cardId, achievementId] = SplitPayload(popupInfoID.value_or(""));
    m_card = GameDataManager::Instance().GetCardVO(cardId);
    m_data = achievementId.empty() ? nullptr : FruitionDataManager::Instance().GetFruitionData(achievementId);
    // Hidden until ShowClose, so the popup can't be closed by this button while the content is
    // still scaling in.
    SetActive(btnClose, false);
    // Square cards use the small form and other shapes the large one. With no card the small form
    // is used, with the placeholder picture.
    m_isSmall = !m_card || m_card->cardShape() == CardShape::Square;
    SetActive(smallTf, m_isSmall);
    SetActive(largeTf, !m_isSmall);
    engine::Object* form = (m_isSmall ? smallTf : largeTf).Get();
    curImage = m_isSmall ? imgPicSmall : imgPicLarge;
    const FruitionManager* manager = FruitionManager::Instance();
    // The type recorded for this achievement decides the small form, while the large form goes by
    // the manager's current rewardPopupType. If the achievement or the manager is missing, the
    // small form falls back to obtain; the large form without a manager counts as not obtain.
    const GameFruitionRewardPopupType stored =
        m_data && manager ? manager->GetFruitionPoptype(m_data->id()) : GameFruitionRewardPopupType::obtain;
    const bool obtain = m_isSmall
                            ? stored == GameFruitionRewardPopupType::obtain
                            : manager && manager->rewardPopupType == GameFruitionRewardPopupType::obtain;
    // The callback starts GetTexture on the popup if it is still alive. The placeholder is used
    // only when the payload gave no card.
    if (engine::Object* picture = curImage.Get()) {
        const engine::Handle<UIFruitionRewardPopup> self(this);
        if (m_card)
            AchievementViews::ShowRewardPicture(*picture, m_card->id, [self] {
                if (UIFruitionRewardPopup* live = self.Get()) live->GetTexture();
            });
        else
            AchievementViews::ShowTexture(*picture, TextureAssetHelper::kPlaceholderPath);
    }
    if (form) {
        engine::Object* look = form->FindChild("BtnGo");
        engine::Text* name = form->FindChild<engine::Text>("textAcheName").Get();
        engine::Text* describe = form->FindChild<engine::Text>("textDescribe").Get();
        if (look) look->SetActive(obtain);
        if (engine::Object* reward = form->FindChild("btnReward")) reward->SetActive(false);
        // The small form shows the achievement instead of the look button; the large one both.
        const bool showAchievement = m_data && (!m_isSmall || !obtain);
        // Traced through: small and obtain shows the look button without texts; small and not
        // obtain shows the texts without the button; large and obtain shows both; large and not
        // obtain shows the texts alone. With no achievement the texts stay hidden in either form.
        if (name) {
            name->GetObject()->SetActive(showAchievement);
            if (m_data) name->SetText(m_data->name());
        }
        if (describe) {
            describe->GetObject()->SetActive(showAchievement);
            if (m_data) describe->SetText(m_data->DescribeTarget());
        }
    }
    if (engine::Object* area = content.Get()) {
        engine::Transform& transform = area->GetTransform();
        // The content starts at zero and grows to full size in 0.3 seconds, overshooting a little.
        // ShowClose is tied to the end of this tween, and is called directly when there is no
        // content, as the close button would otherwise never appear.
        transform.SetLocalScale({0, 0, 0});
        const engine::Handle<UIFruitionRewardPopup> self(this);
        engine::DoScale(transform, 1.0f, 0.3f).SetEase(engine::Ease::OutBack).OnComplete([self] {
            if (UIFruitionRewardPopup* live = self.Get()) live->ShowClose();
        });
    } else {
        ShowClose();
    }
}

// Last step of the opening: brings in the close button, then adds the card's effects to the
// current picture. The effects are added even when the button is missing, with empty text if there
// is no card.
void UIFruitionRewardPopup::ShowClose() {
    engine::Object* close = btnClose.Get();
    if (close) {
        // Shown only once the popup stands: it fades in from fully transparent.
        for (engine::Graphic* graphic :
             CommonUtil::GetComponentsInChildrenDeep<engine::Graphic>(close->GetTransform())) {
            // The colour is read before the alpha is cleared, because its alpha is the fade's
            // target: a graphic designed at 0.4 goes from 0 to 0.4 in half a second, not to 1.
            // With no tween manager the colour is put back at once.
            const engine::Color colour = graphic->GetColor();
            graphic->SetColor(colour.WithAlpha(0.0f));
            if (engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull()) {
                const engine::Handle<engine::Graphic> handle(graphic);
                tweens
                    ->To([handle] { return handle.Get() ? handle.Get()->GetColor().a : 1.0f; },
                         [handle](float alpha) {
                             if (engine::Graphic* live = handle.Get()) live->SetAlpha(alpha);
                         },
                         colour.a, 0.5f)
                    .SetTarget(graphic);
            } else {
                graphic->SetColor(colour);
            }
        }
        // Activated after the alphas are set to zero, so the button doesn't flash at full strength
        // before fading in.
        close->SetActive(true);
    }
    InitEffectLayers(m_card ? m_card->effects : std::string());
}

// Stops the previous load before starting another, so an older one can't finish later and
// overwrite the picture. Needs both a live picture and a card.
void UIFruitionRewardPopup::GetTexture() {
    engine::Object* picture = curImage.Get();
    if (!picture || !m_card) return;
    m_thumbnail.Stop();
    m_thumbnail = StartTask(AchievementViews::LoadRewardThumbnail(*picture, m_card->id));
}

void UIFruitionRewardPopup::InitEffectLayers(const std::string& eff) {
    if (engine::Object* picture = curImage.Get()) AchievementViews::AddEffectLayers(*picture, eff);
}

void UIFruitionRewardPopup::OnClickLook() {
    JumpCallback();
    AchievementLibrary& library = AchievementLibrary::Get();
    library.OnClickMainMenu();
    // Set before MoveToTargetType, so the flag already holds while the library moves to the reward
    // category.
    FruitionManager::isJumpUI = true;
    library.MoveToTargetType(kRewardCategoryText);
}

void UIFruitionRewardPopup::OnClose() {
    CloseCallback();
    m_thumbnail.Stop();
    // Both forms' pictures are released from the failure event, whichever one curImage names. The
    // binder itself is the key of the subscription.
    for (const engine::Handle<engine::Object>& picture : {imgPicSmall, imgPicLarge})
        if (engine::Object* live = picture.Get())
            if (auto* binder = live->GetComponent<TextureAssetHelper>())
                binder->EventHandleFailedFromTextureAsset.Unsubscribe(binder);
}

// ---- UIFruitionRewardTip ----

void UIFruitionRewardTip::Awake(engine::Object& view) {
    UIPage::Awake(view);
    smallContentTf = engine::Handle<engine::Object>(view.FindChild("Small"));
    ui_view::OnClick(view.FindChild("Mask"), [this] { OnClose(); });
    ui_view::OnClick(view.FindChild("Small/BtnClose"), [this] { OnClose(); });
}

void UIFruitionRewardTip::Refresh() {
    UIPage::Refresh();
    // The pointer form of any_cast gives null instead of throwing when the page data has another
    // type. In that case, or with a null stage, the panel keeps its earlier contents.
    if (const auto* pageData = std::any_cast<FruitionDataPtr>(&data()); pageData && *pageData)
        SetData(**pageData);
}

void UIFruitionRewardTip::SetData(const FruitionData& stage) {
    engine::Object* panel = smallContentTf.Get();
    if (!panel) return;
    if (auto* background = panel->GetComponent<engine::RawImage>()) {
        FruitionRewardController* controller = FruitionRewardController::Instance();
        // The reward list's background is preferred, as it is loaded once and reused. Without a
        // list on screen, or if it has no texture, the sprite is loaded here; if that fails too,
        // the background gets no texture.
        std::optional<engine::UiTexture> texture = controller ? controller->TipBgTexture() : std::nullopt;
        if (!texture)
            if (engine::SpriteRef sprite = engine::LoadUiSprite(FruitionRewardController::kTipBackground))
                texture = sprite->texture;
        background->SetTexture(texture);
    }
    if (engine::Text* describe = panel->FindChild<engine::Text>("textDescribe").Get()) {
        describe->SetText(stage.DescribeTarget());
        describe->GetObject()->SetActive(true);
    }
    if (engine::Text* name = panel->FindChild<engine::Text>("textAcheName").Get()) {
        name->SetText(stage.name());
        name->GetObject()->SetActive(true);
    }
    if (engine::Object* icon = panel->FindChild("icon")) AchievementViews::ShowMedal(*icon, stage, false);
    if (engine::Text* count = panel->FindChild<engine::Text>("Reward/textNum").Get())
        count->SetText("x" + std::to_string(CatalogueInt(stage.fruitionV0.rewardVar, 0)));
    engine::Transform& transform = panel->GetTransform();
    transform.SetLocalScale({0, 0, 0});
    engine::DoScale(transform, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
}

// Drops the panel's reference to the background before hiding; SetData assigns it again at the
// next showing.
void UIFruitionRewardTip::OnClose() {
    if (engine::Object* panel = smallContentTf.Get())
        if (auto* background = panel->GetComponent<engine::RawImage>()) background->SetTexture(std::nullopt);
    Hide();
}

// ---- UIFruitionShare ----

void UIFruitionShare::InitShow(const FruitionDataPtr& data) {
    m_data = data;
    if (!data) return;
    engine::Object& root = *GetObject();
    if (engine::Text* title = root.FindChild<engine::Text>("Card/textTitle").Get())
        title->SetText(data->name());
    if (engine::Object* icon = root.FindChild("Card/imgIcon"))
        AchievementViews::ShowMedal(*icon, *data, false);
    if (engine::Object* mask = root.FindChild("Card/imgIcon/ImgIconMask")) {
        auto* ring = mask->GetComponent<engine::UiImage>();
        // Only theme achievements have the gold ring. For others the sprite is cleared and the
        // mask hidden, so a ring from an earlier InitShow can't remain.
        const bool theme = data->flType == FruitionLargeType::ThemeFruition;
        if (ring) {
            FruitionManager* manager = FruitionManager::Instance();
            ring->SetSprite(theme ? (manager ? manager->GetSpriteGoldRing()
                                             : engine::LoadUiSprite("UI/Fruition/iconMaskGold"))
                                  : nullptr);
        }
        mask->SetActive(theme);
    }
    engine::Text* rank = root.FindChild<engine::Text>("Card/textRank").Get();
    // Hidden before the request gets the text's handle, so the card has no template rank on it if
    // no rank is filled in.
    if (rank) rank->GetObject()->SetActive(false);
    FruitionManager::SendFruitionData(0, *data, engine::Handle<engine::Text>(rank), kRankText);
    if (engine::Text* date = root.FindChild<engine::Text>("Card/textGetTime").Get())
        date->SetText(data->DateTimeCompleted());
}

// Clears the ring and medal before trimming the cache, since images still referenced by the card
// could not be let go.
void UIFruitionShare::OnDisable() {
    if (engine::Object* mask = GetObject()->FindChild("Card/imgIcon/ImgIconMask"))
        if (auto* ring = mask->GetComponent<engine::UiImage>()) ring->SetSprite(nullptr);
    if (engine::Object* icon = GetObject()->FindChild("Card/imgIcon"))
        if (auto* image = icon->GetComponent<engine::RawImage>()) image->SetTexture(std::nullopt);
    engine::Resources::TrimCache();
}

// ---- FruitionShareCard ----

void FruitionShareCard::Share(const FruitionDataPtr& data) {
    if (!data) return;
    // Started on the UI root, so the work isn't tied to the popup whose button asked for it. The
    // id is copied into the callback, which runs some frames later.
    UIRoot::Instance().StartTask(
        Render(data, [id = data->idText()](std::shared_ptr<engine::Texture2D> image) {
            ShareManager* sharing = ShareManager::Instance();
            if (!image || !sharing) {
                engine::Log::Error("achievement {}: the share card could not be made", id);
                return;
            }
            sharing->CreateShareRTT(id, std::move(image));
        }));
}

// Draws the card off screen and calls done once on each path to the end, with null if there is no
// image. The stage is taken by value, so the coroutine's own copy keeps it alive across the waits.
engine::Task<> FruitionShareCard::Render(FruitionDataPtr data,
                                         std::function<void(std::shared_ptr<engine::Texture2D>)> done) {
    engine::World* world = engine::World::CurrentOrNull();
    const int width = engine::UiScreen::Width();
    const int height = engine::UiScreen::Height();
    // The target has the screen's size, so the screen positions of the card's corners serve later
    // as pixel positions in it.
    std::shared_ptr<engine::RenderTexture> target =
        world && width > 0 && height > 0 ? engine::RenderTexture::Create(width, height, 24) : nullptr;
    if (!target) {
        done(nullptr);
        co_return;
    }
    // The card's own rig, far from everything else, seen by its own camera only.
    engine::Object& rig = world->CreateObject("FruitionShareRig");
    rig.GetTransform().SetPosition({0.0f, -50000.0f, 0.0f});
    const engine::Handle<engine::Object> rigHandle(&rig);
    engine::Object& cameraObject = world->CreateObject("ShareCamera", &rig);
    cameraObject.GetTransform().SetLocalPosition({0, 0, -100});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(5.0f);
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(engine::Color::White());
    camera.SetCullingMask(1u << kCardLayer);
    camera.SetClipPlanes(-50.0f, 50.0f);
    camera.SetDepth(-5.0f);
    camera.SetTargetTexture(target);
    engine::Object& canvasObject = engine::CreateUiObject(*world, "ShareCanvas", &rig);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera({engine::Handle<engine::Object>(&cameraObject), 5.0f, -5.0f});
    // Inside the camera's clip planes.
    canvas.SetPlaneDistance(10.0f);
    auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({static_cast<float>(ConstantUtils::standardResolution.x),
                                   static_cast<float>(ConstantUtils::standardResolution.y)});
    scaler.SetMatchWidthOrHeight(0.0f);
    engine::Object* card = engine::Templates::Instantiate(*world, kTemplate, &canvasObject);
    auto* share = card ? card->GetComponent<UIFruitionShare>() : nullptr;
    if (!share) {
        engine::Log::Error("no share card template at {}", kTemplate);
        world->Destroy(rig);
        done(nullptr);
        co_return;
    }
    // Done after the card is instantiated, so that its children are on the layer too; the camera's
    // mask would leave them out otherwise.
    SetLayerInTree(rig, kCardLayer);
    share->InitShow(data);
    // The camera clears the image once; after that it clears nothing, so its pass (which may come
    // after the UI's) leaves the card that the UI draws into the image.
    auto cleared = engine::WaitFrames(1);
    co_await cleared;
    if (engine::Object* cameraLive = rigHandle.Get() ? rigHandle.Get()->FindChild("ShareCamera") : nullptr)
        if (auto* own = cameraLive->GetComponent<engine::Camera>())
            own->SetClearFlags(engine::CameraClearFlags::Nothing);
    // Laid out, its medal loaded and drawn: a few frames.
    auto frames = engine::WaitFrames(3);
    co_await frames;
    // The rig may have been destroyed during the waits. The card and canvas belong to it, so its
    // handle tells whether both can still be used.
    engine::Object* live = rigHandle.Get() ? card : nullptr;
    std::shared_ptr<engine::Texture2D> image;
    if (live) {
        engine::Vector3 corners[4];
        engine::GetRectTransform(*live).GetWorldCorners(corners);
        const engine::Vector2 low = canvas.WorldToScreen(corners[0]);
        const engine::Vector2 high = canvas.WorldToScreen(corners[2]);
        // Both corners are clamped to the target before the size is taken, so the read can't leave
        // the image. With a width of 1080, edges at -12.4 and 1090.6 become 0 and 1080, giving w =
        // 1080. A card wholly outside gives zero, and no image is made.
        const int x = std::clamp(static_cast<int>(std::lround(low.x)), 0, width);
        const int y = std::clamp(static_cast<int>(std::lround(low.y)), 0, height);
        const int w = std::clamp(static_cast<int>(std::lround(high.x)), 0, width) - x;
        const int h = std::clamp(static_cast<int>(std::lround(high.y)), 0, height) - y;
        if (w > 0 && h > 0) {
            image = engine::Texture2D::Create(w, h);
            // ReadPixels reads from the active target, so this one is made active for the copy and
            // the earlier one is put back for whatever draws next.
            const std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::Active();
            engine::RenderTexture::SetActive(target);
            engine::ReadPixels(*image, {x, y, w, h}, 0, 0);
            engine::RenderTexture::SetActive(previous);
            image->Apply();
        }
    }
    // The rig takes the camera, canvas and card with it. The image is a separate copy, so it
    // remains valid for done.
    if (engine::Object* alive = rigHandle.Get()) world->Destroy(*alive);
    done(image);
}
