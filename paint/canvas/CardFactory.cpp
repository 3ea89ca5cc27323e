/*
 * Builds the scene object a picture is painted on, finds it again later, and loads the outlines of
 * a vector picture. CreateCardMask names the object by the picture's fill type and stores the
 * picture in the canvas; FindCardObj relies on both, so name and stored id have to stay in step
 * with it. For vector pictures the line art is read from the picture's package, validated, built
 * as a child scene piece and given up through Fail when any step does not succeed.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Io.h"
#include "engine/resources/Template.h"
#include "imaging/textures/PicturePackages.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/canvas/SVGMaskController.h"

#include "engine/core/EngineServices.h"

namespace {

// These names are lookup keys as well as labels: FuzzyFindCardObj spells the same two strings out,
// so a change here has to be made there too.
std::string CloneName(ImageFillType kind) {
    return kind == ImageFillType::SVG_Normal ? "SVGControl(Clone)" : "CardControl(Clone)";
}

}  // namespace

engine::Object* CardFactory::CreateCardMask(const CardVO* picture) {
    if (!picture) return nullptr;
    engine::World& world = engine::World::Current();
    engine::Object& object = world.CreateObject(CloneName(picture->imageFillType()));
    CardMaskController* canvas = nullptr;
    if (picture->imageFillType() == ImageFillType::SVG_Normal)
        canvas = &object.AddComponent<SVGMaskController>();
    else
        canvas = &object.AddComponent<CardMaskController>();
    // The label manager sits at the origin while labels are placed, then moves with the picture.
    engine::Object& numbers = world.CreateObject("Numbers", &object);
    canvas->NumberManager = &numbers.AddComponent<CardNumberManager>();
    // The thumbnail shows the picture's layers without its labels; it renders only when asked.
    numbers.SetLayer(CardMaskController::kNumberLayer);
    engine::Object& thumbnail = world.CreateObject("ThumbnailCamera", &object);
    thumbnail.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    engine::Camera& camera = thumbnail.AddComponent<engine::Camera>();
    // One bit per layer: an object on layer 5 gives 1 << 5 = 32, so the camera draws that layer
    // and no other. The labels stay out because they sit on kNumberLayer.
    camera.SetCullingMask(1u << object.Layer());
    camera.SetBackgroundColor(engine::Color::White());
    camera.SetEnabled(false);
    canvas->thumbnailCam = &camera;
    // FindCardObj matches on this id, so a canvas cannot be found by its picture before this
    // assignment.
    canvas->cardVO = *picture;
    return &object;
}

// Returns null for a null picture or when no canvas fits. A canvas already waiting to be destroyed
// is passed over, so a caller never gets one that is about to vanish.
engine::Object* CardFactory::FindCardObj(const CardVO* picture) {
    if (!picture) return nullptr;
    const std::string name = CloneName(picture->imageFillType());
    for (CardMaskController* canvas : engine::World::Current().FindObjectsOfType<CardMaskController>()) {
        engine::Object* object = canvas->GetObject();
        // A canvas of another picture is not this picture's canvas, whatever its kind.
        if (object && object->Name() == name && canvas->cardVO.id == picture->id &&
            !canvas->IsDestroyPending())
            return object;
    }
    return nullptr;
}

// Goes by name alone, whatever picture the canvas holds; a vector canvas wins when both kinds
// exist.
engine::Object* CardFactory::FuzzyFindCardObj() {
    engine::World& world = engine::World::Current();
    if (engine::Object* svg = world.FindObject("SVGControl(Clone)")) return svg;
    return world.FindObject("CardControl(Clone)");
}

// Pairs with OnDisable, which must name the same object and method for the subscription to be
// removed.
void CardMaskErrorHandler::OnEnable() {
    CardMaskController::OnErrorOccur.Subscribe(this, &CardMaskErrorHandler::OnErrorOccur);
}

void CardMaskErrorHandler::OnDisable() {
    CardMaskController::OnErrorOccur.Unsubscribe(this, &CardMaskErrorHandler::OnErrorOccur);
}

void CardMaskErrorHandler::OnErrorOccur(CardMaskError /*error*/, std::string /*levelName*/) {}

// ---- vector line art -------------------------------------------------------------------------

engine::SpriteRenderer* SVGMaskController::LASprite() const {
    return laSvgObj ? laSvgObj->GetComponent<engine::SpriteRenderer>() : nullptr;
}

engine::Task<> SVGMaskController::InitLALayer(std::string id) {
    engine::Task<> svg = InitLASVG(std::move(id));
    co_await std::move(svg);
}

// Runs its loading part once: after InitLA is recorded, a further call only waits for the next
// frame.
engine::Task<> SVGMaskController::InitLASVG(std::string id) {
    if (!HasFinishStep(LoadingStep::InitLA)) {
        PicturePackages* source = packages ? packages : engine::FindService<PicturePackages>();
        std::optional<engine::Object*> built;
        // This reason stands when there is no package source or the file did not load; later
        // failures replace it with their own message.
        std::string why = "no line-art template";
        if (source) {
            engine::Task<PackageFile> read = source->LoadPackageFile(id, id + "_la.json");
            PackageFile file = co_await std::move(read);
            if (file.status == PackageFileStatus::Loaded) {
                auto json = engine::io::ParseJson(
                    std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
                // Only the template format's data is accepted: known component types and fields.
                if (!json)
                    why = json.GetError().Message();
                else if (engine::Status valid = engine::Templates::Validate(*json); !valid)
                    why = valid.GetError().Message();
                else if (auto object = engine::Templates::Build(GetObject()->GetWorld(), *json, GetObject()))
                    built = *object;
                else
                    why = object.GetError().Message();
            }
        }
        // Two cases end here: nothing was built, or the build gave a null object.
        if (!built || !*built) {
            // Without outlines the picture cannot be painted: the same end as any broken package.
            Fail(CardMaskError::ArtworkError, why);
            co_return;
        }
        laSvgObj = *built;
        // The scene has one render layer for the picture; its number is the canvas object's own.
        laSvgObj->SetLayer(GetObject()->Layer());
        // Set after the build, so these values replace any placement the template brought along.
        laSvgObj->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        laSvgObj->GetTransform().SetLocalPosition({0.0f, 0.0f, -0.4f});
        laSvgObj->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
        // Recorded only on success, so a failed load is tried again by the next call.
        RecordStep(LoadingStep::InitLA);
    }
    co_await engine::NextFrame();
}

CardMaskController::WhiteMode SVGMaskController::WhiteBufferMode() const {
    return bAllLayer ? WhiteMode::ProgressWhiteLines : WhiteMode::Plain;
}

// The pointer is cleared after the destroy, so LASprite then returns null and a second call
// destroys nothing twice.
void SVGMaskController::OnDestroy() {
    CardMaskController::OnDestroy();
    if (laSvgObj) {
        laSvgObj->GetWorld().Destroy(*laSvgObj);
        laSvgObj = nullptr;
    }
}
