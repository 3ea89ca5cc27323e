/*
 * Serves random picks from one shared, seedable 64-bit Mersenne Twister, and ids from a separate
 * engine behind its own lock. Both take their seed from the same setting: the first Shared() call
 * reads it, and MakeReproducible() reseeds both whether or not it is set. Picks go through
 * Range(), which ColorHSV() calls three times before HSVToRGB() turns the numbers into a colour.
 */
#include "engine/core/Random.h"

#include "engine/core/Setting.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

namespace engine {
namespace {

// IsSet() is asked before Get(), so an explicit 0 is a seed like any other and an unset key does
// not become seed 0.
const Setting<std::int64_t> kRandomSeed{
    "device.randomSeed", 0,
    "seed of every random pick; unset: a fresh seed each run (seed 1 under the virtual clock)"};

constexpr std::uint64_t kReproducibleSeed = 1;

struct EntropySource {
    std::mutex mutex;
    std::optional<std::mt19937_64> seeded;  // set in a reproducible run
};

EntropySource& TheEntropy() {
    static EntropySource source;
    return source;
}

std::uint64_t ReproducibleSeed() {
    return kRandomSeed.IsSet() ? static_cast<std::uint64_t>(kRandomSeed.Get()) : kReproducibleSeed;
}

// Apart from the shared sequence, so an id made earlier or later moves no pick of the game.
void SeedEntropy(std::uint64_t seed) {
    EntropySource& source = TheEntropy();
    std::lock_guard lock(source.mutex);
    // The XOR gives this engine a different seed from the shared one, so ids and picks do not run
    // through the same numbers.
    source.seeded.emplace(seed ^ 0x9e3779b97f4a7c15ull);
}

}  // namespace

std::uint64_t Random::StartSeed() {
    if (kRandomSeed.IsSet()) return static_cast<std::uint64_t>(kRandomSeed.Get());
    return std::random_device{}();
}

Random& Random::Shared() {
    static Random shared = [] {
        if (kRandomSeed.IsSet()) SeedEntropy(ReproducibleSeed());
        return Random(StartSeed());
    }();
    return shared;
}

void Random::MakeReproducible() {
    SeedEntropy(ReproducibleSeed());
    Shared().Seed(ReproducibleSeed());
}

bool Random::IsReproducible() {
    EntropySource& source = TheEntropy();
    std::lock_guard lock(source.mutex);
    return source.seeded.has_value();
}

std::uint64_t Random::Entropy() {
    EntropySource& source = TheEntropy();
    std::lock_guard lock(source.mutex);
    if (source.seeded) return (*source.seeded)();
    std::random_device device;
    // The device gives 32 bits a call, so two calls fill the upper and lower halves.
    return (std::uint64_t{device()} << 32) | device();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so it does not advance the sequence; past this line
    // maxExclusive - 1 cannot overflow.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(m_engine);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // The distribution is half-open, so the next float up is passed to bring maxInclusive itself
    // within reach.
    std::uniform_real_distribution<float> distribution(minInclusive, std::nextafter(maxInclusive, 1e30f));
    // The distribution's rounding can land a hair past the bound; the range is inclusive, not more.
    return std::min(distribution(m_engine), maxInclusive);
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax) {
    // Three statements fix the order of the draws; as arguments of one call their order would be
    // unspecified, and a seed could give other colours.
    const float hue = Range(hueMin, hueMax);
    const float saturation = Range(saturationMin, saturationMax);
    const float value = Range(valueMin, valueMax);
    return HSVToRGB(hue, saturation, value);
}

Color HSVToRGB(float hue, float saturation, float value) {
    // Whole turns drop out: hue 1 is hue 0, and -0.25 is 0.75.
    const float h = (hue - std::floor(hue)) * 6.0f;
    // A tiny negative hue can round up to a full turn, making h 6; the remainder brings it back to
    // sector 0.
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = value * (1 - saturation);
    const float q = value * (1 - saturation * f);
    const float t = value * (1 - saturation * (1 - f));
    // Hue 0.5 with saturation and value 1 gives h = 3, f = 0, p = 0 and q = 1, so case 3 returns
    // (0, 1, 1), cyan.
    switch (sector) {
        case 0:
            return {value, t, p, 1};
        case 1:
            return {q, value, p, 1};
        case 2:
            return {p, value, t, 1};
        case 3:
            return {p, q, value, 1};
        case 4:
            return {t, p, value, 1};
        default:
            return {value, p, q, 1};
    }
}

}  // namespace engine
