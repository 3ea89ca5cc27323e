#pragma once
// Small components page templates attach to texts, images and effect objects: two colour-gradient
// mesh modifiers, an underline of underscore characters, a breathing scale loop, a constant spin,
// an effect holder that puts particles on the right layer and order inside a canvas, a restart hook
// for a template animation, a two-frame tap hint, a camera visibility test and tab-bar references.

#include "engine/anim/Animation.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/gfx/Gfx.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <memory>
#include <string>
#include <vector>

// Each gradient has its own direction enumeration; they run in opposite orders.
class ColorGradient : public engine::MeshModifier {
public:
    enum class Direction { Vertical = 0, Horizontal = 1 };
    Direction mDirection = Direction::Vertical;
    engine::Color color = engine::Color::White();
    // A highlight along the centre line of every quad instead of a gradient over the bounds.
    bool isMid = true;

    void ModifyMesh(engine::VertexHelper& vertices) override;
};

// Vertex colours from bottomColor (bottom or left) to topColor (top or right), replacing the
// element's colour.
class Gradient : public engine::MeshModifier {
public:
    enum class Dir { Horizontal = 0, Vertical = 1 };
    Dir dir = Dir::Vertical;
    engine::Color32 topColor = engine::Color32::White();
    engine::Color32 bottomColor = engine::Color32::Black();

    void ModifyMesh(engine::VertexHelper& vertices) override;
};

class Underline : public engine::Component {
public:
    Underline() = default;
    Underline(const Underline& other)
        : engine::Component(other), underlineName(other.underlineName), underlineStr(other.underlineStr) {}

    std::string underlineName = "Underline";
    std::string underlineStr = "_";

    // One frame later, replaces the underline with one as wide as the text is now.
    void AddUnderline();
    void RemoveUnderline();
    void CreateUnderline();
    // Copies of underlineStr that fill a text width (nearest whole number, halves to even).
    [[nodiscard]] static int RepeatCount(float textWidth, float unitWidth);

protected:
    void Awake() override;

private:
    engine::Task<> AddNextFrame();
    [[nodiscard]] engine::Text* TextOf();

    engine::Handle<engine::Text> m_text;
};

class BreathingAnimation : public engine::Component {
public:
    BreathingAnimation() = default;
    BreathingAnimation(const BreathingAnimation& other) : engine::Component(other) {}

    // From the current scale to `scale` and back, forever, with in-out sine easing.
    void DoBreathing(float scale, float duration);
    void KillBreathing();

private:
    engine::Tween m_tween;
};

class Rotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;
    engine::Vector3 angle;

protected:
    void Start() override;
    void Update() override;
};

class UIEffectPlayer : public engine::Component {
public:
    int layerNum = 5;
    int orderNum = 200;

    void SetEffect();
    // The layer on the object and everything below, and the sorting order of every particle system.
    static void SetLayerAndSortOrder(engine::Transform& transform, int layer, int order);

protected:
    void Awake() override { SetEffect(); }
};

// Restarts the template animation on its object each time the object is enabled.
class UITweenRestart : public engine::Component {
protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Handle<engine::ClipPlayer> m_animation;
};

// A pulsing tap hint over two sprites, switched every 0.3 s, starting on the second.
class GuideClick : public engine::Component {
public:
    static constexpr const char* kSpritePaths[2] = {"Textures/Guide/click", "Textures/Guide/click1"};
    static constexpr double kInterval = 0.3;

    std::vector<engine::SpriteRef> sprites;
    int index = 1;

    void ChangeSprite();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { sprites.clear(); }

private:
    void Load();

    engine::Handle<engine::UiImage> m_image;
};

// Whether a world point lies inside an orthographic camera's view (z ignored).
class VisibilityChecker {
public:
    static VisibilityChecker& GetInstance();

    engine::Vector3 targetWorldPos;
    engine::Handle<engine::Camera> cam;

    [[nodiscard]] bool CheckInView(engine::Vector3 worldPos, engine::Camera* camera);
    // The same test from the camera's numbers.
    [[nodiscard]] static bool InView(engine::Vector3 point, engine::Vector3 cameraPos, float size,
                                     float aspect);
};

class UIBarCell : public engine::Component {
public:
    engine::Handle<engine::Object> redDot;
    engine::Handle<engine::Text> text;
    engine::Handle<engine::UiImage> myImage;
    engine::Handle<engine::Button> myBtn;
};
