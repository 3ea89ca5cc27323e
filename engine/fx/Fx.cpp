/*
 * Simulates 2D particle effects on the CPU and turns them into one mesh per emitter. Settings
 * arrive from JSON or SetSettings, Play rewinds the clock, and Update passes the frame's time to
 * Simulate, which moves live particles, drops expired ones and emits new ones through EmitOne.
 * CollectDraw then rebuilds the mesh from what is alive and may take a clip rectangle from a
 * SpriteMask on the emitter's object or an ancestor. The remaining functions apply one change to a
 * whole object tree, load sprites through a shared cache, and register both component types for
 * templates.
 */
#include "engine/fx/Fx.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

namespace engine {

namespace {

// The base that an emitter's own gravity setting multiplies, so 0 there lets particles fly
// straight.
constexpr float kGravity = 9.81f;
// A longer step (a long Simulate call) is split, so gravity and bursts stay in order.
constexpr float kMaxStep = 0.25f;

// Textured and vertex-coloured like a sprite; this shader also honours the clip rectangle masks use.
const std::shared_ptr<Material>& DefaultParticleMaterial() {
    // Built on first use and then shared by the emitters that keep the default, so changing this
    // material changes all of those.
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create(Shader::Find("UI/Default"));
        m->SetName("Particles-Default");
        return m;
    }();
    return material;
}

}  // namespace

// No keys gives white, which leaves the start colour unchanged when BuildMesh multiplies the two.
// Times outside the keys hold the nearest end colour. The keys must be in ascending order of time,
// which FromJson ensures by sorting.
Color ColorOverLife::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        const float span = b.time - a.time;
        // Here t lies after a and no later than b. With keys at 0.2 and 0.6, t = 0.3 gives (0.3 -
        // 0.2) / 0.4, a quarter of the way from a to b.
        return span > 0.0f ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
    }
    return keys.back().color;
}

// ---------------------------------------------------------------------------------------------
// Emitter.

ParticleSystem::ParticleSystem() : m_mesh(Mesh::Create()) {
    SetSharedMaterial(DefaultParticleMaterial());
    // A particle takes four vertices, so 16-bit indices would run out at 65536 / 4 = 16384
    // particles.
    m_mesh->SetIndexFormat(IndexFormat::UInt32);
}

// A copy takes the look and the settings but not the live particles, the clock or the random
// generator. It needs a mesh of its own because BuildMesh overwrites the mesh whenever an emitter
// is drawn.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other),
      m_settings(other.m_settings),
      m_sprite(other.m_sprite),
      m_maskInteraction(other.m_maskInteraction),
      m_mesh(Mesh::Create()) {
    m_mesh->SetIndexFormat(IndexFormat::UInt32);
}

void ParticleSystem::SetSettings(ParticleSettings settings) {
    m_settings = std::move(settings);
    // Dropping the generator makes the next draw build one from the new seed.
    m_random.reset();
    // Simulate indexes these counters by burst number, so the two lists must keep the same length.
    // Live particles and the clock are left alone.
    m_burstsDone.assign(m_settings.bursts.size(), 0);
}

Random& ParticleSystem::Rng() {
    if (!m_random) {
        // A seed of 0 means a different run each time, taken from the shared generator. Any other
        // seed makes the draws repeatable, though Play does not rewind the generator, so a second
        // run continues the sequence.
        const std::uint64_t seed = m_settings.randomSeed != 0
                                       ? m_settings.randomSeed
                                       : static_cast<std::uint64_t>(Random::Shared().Range(1, 1 << 30));
        m_random = std::make_unique<Random>(seed);
    }
    return *m_random;
}

// Rewinds the clock, the start delay, the fractional carry and the burst counters, but keeps
// particles that are still alive. OnEnable clears those itself before calling this.
void ParticleSystem::Play() {
    m_playing = true;
    m_emitting = true;
    m_time = 0.0f;
    m_delayLeft = m_settings.startDelay;
    m_rateCarry = 0.0f;
    m_burstsDone.assign(m_settings.bursts.size(), 0);
}

// Without the clear, live particles finish their lives and Simulate drops m_playing once the last
// has gone. With it, the effect ends at once.
void ParticleSystem::Stop(StopBehavior behavior) {
    m_emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) {
        m_particles.clear();
        m_playing = false;
    }
}

