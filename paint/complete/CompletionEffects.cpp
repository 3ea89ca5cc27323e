/*
 * Plays the visuals of the completion page: effects spawned from templates, a backdrop whose
 * colour and pieces animate, and a light sweep over an image. Start looks up the page's nodes
 * once, and the Play methods then spawn effects at those nodes or skip the ones that are absent.
 * Other code follows the page through events raised here, some of them static and so shared by the
 * whole process. The registration at the end lets templates create these types and fill their
 * fields; graphics named by node path are bound later, once the whole template exists.
 */
#include "paint/complete/CompletionEffects.h"

#include "core/ConstantUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

namespace {

// These members are static and outlive the page, so without this reset listeners and the PlayOnce
// flag from an earlier run would carry over into the next.
const bool kEventsReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    CompleteAnimEventController::ButtonsOpenEvent.Clear();
    CompleteAnimEventController::BeginShowBtsEvent.Clear();
    CompleteAnimEventController::ShowFxLayer.Clear();
    CompleteAnimEventController::PlayOnce = false;
});

// The path is relative to root, with a slash for each level. Callers must test the result, since a
// page may lack a node.
engine::Transform* Child(engine::Object& root, std::string_view path) {
    return root.GetTransform().Find(path);
}

}  // namespace

// ---- the completion page's animation events -----------------------------------------------

void CompleteAnimEventController::Start() {
    engine::Object& root = *GetObject();
    bg2 = Child(root, "Bg2");
    effectTrans = Child(root, "EffectPoses");
    effectTargetPos = Child(root, "EffectPoses/EffectTargetPos");
    leftEffectPos = Child(root, "EffectPoses/LeftEffect");
    rightEffectPos = Child(root, "EffectPoses/RightEffect");
    firework1Trans = Child(root, "EffectPoses/Firework1");
    firework2Trans = Child(root, "EffectPoses/Firework2");
    effectCircle = Child(root, "PicturePanel/EffectCircle");
    if (engine::Transform* button = Child(root, "BtnPanel/ContinueBt"))
        continueBt = button->GetObject().GetComponent<engine::Button>();
}

// Returns null for an empty template name or a failed instantiation, so callers store a handle
// only on success. The position is set after parenting and in world space, so the effect lands on
// its marker wherever the parent sits.
engine::Object* CompleteAnimEventController::Spawn(const std::string& effectTemplate,
                                                   engine::Transform* parent, engine::Vector3 position) {
    if (effectTemplate.empty()) return nullptr;
    engine::Object* instance = engine::Templates::Instantiate(GetObject()->GetWorld(), effectTemplate,
                                                              parent ? &parent->GetObject() : nullptr);
    if (instance) instance->GetTransform().SetPosition(position);
    return instance;
}

void CompleteAnimEventController::BeginShowBts() { BeginShowBtsEvent.Raise(); }

void CompleteAnimEventController::OpenContinueButton() {
    // Enabled before the event is raised, so listeners already find a working button.
    if (continueBt) continueBt->SetEnabled(true);
    ButtonsOpenEvent.Raise();
}

