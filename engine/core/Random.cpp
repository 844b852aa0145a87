#include "engine/core/Random.h"

#include <utility>

namespace engine {

int RandomGenerator::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection sampling over 32 bits keeps every value equally likely (span is at most 2^32 - 1).
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = NextRaw();
    while (draw >= limit) draw = NextRaw();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float RandomGenerator::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.0 as well as 0.0.
    constexpr float kMax = static_cast<float>((1u << 24) - 1u);
    return static_cast<float>(NextRaw() >> 8) / kMax;
}

float RandomGenerator::Range(float min, float maxInclusive) {
    if (maxInclusive < min) std::swap(min, maxInclusive);
    float value = min + (maxInclusive - min) * Value();
    // Rounding may step just past the top on large ranges.
    return value > maxInclusive ? maxInclusive : value;
}

namespace {
RandomGenerator& SharedGenerator() {
    static RandomGenerator generator(std::random_device{}());
    return generator;
}
}  // namespace

void Random::Seed(std::uint32_t seed) { SharedGenerator().Seed(seed); }

RandomGenerator& Random::Shared() { return SharedGenerator(); }

}  // namespace engine
