#pragma once
// Small particle effects and sprite masks. An emitter simulates on its own and draws all its
// particles as one mesh (one quad each) through the renderer's materials, sorted by its sorting
// layer and order like any renderer. Emitters restart whenever their object becomes active.

#include "engine/anim/Animation.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Result.h"
#include "engine/gfx/Gfx.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A value drawn uniformly between two bounds at each particle's birth.
struct RandomRange {
    float min = 0.0f;
    float max = 0.0f;
    RandomRange() = default;
    RandomRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads as a number
    RandomRange(float low, float high) : min(low), max(high) {}
    [[nodiscard]] float Draw(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// Colour multiplier over a particle's life (0..1), linear between keys; no keys is white.
struct ColorOverLife {
    struct Key {
        float time = 0.0f;
        Color color = Color::White();
    };
    std::vector<Key> keys;
    [[nodiscard]] Color Evaluate(float t) const;
};

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;  // 0: every interval for the whole duration
    float interval = 0.01f;
};

enum class EmitterShape { Point, Circle, Cone, Box };
enum class SimulationSpace { Local, World };
enum class MaskInteraction { None, VisibleInsideMask };

struct ParticleSettings {
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    RandomRange startLifetime{5.0f};
    RandomRange startSpeed{5.0f};
    RandomRange startSize{1.0f};
    RandomRange startRotation{0.0f};  // degrees
    float rotationSpeed = 0.0f;       // degrees per second
    Color startColor = Color::White();
    float gravity = 0.0f;  // world units per second², downwards
    int maxParticles = 1000;
    SimulationSpace space = SimulationSpace::Local;
    bool useUnscaledTime = false;

    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    EmitterShape shape = EmitterShape::Cone;
    float radius = 1.0f;  // circle and cone base
    float angle = 25.0f;  // cone half-angle around local +y, degrees
    Vector2 boxSize{1.0f, 1.0f};

    AnimationCurve sizeOverLife;  // multiplier over life 0..1; no keys is 1
    ColorOverLife colorOverLife;
    std::uint64_t randomSeed = 0;  // 0: from the shared generator

    // The template form ("particles" of a template object, see docs/particles.md).
    [[nodiscard]] static Result<ParticleSettings> FromJson(const nlohmann::json& json);
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;
    Color color = Color::White();
};

class ParticleSystem final : public Renderer {
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

    [[nodiscard]] ParticleSettings& Settings() { return m_settings; }
    [[nodiscard]] const ParticleSettings& Settings() const { return m_settings; }
    void SetSettings(ParticleSettings settings);
    // The texture of every particle; none draws white squares.
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    [[nodiscard]] const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetLoop(bool loop) { m_settings.loop = loop; }
    [[nodiscard]] MaskInteraction GetMaskInteraction() const { return m_maskInteraction; }
    void SetMaskInteraction(MaskInteraction interaction) { m_maskInteraction = interaction; }

    // From the start (a running one restarts its clock, keeping live particles).
    void Play();
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear() { m_particles.clear(); }
    void Emit(int count);
    // Advances by `seconds` (the frame step calls it with the frame's delta).
    void Simulate(float seconds);

    [[nodiscard]] bool IsPlaying() const { return m_playing; }
    [[nodiscard]] bool IsEmitting() const { return m_playing && m_emitting; }
    // Playing, or particles still alive.
    [[nodiscard]] bool IsAlive() const { return IsEmitting() || !m_particles.empty(); }
    [[nodiscard]] int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    [[nodiscard]] const std::vector<Particle>& Particles() const { return m_particles; }
    [[nodiscard]] float Time() const { return m_time; }

    bool CollectDraw(DrawItem& item) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();
    void BuildMesh();
    [[nodiscard]] Random& Rng();

    ParticleSettings m_settings;
    std::shared_ptr<Sprite> m_sprite;
    MaskInteraction m_maskInteraction = MaskInteraction::None;
    std::vector<Particle> m_particles;
    std::shared_ptr<Mesh> m_mesh;
    std::unique_ptr<Random> m_random;
    bool m_playing = false;
    bool m_emitting = false;
    float m_time = 0.0f;  // within the current cycle, after the start delay
    float m_delayLeft = 0.0f;
    float m_rateCarry = 0.0f;
    std::vector<int> m_burstsDone;  // cycles fired per burst in this cycle
    struct MeshBuffers {
        std::vector<Vector3> vertices;
        std::vector<Vector2> uvs;
        std::vector<Color32> colours;
        std::vector<std::uint32_t> indices;
    } m_buffers;
};

// Limits maskable renderers below it in the hierarchy to its sprite's rectangle, for those whose
// sorting lies in its range (back exclusive, front inclusive; everything without a custom range).
class SpriteMask final : public Component {
public:
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    [[nodiscard]] const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }

    void SetCustomRange(bool active) { m_customRange = active; }
    [[nodiscard]] bool IsCustomRangeActive() const { return m_customRange; }
    void SetFrontSortingLayerName(std::string name) { m_frontLayer = std::move(name); }
    [[nodiscard]] const std::string& FrontSortingLayerName() const { return m_frontLayer; }
    void SetFrontSortingOrder(int order) { m_frontOrder = order; }
    void SetBackSortingLayerName(std::string name) { m_backLayer = std::move(name); }
    void SetBackSortingOrder(int order) { m_backOrder = order; }

    [[nodiscard]] bool Affects(std::string_view sortingLayer, int sortingOrder) const;
    // World rectangle (x0, y0, x1, y1) of the sprite; false without one.
    [[nodiscard]] bool WorldRect(Vector4& rect) const;

private:
    std::shared_ptr<Sprite> m_sprite;
    bool m_customRange = false;
    std::string m_frontLayer = "Default";
    int m_frontOrder = 0;
    std::string m_backLayer;  // empty: below everything
    int m_backOrder = 0;
};

// Every emitter under `root` (itself included, inactive ones too).
void StopEmitters(Object& root,
                  ParticleSystem::StopBehavior behavior = ParticleSystem::StopBehavior::StopEmitting);
void PlayEmitters(Object& root);
// Re-layering an effect for drawing inside the interface.
void SetEmittersSorting(Object& root, const std::string& sortingLayer);
void SetEmittersSortingOrder(Object& root, int order);
void SetMasksFrontLayer(Object& root, const std::string& frontSortingLayer);

// A sprite of a whole image among the built-in resources ("Effect/star"), centred, 100 pixels a
// unit; shared while in use. Null (and logged) when missing.
[[nodiscard]] std::shared_ptr<Sprite> LoadSpriteResource(std::string_view path);

// Makes "ParticleSystem" and "SpriteMask" available to templates (see docs/particles.md).
void RegisterFxTemplateTypes();

}  // namespace engine
