/*
 * Ties the painting code into the engine as one module: PaintModule hands over a record of
 * functions that register types, start, stop and register script verbs. Starting provides the
 * services through which other code reaches painting, such as the palette border that CameraDrag
 * asks for and the handler for tapped notifications, and sets the hook that opens the guide
 * picture. The small classes here are adapters that look up the card, palette or page at each call
 * and hold no state of their own.
 */
#include "paint/Module.h"

#include "engine/core/EngineServices.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Ui.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/camera/LegacyCameraComponents.h"
#include "paint/camera/PaintingCameraLock.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/canvas/SVGMaskController.h"
#include "paint/complete/CompletionEffects.h"
#include "paint/complete/PaintScriptVerbs.h"
#include "paint/fill/AccountPaintedRecords.h"
#include "paint/fill/FillScriptCommands.h"
#include "paint/fill/LegacyCanvasComponents.h"
#include "paint/fill/RadialFillLayer.h"
#include "paint/fill/RadialFillManager.h"
#include "paint/page/LoadingChecker.h"
#include "paint/powerups/BombPurchase.h"
#include "paint/powerups/RewardTip.h"
#include "paint/ui/PaletteController.h"
#include "paint/ui/complete/ShareImages.h"
#include "paint/ui/complete/UIDetainmentPopup.h"
#include "paint/ui/complete/UILikeInfo.h"

#include "ui/Launcher.h"
#include "ui/UILoading.h"
#include "ui/UIPage.h"

#include "services/analytics/TrackingManager.h"

#include "data/GameDataManager.h"

#include "core/CardVO.h"
#include "core/ConstantUtils.h"

namespace {

// The string is the key a type is registered under. It is separate from the C++ name, so a class
// can be renamed while its key stays the same for scenes that carry it.
void RegisterPaintTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<CardMaskErrorHandler>("CardMaskErrorHandler");
    types.Register<LoadingChecker>("LoadingChecker");
    types.Register<Loading>("Loading");
    types.Register<PaletteController>("PaletteController");
    types.Register<ColorCellView>("ColorCellView");
    types.Register<ColorCellCompletedTip>("ColorCellCompletedTip");
    types.Register<UILikeInfo>("UILikeInfo");
    types.Register<UIDetainmentPopup>("UIDetainmentPopup");
    RegisterCompletionEffectTypes();
    RegisterPaintScriptVerbs();
    types.Register<RewardTip>("RewardTip");
    types.Register<DoubleRewardTip>("DoubleRewardTip");
    types.Register<DeliverManager>("DeliverManager");
    types.Register<BombPurchaseCellView>("BombPurchaseCellView");
    types.Register<CameraZoomComponent>("CameraZoomComponent");
    types.Register<CameraDrag>("CameraDrag");
    types.Register<RadialFillManager>("RadialFillManager");
    types.Register<RadialFillLayer>("RadialFillLayer");
    // Earlier canvas and camera pieces, for scenes that still carry them.
    types.Register<CameraZoom>("CameraZoom");
    types.Register<CameraHandler>("CameraHandler");
    types.Register<CameraMovement>("CameraMovement");
    types.Register<DragComponent>("DragComponent");
    types.Register<TapToFill>("TapToFill");
    types.Register<ColorCanvasController>("ColorCanvasController");
}

// The first start's tutorial: the guide picture on the painting page; the splash goes once its
// images have loaded.
void OpenGuidePicture(std::function<void()> imagesLoaded) {
    // Only the address of this static matters: it is the key that ties the Unsubscribe inside the
    // callback to this Subscribe. Subscribing comes before ShowPaint so that a load finishing at
    // once is still heard.
    static const int kSubscription = 0;
    CardMaskController::OnImgLoadSuccess.Subscribe(&kSubscription, [imagesLoaded = std::move(imagesLoaded)] {
        // Copied to the stack first, because unsubscribing may destroy the running lambda together
        // with its captured imagesLoaded. Unsubscribing before the call makes this a one-time
        // callback, so later pictures don't trigger it.
        const std::function<void()> loaded = imagesLoaded;
        CardMaskController::OnImgLoadSuccess.Unsubscribe(&kSubscription);
        if (loaded) loaded();
    });
    CardVO guide;
    guide.uid = "0000";
    guide.id = std::string(ConstantUtils::GuidePictureID);
    guide.purchaseType = "1";
    guide.isValid = "1";
    VantrelManager::ShowPaint(guide);
}

