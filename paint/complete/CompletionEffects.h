#pragma once
// The small components that dress the pages after a finished picture: the completion page's
// animation events (crown, ribbons, fireworks, gathering ball, button and effect-layer cues), the
// colour backdrop whose pieces fade in, and a light sweep over an image that reports its end.
// Effect templates are resource paths ("Effect/Complete/crown_fx"); an empty path plays nothing.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class Button;
class Graphic;
class Object;
class Transform;
}  // namespace engine

class CompleteAnimEventController : public engine::Component {
public:
    engine::Transform* bg2 = nullptr;
    engine::Transform* effectTrans = nullptr;
    engine::Transform* effectTargetPos = nullptr;
    engine::Transform* leftEffectPos = nullptr;
    engine::Transform* rightEffectPos = nullptr;
    engine::Transform* firework1Trans = nullptr;
    engine::Transform* firework2Trans = nullptr;
    engine::Transform* effectCircle = nullptr;
    std::string particleEffect;  // the crown
    std::string boomEffect;      // the ribbon
    std::string fireWork1;
    std::string fireWork2;
    engine::Handle<engine::Object> effect;  // the last crown or ribbon
    std::string gatherBall;
    engine::Handle<engine::Object> gatherBallEffect;
    engine::Button* continueBt = nullptr;
    // 0 for the square card layout, 180 for the big layout on a wide screen, 60 otherwise.
    float effectPosY = 0.0f;

    static inline engine::Event<> ButtonsOpenEvent;
    static inline engine::Event<> BeginShowBtsEvent;
    static inline engine::Event<> ShowFxLayer;
    static inline bool PlayOnce = false;

    void BeginShowBts();
    void OpenContinueButton();
    void PlayCrownEffect();
    void PlayRibbonsEffect();
    void PlayRibbonEffect(engine::Vector3 position);
    void PlayFireWorkEffects();
    void PlayFireWork(const std::string& effectTemplate, engine::Vector3 position);
    void PlayGatherEffect();
    void HideGatherEffect();
    void PlayLayerFx();

protected:
    void Start() override;

private:
    // An instance of the template under parent at a world position; null for an empty path.
    engine::Object* Spawn(const std::string& effectTemplate, engine::Transform* parent,
                          engine::Vector3 position);
};

class CompleteColorCircle : public engine::Component {
public:
    static constexpr int kPieceCount = 11;
    engine::Graphic* Bg = nullptr;
    // purple1, purple2, green1, green2, green3, blue1, pink, lightPurple1..4 in that order.
    std::array<engine::Graphic*, kPieceCount> pieces{};
    engine::Color bgEndColor{173 / 255.0f, 233 / 255.0f, 249 / 255.0f, 1.0f};
    int loopTimes = 10;
    int minInterval = 5;
    int maxInterval = 10;

    void ResetBg();
    // The backdrop tweens to its end colour over `duration`, then `action` runs; each piece fades
    // in from 0.5 s over a drawn 0.5 .. 0.9 s.
    void ColorAnimation(float duration, std::function<void()> action);

protected:
    void Awake() override;
};

class FlowLight : public engine::Component {
public:
    bool flowLight = false;
    float timer = 1.0f;
    float flowLightTime = 1.0f;
    float lightFlowScaler = 2.0f;
    engine::Event<> FlowLightEndEvent;

    // The sweep value last written ("_FillValue" of the image's material where it has one).
    [[nodiscard]] float FillValue() const { return m_fillValue; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Graphic* rawImage = nullptr;
    float m_fillValue = 1.0f;
};

// Makes the three components known to templates.
void RegisterCompletionEffectTypes();