void ParticleSystem::OnEnable() {
    // Activation restarts the effect from its beginning.
    if (!m_settings.playOnAwake) return;
    m_particles.clear();
    Play();
}

// Both flags go down here, so an emitter without playOnAwake stays idle when enabled again until
// something calls Play.
void ParticleSystem::OnDisable() {
    m_particles.clear();
    m_playing = false;
    m_emitting = false;
}

void ParticleSystem::Update() {
    World* world = GetWorld();
    if (!world) return;
    const FrameTime& time = world->Time();
    // The unscaled step serves effects that should keep their pace when game time is slowed or
    // paused.
    Simulate(m_settings.useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

void ParticleSystem::Emit(int count) {
    // Particles over the limit are dropped, not queued: with 95 alive, a limit of 100 and a count
    // of 20, five are added. A count of zero or less adds none.
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < m_settings.maxParticles; ++i)
        EmitOne();
}

// The order of the random draws (shape, speed, lifetime, size, rotation) is part of the result.
// Reordering them or adding one changes how existing seeded effects look.
void ParticleSystem::EmitOne() {
    Random& random = Rng();
    const ParticleSettings& s = m_settings;
    Particle p;
    // Straight up is the direction for a shape that sets none of its own, as Box does.
    Vector3 direction{0.0f, 1.0f, 0.0f};
    switch (s.shape) {
        case EmitterShape::Point: {
            const float a = random.Range(0.0f, 2.0f * kPi);
            direction = {std::cos(a), std::sin(a), 0.0f};
            break;
        }
        case EmitterShape::Circle: {
            const float a = random.Range(0.0f, 2.0f * kPi);
            direction = {std::cos(a), std::sin(a), 0.0f};
            // The square root spreads particles evenly over the area. A draw of 0.25 lands at half
            // the radius, and that inner half holds a quarter of the disc; without the root the
            // centre would look crowded.
            p.position = direction * (s.radius * std::sqrt(random.Value()));
            break;
        }
        case EmitterShape::Cone: {
            // The angle is measured to each side of straight up, so 30 opens a fan 60 degrees
            // wide. A draw of +30 gives a direction of about (-0.5, 0.87), tilted to the left.
            const float spread = s.angle * kDegreesToRadians;
            const float a = random.Range(-spread, spread);
            direction = {-std::sin(a), std::cos(a), 0.0f};
            // The base of the cone is a flat line, 2 * radius long, centred on the emitter.
            p.position = {random.Range(-s.radius, s.radius), 0.0f, 0.0f};
            break;
        }
        case EmitterShape::Box:
            p.position = {random.Range(-0.5f, 0.5f) * s.boxSize.x, random.Range(-0.5f, 0.5f) * s.boxSize.y,
                          0.0f};
            break;
    }
    p.velocity = direction * s.startSpeed.Draw(random);
    // World particles are converted once, at birth, so they stay behind when the emitter moves
    // later. CollectDraw relies on this and draws them without the emitter's matrix.
    if (s.space == SimulationSpace::World) {
        const Matrix4x4& toWorld = GetTransform()->LocalToWorldMatrix();
        p.position = toWorld.MultiplyPoint(p.position);
        p.velocity = toWorld.MultiplyVector(p.velocity);
    }
    // BuildMesh divides age by lifetime, so the lifetime may never be zero.
    p.lifetime = std::max(s.startLifetime.Draw(random), 1e-4f);
    p.size = s.startSize.Draw(random);
    p.rotation = s.startRotation.Draw(random);
    p.color = s.startColor;
    m_particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    while (seconds > 0.0f) {
        // A call for 0.6 seconds runs as steps of 0.25, 0.25 and 0.1. Within a step old particles
        // move before new ones are emitted, so a new particle is first moved in the step after its
        // birth.
        const float dt = std::min(seconds, kMaxStep);
        seconds -= dt;

        // Age and move what is there.
        const Vector3 gravity{0.0f, -m_settings.gravity * kGravity * dt, 0.0f};
        for (Particle& p : m_particles) {
            p.age += dt;
            // Velocity changes before position, so the new speed already counts in this step.
            // Swapping the two lines would shift the paths slightly.
            p.velocity += gravity;
            p.position += p.velocity * dt;
            p.rotation += m_settings.rotationSpeed * dt;
        }
        // Expired particles go before anything is emitted, so the slots they free count towards
        // maxParticles in the same step.
        std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

        // Continues instead of returning, because a stopped emitter must still age its remaining
        // particles through the rest of the time.
        if (!IsEmitting()) continue;
        float step = dt;
        if (m_delayLeft > 0.0f) {
            // The delay uses up only its own share of the step: with 0.1 left and a step of 0.25,
            // emission gets 0.15. Play alone reloads the delay, so later loops start without it.
            const float wait = std::min(m_delayLeft, step);
            m_delayLeft -= wait;
            step -= wait;
            if (step <= 0.0f) continue;
        }
        // With a duration of zero, a burst at time zero would already count as past the end and
        // never fire.
        const float duration = std::max(m_settings.duration, 1e-3f);
        float to = m_time + step;

        // Every burst time of this cycle reached by now and not yet fired.
        auto fireBursts = [this, duration](float end) {
            for (std::size_t i = 0; i < m_settings.bursts.size(); ++i) {
                const ParticleBurst& burst = m_settings.bursts[i];
                for (;;) {
                    const int done = m_burstsDone[i];
                    // A cycles value of zero or less means the burst repeats until the emitter's
                    // cycle ends.
                    if (burst.cycles > 0 && done >= burst.cycles) break;
                    // Worked out from the count, not added up, so rounding does not build up: time
                    // 0.5 and interval 0.2 put the third shot at 0.9. The smallest interval keeps
                    // this time moving forward; with zero and unlimited cycles the loop would not
                    // end.
                    const float at = burst.time + static_cast<float>(done) * std::max(burst.interval, 1e-3f);
                    if (at > end || at >= duration) break;
                    Emit(burst.count);
                    // Counted even if Emit was cut short by the particle limit, so a burst that
                    // found no room is not tried again.
                    ++m_burstsDone[i];
                }
            }
        };
        // Stops at the end of the cycle; time beyond it belongs to the next cycle and is handled
        // after the wrap below.
        fireBursts(std::min(to, duration));

        // The fraction is carried between steps. At 10 per second and steps of 0.016, each adds
        // 0.16, so the seventh reaches 1.12, emits one particle and leaves 0.12. Truncating
        // without the carry would emit none at all.
        m_rateCarry += m_settings.rateOverTime * step;
        const int byRate = static_cast<int>(m_rateCarry);
        m_rateCarry -= static_cast<float>(byRate);
        Emit(byRate);

        if (to >= duration) {
            if (m_settings.loop) {
                // With a duration of 2, a clock at 1.9 and a step of 0.25, the new cycle begins at
                // 0.15. The counters must be cleared before the second call so that bursts in
                // those first 0.15 seconds fire in this step.
                to -= duration;
                m_burstsDone.assign(m_settings.bursts.size(), 0);
                fireBursts(to);
            } else {
                // A single-run effect stops emitting here but keeps playing until its last
                // particle has died.
                m_emitting = false;
                to = duration;
            }
        }
        m_time = to;
    }
    // Placed after the loop so that it covers both a natural end and an earlier Stop that left
    // particles to fade.
    if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::BuildMesh() {
    // Kept between frames so a steady effect does not allocate.
    std::vector<Vector3>& vertices = m_buffers.vertices;
    std::vector<Vector2>& uvs = m_buffers.uvs;
    std::vector<Color32>& colours = m_buffers.colours;
    std::vector<std::uint32_t>& indices = m_buffers.indices;
    // clear() empties the lists but keeps their capacity, which is what makes reusing them
    // worthwhile.
    vertices.clear();
    uvs.clear();
    colours.clear();
    indices.clear();

    Vector2 half{0.5f, 0.5f};
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (m_sprite && m_sprite->IsAlive()) {
        const Rect r = m_sprite->GetRect();
        // The floor of 1 protects the divisions below. A rectangle 64 pixels wide at x = 128 in a
        // texture 512 wide gives u from 0.25 to 0.375.
        const float tw = static_cast<float>(std::max(m_sprite->GetTexture().Width(), 1));
        const float th = static_cast<float>(std::max(m_sprite->GetTexture().Height(), 1));
        u0 = r.x / tw, u1 = r.XMax() / tw, v0 = r.y / th, v1 = r.YMax() / th;
        // The sprite's aspect, with its longer side the particle size.
        const float longer = std::max(r.width, r.height);
        // A 200 by 100 sprite gives half extents of 0.5 and 0.25, so a particle of size 2 is drawn
        // 2 wide and 1 high. An empty rectangle keeps the square.
        if (longer > 0.0f) half = {0.5f * r.width / longer, 0.5f * r.height / longer};
    }
    // With no size curve the particle keeps its start size, and the curve is not evaluated.
    const bool sized = !m_settings.sizeOverLife.Keys().empty();
    for (const Particle& p : m_particles) {
        // Curves are read in fractions of the particle's own life, from 0 to 1, so one curve fits
        // particles with different lifetimes.
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float size = p.size * (sized ? m_settings.sizeOverLife.Evaluate(life) : 1.0f);
        const Color32 colour = Color32::FromColor(p.color * m_settings.colorOverLife.Evaluate(life));
        const float radians = p.rotation * kDegreesToRadians;
        const float c = std::cos(radians), s = std::sin(radians);
        // Scales a unit corner first and then turns it about the particle's centre; positive
        // degrees turn counterclockwise. Scaling afterwards would distort sprites that are not
        // square.
        const auto corner = [&](float x, float y) {
            const float lx = x * half.x * size, ly = y * half.y * size;
            return Vector3{p.position.x + lx * c - ly * s, p.position.y + lx * s + ly * c, p.position.z};
        };
        // Must be read before the insert below, since it is the index of this particle's first
        // vertex.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        // The corners run bottom left, top left, top right, bottom right, and the texture
        // coordinates below follow the same order. Changing one list alone would twist the image.
        vertices.insert(vertices.end(), {corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)});
        uvs.insert(uvs.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
        colours.insert(colours.end(), {colour, colour, colour, colour});
        // Two triangles share the diagonal from the first corner to the third. The second particle
        // starts at 4 and gets 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m_mesh->Clear();
    m_mesh->SetIndexFormat(IndexFormat::UInt32);
    m_mesh->SetVertices(vertices);
    m_mesh->SetUVs(0, uvs);
    m_mesh->SetColors32(colours);
    m_mesh->SetTriangles(indices);
}

// Returns false when there is nothing to draw, before any mesh work is done. The item receives a
// plain pointer to the emitter's mesh, so it must not outlive the emitter, and the next call
// rewrites the contents.
bool ParticleSystem::CollectDraw(DrawItem& item) {
    if (m_particles.empty() || !GetSharedMaterial()) return false;
    BuildMesh();
    FillCommon(item);
    item.mesh = m_mesh.get();
    // World particles already hold world positions; the emitter's matrix would move them a second
    // time. This follows FillCommon so that the identity is the value that stands.
    if (m_settings.space == SimulationSpace::World) item.localToWorld = Matrix4x4::Identity();
    // Without a living sprite the white texture leaves just the particle colour, drawn as a
    // square.
    item.mainTexture =
        m_sprite && m_sprite->IsAlive() ? m_sprite->GetTexture() : TextureSource(Texture2D::White());
    if (m_maskInteraction == MaskInteraction::VisibleInsideMask) {
        // Looks for masks on the emitter's own object and then its ancestors, not on siblings. The
        // nearest active mask whose range covers this emitter decides alone, so nested masks are
        // not intersected.
        for (Object* current = GetObject(); current; current = current->Parent()) {
            const SpriteMask* mask = current->GetComponent<SpriteMask>();
            if (!mask || !mask->IsActiveAndEnabled() || !mask->Affects(SortingLayerName(), SortingOrder()))
                continue;
            Vector4 rect;
            // If the mask has no rectangle to give, the item stays unclipped and the search still
            // ends here.
            if (mask->WorldRect(rect)) {
                item.clipRect = rect;
                item.useClipRect = true;
            }
            break;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Masks.

bool SpriteMask::Affects(std::string_view sortingLayer, int sortingOrder) const {
    if (!m_customRange) return true;
    // The layer fills the upper 32 bits, so it outweighs any order within a layer. Adding the
    // order instead of combining bits keeps negative orders right: layer 2 with order -1 falls
    // just below layer 2 with order 0.
    const auto key = [](int layer, int order) { return (static_cast<std::int64_t>(layer) << 32) + order; };
    const std::int64_t value = key(SortingLayers::ValueOf(sortingLayer), sortingOrder);
    const std::int64_t front = key(SortingLayers::ValueOf(m_frontLayer), m_frontOrder);
    // Without a back layer the range has no lower bound, and the back order is ignored.
    const std::int64_t back = m_backLayer.empty() ? std::numeric_limits<std::int64_t>::min()
                                                  : key(SortingLayers::ValueOf(m_backLayer), m_backOrder);
    // The back end is excluded and the front included. With back order 5 and front order 10 in the
    // same layer, orders 6 to 10 are masked.
    return value > back && value <= front;
}

// Gives the upright box around the mask's sprite as minimum x, minimum y, maximum x, maximum y,
// not as a position and size. Returns false and leaves rect untouched if there is no sprite or
// transform.
bool SpriteMask::WorldRect(Vector4& rect) const {
    if (!m_sprite || !GetTransform()) return false;
    const Rect r = m_sprite->GetRect();
    const float ppu = m_sprite->PixelsPerUnit();
    // The pivot is a fraction of the sprite, and pixels become units through ppu. A sprite 100
    // pixels wide at 100 pixels per unit with pivot 0.5 runs from -0.5 to 0.5.
    const float left = -m_sprite->GetPivot().x * r.width / ppu,
                bottom = -m_sprite->GetPivot().y * r.height / ppu;
    const float right = left + r.width / ppu, top = bottom + r.height / ppu;
    const Matrix4x4& toWorld = GetTransform()->LocalToWorldMatrix();
    // Starting from opposite infinities lets the first corner replace all four bounds.
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vector3 corner : {Vector3{left, bottom, 0}, Vector3{left, top, 0}, Vector3{right, top, 0},
                                 Vector3{right, bottom, 0}}) {
        // All four corners are needed because the mask may be rotated. A unit square turned by 45
        // degrees gives a box about 1.41 wide, which covers more than the sprite itself.
        const Vector3 w = toWorld.MultiplyPoint(corner);
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    rect = {x0, y0, x1, y1};
    return true;
}

// ---------------------------------------------------------------------------------------------
// Helpers over a tree.

void StopEmitters(Object& root, ParticleSystem::StopBehavior behavior) {
    // Includes inactive emitters, so a hidden branch is stopped as well.
    for (ParticleSystem* emitter : root.GetComponentsInChildren<ParticleSystem>(IncludeInactive::Yes))
        emitter->Stop(behavior);
}

void PlayEmitters(Object& root) {
    // Inactive emitters are passed over; those with playOnAwake start by themselves in OnEnable
    // when they are activated.
    for (ParticleSystem* emitter : root.GetComponentsInChildren<ParticleSystem>(IncludeInactive::No))
        emitter->Play();
}

void SetEmittersSorting(Object& root, const std::string& sortingLayer) {
    for (ParticleSystem* emitter : root.GetComponentsInChildren<ParticleSystem>(IncludeInactive::Yes))
        emitter->SetSortingLayerName(sortingLayer);
}

void SetEmittersSortingOrder(Object& root, int order) {
    for (ParticleSystem* emitter : root.GetComponentsInChildren<ParticleSystem>(IncludeInactive::Yes))
        emitter->SetSortingOrder(order);
}

void SetMasksFrontLayer(Object& root, const std::string& frontSortingLayer) {
    for (SpriteMask* mask : root.GetComponentsInChildren<SpriteMask>(IncludeInactive::Yes)) {
        // Affects ignores the front layer unless the custom range is on, so the two must be set
        // together.
        mask->SetCustomRange(true);
        mask->SetFrontSortingLayerName(frontSortingLayer);
    }
}

// ---------------------------------------------------------------------------------------------
// Template form.

namespace {

// Accepts a single number or a pair: 2 gives a fixed value, [1, 3] a range. An array of another
// length reaches the last line, where the conversion throws and FromJson reports it.
RandomRange RangeFrom(const nlohmann::json& json, const char* field, RandomRange fallback) {
    auto it = json.find(field);
    if (it == json.end()) return fallback;
    if (it->is_array() && it->size() == 2) return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return RandomRange(it->get<float>());
}

// Fewer than three components make at() throw, which FromJson turns into an error. Without a
// fourth the colour is opaque.
Color ColorFrom(const nlohmann::json& json) {
    Color c;
    c.r = json.at(0).get<float>();
    c.g = json.at(1).get<float>();
    c.b = json.at(2).get<float>();
    c.a = json.size() > 3 ? json.at(3).get<float>() : 1.0f;
    return c;
}

}  // namespace

// Absent fields keep the defaults of ParticleSettings, while a field of the wrong type throws and
// comes back as an error. The settings are built in a local, so a failure never hands out a
// half-filled set.
Result<ParticleSettings> ParticleSettings::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return Error("particles: not an object");
    try {
        ParticleSettings s;
        s.duration = json.value("duration", s.duration);
        s.loop = json.value("loop", s.loop);
        s.playOnAwake = json.value("playOnAwake", s.playOnAwake);
        s.startDelay = json.value("startDelay", s.startDelay);
        s.startLifetime = RangeFrom(json, "startLifetime", s.startLifetime);
        s.startSpeed = RangeFrom(json, "startSpeed", s.startSpeed);
        s.startSize = RangeFrom(json, "startSize", s.startSize);
        s.startRotation = RangeFrom(json, "startRotation", s.startRotation);
        s.rotationSpeed = json.value("rotationSpeed", s.rotationSpeed);
        if (json.contains("startColor")) s.startColor = ColorFrom(json.at("startColor"));
        s.gravity = json.value("gravity", s.gravity);
        // A negative limit becomes zero, which emits nothing.
        s.maxParticles = std::max(0, json.value("maxParticles", s.maxParticles));
        const std::string space = json.value("space", std::string("local"));
        // Words other than "world" select local space without an error; the shape below treats
        // unknown words the same way and becomes a cone.
        s.space = space == "world" ? SimulationSpace::World : SimulationSpace::Local;
        s.useUnscaledTime = json.value("unscaledTime", s.useUnscaledTime);
        s.rateOverTime = json.value("rate", s.rateOverTime);
        // An empty burst object stands for a single shot of 10 particles at time zero.
        for (const auto& burst : json.value("bursts", nlohmann::json::array()))
            s.bursts.push_back({burst.value("time", 0.0f), burst.value("count", 10), burst.value("cycles", 1),
                                burst.value("interval", 0.01f)});
        const std::string shape = json.value("shape", std::string("cone"));
        s.shape = shape == "point"    ? EmitterShape::Point
                  : shape == "circle" ? EmitterShape::Circle
                  : shape == "box"    ? EmitterShape::Box
                                      : EmitterShape::Cone;
        s.radius = json.value("radius", s.radius);
        s.angle = json.value("angle", s.angle);
        if (json.contains("boxSize"))
            s.boxSize = {json.at("boxSize").at(0).get<float>(), json.at("boxSize").at(1).get<float>()};
        if (json.contains("sizeOverLife")) {
            std::vector<Keyframe> keys;
            // A key is an array of two to four numbers; the third and fourth are 0 when left out.
            for (const auto& key : json.at("sizeOverLife"))
                keys.push_back({key.at(0).get<float>(), key.at(1).get<float>(),
                                key.size() > 2 ? key.at(2).get<float>() : 0.0f,
                                key.size() > 3 ? key.at(3).get<float>() : 0.0f});
            s.sizeOverLife = AnimationCurve(std::move(keys));
        }
        for (const auto& key : json.value("colorOverLife", nlohmann::json::array()))
            s.colorOverLife.keys.push_back({key.at("time").get<float>(), ColorFrom(key.at("color"))});
        // Evaluate walks the keys in order and would pick the wrong pair if they were unsorted, so
        // the file may list them freely.
        std::sort(s.colorOverLife.keys.begin(), s.colorOverLife.keys.end(),
                  [](const ColorOverLife::Key& a, const ColorOverLife::Key& b) { return a.time < b.time; });
        s.randomSeed = json.value("seed", s.randomSeed);
        return s;
    } catch (const nlohmann::json::exception& error) {
        return Error(std::string("particles: ") + error.what());
    }
}

// ---------------------------------------------------------------------------------------------
// Resources and templates.

std::shared_ptr<Sprite> LoadSpriteResource(std::string_view path) {
    // Weak pointers let a sprite go once its last user drops it, while users at the same time
    // share one copy. std::less<> allows a lookup by string_view without building a string first.
    static std::map<std::string, std::weak_ptr<Sprite>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end())
        if (auto alive = it->second.lock(); alive && alive->IsAlive()) return alive;
    const std::optional<std::filesystem::path> file = Resources::Locate(path, ResourceKind::Image);
    // Failures are not stored, so a later call for the same path looks again.
    if (!file) {
        Log::EngineError("no sprite '{}' among the resources", path);
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto texture = Texture2D::Create(1, 1);
    if (!texture->LoadImage(bytes)) {
        Log::EngineError("sprite '{}' is not a readable image", path);
        return nullptr;
    }
    texture->SetName(std::string(path));
    // The rectangle covers the whole image with the pivot in its centre. It has to be built after
    // LoadImage, because the texture was created as 1 by 1.
    auto sprite = Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        {0.5f, 0.5f});
    sprite->SetName(std::string(path));
    // Assignment also replaces an entry whose sprite has expired.
    cache[std::string(path)] = sprite;
    return sprite;
}

namespace {

Result<std::shared_ptr<Sprite>> SpriteFrom(const Json& json) {
    Result<std::string> path = FromJson<std::string>(json);
    if (!path) return path.GetError();
    auto sprite = LoadSpriteResource(*path);
    // Turns the null result into an error, so a template that names a missing sprite fails with
    // its path.
    if (!sprite) return Error("no sprite " + *path);
    return sprite;
}

}  // namespace

void RegisterFxTemplateTypes() {
    TypeRegistry::Instance()
        .Register<ParticleSystem>("ParticleSystem")
        .Custom("particles",
                [](ParticleSystem& emitter, const Json& json, TemplateContext&) -> Status {
                    // The value is written to text and parsed again because FromJson takes
                    // nlohmann::json.
                    auto settings = ParticleSettings::FromJson(nlohmann::json::parse(json.dump()));
                    if (!settings) return settings.GetError();
                    emitter.SetSettings(std::move(*settings));
                    return {};
                })
        .Custom("sprite",
                [](ParticleSystem& emitter, const Json& json, TemplateContext&) -> Status {
                    auto sprite = SpriteFrom(json);
                    // The error leaves before the setter runs, so the emitter keeps the sprite it
                    // had.
                    if (!sprite) return sprite.GetError();
                    emitter.SetSprite(std::move(*sprite));
                    return {};
                })
        .Property("sortingLayer", &ParticleSystem::SetSortingLayerName)
        .Property("sortingOrder", &ParticleSystem::SetSortingOrder)
        .Custom("maskInteraction", [](ParticleSystem& emitter, const Json& json, TemplateContext&) -> Status {
            Result<std::string> value = FromJson<std::string>(json);
            if (!value) return value.GetError();
            // Unlike space and shape in the particle settings, an unknown word is an error here.
            if (*value != "none" && *value != "visibleInside")
                return Error("maskInteraction is \"none\" or \"visibleInside\", not " + *value);
            emitter.SetMaskInteraction(*value == "none" ? MaskInteraction::None
                                                        : MaskInteraction::VisibleInsideMask);
            return {};
        });
    // The sorting fields take effect only when customRange is true; otherwise the mask applies to
    // every layer.
    TypeRegistry::Instance()
        .Register<SpriteMask>("SpriteMask")
        .Custom("sprite",
                [](SpriteMask& mask, const Json& json, TemplateContext&) -> Status {
                    auto sprite = SpriteFrom(json);
                    if (!sprite) return sprite.GetError();
                    mask.SetSprite(std::move(*sprite));
                    return {};
                })
        .Property("customRange", &SpriteMask::SetCustomRange)
        .Property("frontSortingLayer", &SpriteMask::SetFrontSortingLayerName)
        .Property("frontSortingOrder", &SpriteMask::SetFrontSortingOrder)
        .Property("backSortingLayer", &SpriteMask::SetBackSortingLayerName)
        .Property("backSortingOrder", &SpriteMask::SetBackSortingOrder);
}

}  // namespace engine
