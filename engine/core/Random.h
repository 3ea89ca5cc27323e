#pragma once
// The shared, seedable random generator of the game (shuffles, tile choice, random colours).
// Main thread only; tests and headless runs seed it for reproducible results. A reproducible run
// (the seed setting, or the virtual clock) also draws the ids it makes from a seeded source.

#include "engine/core/Math.h"

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& Shared();
    // The seed "device.randomSeed" fixes, or a fresh one from the system when it is unset.
    [[nodiscard]] static std::uint64_t StartSeed();
    // From now on every random pick repeats from run to run: the shared generator and Entropy()
    // start from the seed setting, or from a fixed seed when it is unset (virtual-clock runs).
    static void MakeReproducible();
    [[nodiscard]] static bool IsReproducible();
    // 64 random bits for ids and keys, from any thread: the system's entropy, or in a reproducible
    // run a seeded sequence of its own (apart from the shared generator's picks).
    [[nodiscard]] static std::uint64_t Entropy();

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
