#pragma once
// The shared, seedable random generator of the game (shuffles, tile choice, random colours).
// Main thread only; tests and headless runs seed it for reproducible results.

#include "engine/core/Math.h"

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& Shared();
    // The seed "device.randomSeed" fixes, or a fresh one from the system when it is unset.
    [[nodiscard]] static std::uint64_t StartSeed();

    explicit Random(std::uint64_t seed = 5489u) : m_engine(seed) {}
    void Seed(std::uint64_t seed) { m_engine.seed(seed); }

    // [minInclusive, maxExclusive); an empty range gives minInclusive.
    [[nodiscard]] int Range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive]
    [[nodiscard]] float Range(float minInclusive, float maxInclusive);
    [[nodiscard]] float Value() { return Range(0.0f, 1.0f); }
    // Hue, saturation and value each drawn from its range; alpha 1.
    [[nodiscard]] Color ColorHSV(float hueMin = 0, float hueMax = 1, float saturationMin = 0,
                                 float saturationMax = 1, float valueMin = 0, float valueMax = 1);

private:
    std::mt19937_64 m_engine;
};

[[nodiscard]] Color HSVToRGB(float hue, float saturation, float value);

}  // namespace engine