// A tapped local notification: reported to analytics; the unpainted-picture reminder opens its
// picture unless one is being painted.
class GameNotificationTargets final : public NotificationTargets {
public:
    void PushTrackingManager(const std::string& index) override {
        if (TrackingManager* tracking = TrackingManager::Instance()) tracking->PushTrackingManager(index);
    }
    // Returns false and opens nothing when the id has no card, or when the open card object
    // carries a CardMaskController, the sign that a picture is being painted. A card object
    // without that component doesn't block.
    bool ShowPaintIfIdle(const std::string& cardId) override {
        const CardPtr card = GameDataManager::Instance().GetCardVO(cardId);
        const engine::Object* open = CardFactory::FuzzyFindCardObj();
        if (!card || (open && open->GetComponent<CardMaskController>())) return false;
        VantrelManager::ShowPaint(*card);
        return true;
    }
};

// The camera's drag keeps off the palette strip of the page on screen.
class StripBorder final : public PaletteStripBorder {
public:
    // Without a palette this gives no value rather than 0; CameraDrag then keeps its height at 0
    // and asks again on a later input step.
    [[nodiscard]] std::optional<float> BorderScreenY() const override {
        const PaletteController* strip = PaletteController::Instance();
        return strip ? strip->BorderScreenY() : std::nullopt;
    }
    [[nodiscard]] std::optional<float> TopBarScreenY() const override {
        const UIPage* page = UIPage::TryGetUIPage("UIPaint");
        const engine::Object* view = page ? page->viewObject.Get() : nullptr;
        const engine::Object* bar = view ? view->FindChild("TopBar") : nullptr;
        // Any link of the chain may be missing, and a null carries down to an empty result. The
        // rectangle's y serves as the bar's lower edge, with screen y counted upwards, as
        // CameraDrag's band arithmetic expects.
        const std::optional<engine::Rect> area = bar ? engine::ScreenRectOf(*bar) : std::nullopt;
        if (!area) return std::nullopt;
        return area->y;
    }
};

// The built-in pictures reach the canvas through imaging's package source (the asset-package
// provider reads assets/pictures, checked against its manifest).
void StartPaint(engine::EngineServices& services) {
    UILoading::openGuidePicture = &OpenGuidePicture;
    services.Provide<NotificationTargets>(services.Create<GameNotificationTargets>());
    services.Provide<PaletteStripBorder>(services.Create<StripBorder>());
    services.Provide<ShareImageWriter>(services.Create<CanvasShareImages>());
    services.Provide<CameraLock>(services.Create<PaintingCameraLock>());
    services.Provide<PaintedPictureRecords>(services.Create<AccountPaintedRecords>());
    // The register of the pictures painted in this run, kept across scene loads.
    if (engine::World* world = services.Find<engine::World>()) {
        // Marked DontDestroyOnLoad because a scene load would otherwise take the object and its
        // DeliverManager with it. Without a World this step is skipped and the services above
        // still stand.
        engine::Object& changed = world->CreateObject("DeliverManager");
        changed.AddComponent<DeliverManager>();
        world->DontDestroyOnLoad(changed);
    }
}

// Empties the hook StartPaint set, so UILoading no longer holds a pointer into this module.
void StopPaint(engine::EngineServices&) { UILoading::openGuidePicture = {}; }

}  // namespace

const engine::Module& PaintModule() {
    // Built once, on the first call, so every caller gets a reference to the same object. The
    // designated initialisers must follow the order in which engine::Module declares its fields.
    static const engine::Module module{.name = "paint",
                                       .registerTypes = &RegisterPaintTypes,
                                       .start = &StartPaint,
                                       .stop = &StopPaint,
                                       .registerScriptVerbs = &RegisterPaintScriptVerbs};
    return module;
}
