#pragma once
// Random numbers from one seeded generator, identical on every standard library: the raw numbers come
// from std::mt19937 (whose output the C++ standard fixes) and the mapping to ranges is our own.
//
// Random::Seed(n) makes a run reproducible; without it the generator is seeded once from
// std::random_device.
#include <cstdint>
#include <random>

namespace engine {

// One generator; Random below is the app's shared one.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 5489u) : m_engine(seed) {}
    void Seed(std::uint32_t seed) { m_engine.seed(seed); }

    // Uniform in [min, maxExclusive); min when the range is empty (maxExclusive <= min).
    int Range(int min, int maxExclusive);
    // Uniform in [min, maxInclusive]; the bounds may come in either order.
    float Range(float min, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    float Value();
    std::uint32_t NextRaw() { return static_cast<std::uint32_t>(m_engine()); }

private:
    std::mt19937 m_engine;
};

class Random {
public:
    static void Seed(std::uint32_t seed);
    static int Range(int min, int maxExclusive) { return Shared().Range(min, maxExclusive); }
    static float Range(float min, float maxInclusive) { return Shared().Range(min, maxInclusive); }
    static float Value() { return Shared().Value(); }
    static RandomGenerator& Shared();
};

}  // namespace engine