void CompleteAnimEventController::PlayCrownEffect() {
    if (particleEffect.empty() || !effectTargetPos) return;
    // The marker is moved first and its world position read afterwards, because the crown is
    // parented to bg2 and not to the marker. An effectPosY of 60 puts the marker at y = 900.
    const engine::Vector3 anchored{0.0f, effectPosY + 840.0f, 0.0f};
    if (auto* rect = effectTargetPos->GetObject().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({anchored.x, anchored.y});
    else
        effectTargetPos->SetLocalPosition(anchored);
    if (engine::Object* crown = Spawn(particleEffect, bg2, effectTargetPos->Position()))
        effect = engine::Handle<engine::Object>(crown);
}

void CompleteAnimEventController::PlayRibbonsEffect() {
    if (leftEffectPos) PlayRibbonEffect(leftEffectPos->Position());
    if (rightEffectPos) PlayRibbonEffect(rightEffectPos->Position());
}

void CompleteAnimEventController::PlayRibbonEffect(engine::Vector3 position) {
    // There is one effect handle for crown and ribbons, so it refers to whichever spawned last;
    // after both ribbons that is the right one.
    if (engine::Object* ribbon = Spawn(boomEffect, bg2, position))
        effect = engine::Handle<engine::Object>(ribbon);
}

void CompleteAnimEventController::PlayFireWorkEffects() {
    if (firework1Trans) PlayFireWork(fireWork1, firework1Trans->Position());
    if (firework2Trans) PlayFireWork(fireWork2, firework2Trans->Position());
}

void CompleteAnimEventController::PlayFireWork(const std::string& effectTemplate, engine::Vector3 position) {
    (void)Spawn(effectTemplate, bg2, position);
}

// The ball is kept and reused: a second call only reactivates the living one, so repeated
// animation events don't stack copies.
void CompleteAnimEventController::PlayGatherEffect() {
    if (gatherBall.empty()) return;
    if (engine::Object* existing = gatherBallEffect.Get()) {
        existing->SetActive(true);
        return;
    }
    const engine::Vector3 at = effectCircle ? effectCircle->Position() : engine::Vector3{};
    if (engine::Object* ball = Spawn(gatherBall, effectCircle, at)) {
        // Set after parenting, so the ball's scale is one relative to the circle, whatever scale
        // the template carried.
        ball->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        gatherBallEffect = engine::Handle<engine::Object>(ball);
    }
}

void CompleteAnimEventController::HideGatherEffect() {
    if (engine::Object* ball = gatherBallEffect.Get()) ball->GetWorld().Destroy(*ball);
    // Clearing the handle makes the next PlayGatherEffect spawn a new ball.
    gatherBallEffect.Reset();
}

void CompleteAnimEventController::PlayLayerFx() {
    ShowFxLayer.Raise();
    engine::Log::Info("PlayLayerFx");
}

// ---- the colour backdrop -------------------------------------------------------------------

void CompleteColorCircle::Awake() { ResetBg(); }

void CompleteColorCircle::ResetBg() {
    if (Bg) Bg->SetColor(ConstantUtils::dragCamBgCompleteColor);
    for (engine::Graphic* piece : pieces) {
        if (piece) (void)engine::DoFade(*piece, 0.0f, 0.001f);
    }
}

// The backdrop tween starts at zero and the pieces fade in alongside it. The action is tied to the
// backdrop, not to the whole sequence; with no backdrop it becomes a callback in the sequence.
// Without a tween manager nothing plays and the action is not run.
void CompleteColorCircle::ColorAnimation(float duration, std::function<void()> action) {
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    if (!tweens) return;
    engine::Sequence sequence = tweens->CreateSequence();
    if (Bg) {
        engine::Tween backdrop = engine::DoColor(*Bg, bgEndColor, duration);
        if (action) backdrop.OnComplete(std::move(action));
        sequence.Append(backdrop);
    } else if (action) {
        sequence.AppendCallback(std::move(action));
    }
    for (engine::Graphic* piece : pieces) {
        if (!piece) continue;
        // The interval bounds are in tenths of a second: a draw of 8 fades a piece over 0.8 s.
        // Inserted at 0.5 s, it ends at 1.3 s, so with a duration of 1 s the action runs while
        // that piece is still fading.
        const float fade =
            static_cast<float>(engine::Random::Shared().Range(minInterval, maxInterval)) / 10.0f;
        sequence.Insert(0.5f, engine::DoFade(*piece, 1.0f, fade));
    }
}

// ---- the light sweep over an image ---------------------------------------------------------

void FlowLight::Start() { rawImage = GetObject()->GetComponent<engine::Graphic>(); }

// Counts timer down by lightFlowScaler a second: from 1.0 at a scaler of 2, a frame of 0.1 s
// leaves 0.8, and the sweep lasts about half a second. A new sweep needs flowLight set and a timer
// above zero.
void FlowLight::Update() {
    if (!flowLight || timer <= 0.0f) return;
    timer -= engine::Time::DeltaTime() * lightFlowScaler;
    m_fillValue = timer;
    // The interface draws images without materials; a renderer on the object takes the value.
    if (auto* renderer = GetObject()->GetComponent<engine::Renderer>()) {
        static const int kFillValue = engine::Shader::PropertyToID("_FillValue");
        renderer->GetMaterial()->SetFloat(kFillValue, timer);
    }
    // Zeroing the timer before raising the event makes the guard at the top stop later frames, so
    // the event fires once per sweep.
    if (timer < 0.01f) {
        timer = 0.0f;
        m_fillValue = 0.0f;
        FlowLightEndEvent.Raise();
    }
}

void FlowLight::OnDestroy() {
    flowLight = false;
    timer = 1.0f;
    flowLightTime = 1.0f;
    lightFlowScaler = 2.0f;
}

// ---- template types ------------------------------------------------------------------------

namespace {

// Sets a graphic of the backdrop from a node path once the whole template exists.
void ResolveGraphic(CompleteColorCircle& circle, const std::string& path, engine::TemplateContext& context,
                    std::function<void(CompleteColorCircle&, engine::Graphic*)> set) {
    // The callback runs later, when the backdrop may already be gone, hence a handle instead of
    // the reference. A missing node or one without a graphic passes null, which the backdrop's
    // methods skip.
    engine::Handle<CompleteColorCircle> owner(&circle);
    context.ResolveLater(path, [owner, set = std::move(set)](engine::Object* node) {
        if (CompleteColorCircle* live = owner.Get())
            set(*live, node ? node->GetComponent<engine::Graphic>() : nullptr);
    });
}

}  // namespace

void RegisterCompletionEffectTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<CompleteAnimEventController>("CompleteAnimEventController")
        .Field("particleEffect", &CompleteAnimEventController::particleEffect)
        .Field("boomEffect", &CompleteAnimEventController::boomEffect)
        .Field("fireWork1", &CompleteAnimEventController::fireWork1)
        .Field("fireWork2", &CompleteAnimEventController::fireWork2)
        .Field("gatherBall", &CompleteAnimEventController::gatherBall)
        .Field("effectPosY", &CompleteAnimEventController::effectPosY);
    types.Register<CompleteColorCircle>("CompleteColorCircle")
        .Field("bgEndColor", &CompleteColorCircle::bgEndColor)
        .Field("minInterval", &CompleteColorCircle::minInterval)
        .Field("maxInterval", &CompleteColorCircle::maxInterval)
        .Custom("bg",
                [](CompleteColorCircle& circle, const engine::Json& json, engine::TemplateContext& context) {
                    if (!json.is_string()) return engine::Status(engine::Error("expected a node path"));
                    ResolveGraphic(
                        circle, json.get<std::string>(), context,
                        [](CompleteColorCircle& live, engine::Graphic* graphic) { live.Bg = graphic; });
                    return engine::Status();
                })
        .Custom("pieces",
                [](CompleteColorCircle& circle, const engine::Json& json, engine::TemplateContext& context) {
                    // The size check keeps every index used below inside pieces. A shorter list is
                    // accepted and leaves the remaining slots as they were.
                    if (!json.is_array() || json.size() > CompleteColorCircle::kPieceCount)
                        return engine::Status(engine::Error("expected at most eleven node paths"));
                    for (size_t i = 0; i < json.size(); ++i) {
                        if (!json[i].is_string())
                            return engine::Status(engine::Error("expected a node path"));
                        // The index is captured by value because the callback outlives the loop;
                        // each path thus keeps its own slot.
                        ResolveGraphic(circle, json[i].get<std::string>(), context,
                                       [i](CompleteColorCircle& live, engine::Graphic* graphic) {
                                           live.pieces[i] = graphic;
                                       });
                    }
                    return engine::Status();
                });
    types.Register<FlowLight>("FlowLight")
        .Field("flowLight", &FlowLight::flowLight)
        .Field("lightFlowScaler", &FlowLight::lightFlowScaler);
}
