// The seeded generator: reproducible runs, range bounds and an even spread.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

// Reseeds the shared generator, then draws 50 rounds of an integer, a ranged float and a plain
// value. Mixing the kinds makes the comparison cover how far each call advances the generator.
std::vector<float> Draws(std::uint32_t seed) {
    Random::Seed(seed);
    std::vector<float> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(static_cast<float>(Random::Range(-5, 5)));
        draws.push_back(Random::Range(0.5f, 2.5f));
        draws.push_back(Random::Value());
    }
    return draws;
}

TEST(RandomTest, TheSameSeedGivesTheSameNumbers) {
    EXPECT_EQ(Draws(1234), Draws(1234));
    EXPECT_NE(Draws(1234), Draws(1235));
}

TEST(RandomTest, RangesKeepTheirBounds) {
    RandomGenerator generator(7);
    for (int i = 0; i < 10000; ++i) {
        const int integer = generator.Range(3, 6);
        ASSERT_GE(integer, 3);
        ASSERT_LT(integer, 6) << "the top of an integer range is excluded";
        const float real = generator.Range(-1.0f, 1.0f);
        ASSERT_GE(real, -1.0f);
        ASSERT_LE(real, 1.0f);
    }
    // An integer range that is empty or reversed gives its first argument, so 9 to 2 yields 9. A
    // reversed float range instead gives a value between its two ends.
    EXPECT_EQ(generator.Range(4, 4), 4) << "an empty range gives its minimum";
    EXPECT_EQ(generator.Range(9, 2), 9);
    EXPECT_EQ(generator.Range(2.0f, 2.0f), 2.0f);
    const float swapped = generator.Range(3.0f, 1.0f);
    EXPECT_TRUE(swapped >= 1.0f && swapped <= 3.0f);
    // The width of this range does not fit in an int, so a plain signed subtraction would
    // overflow.
    const int wide = generator.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(RandomTest, IntegersAreSpreadEvenly) {
    RandomGenerator generator(99);
    std::map<int, int> counts;
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) ++counts[generator.Range(0, 6)];
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [value, count] : counts) {
        // Each value is expected 10000 times, give or take 1000. The fixed seed makes the outcome
        // repeatable.
        EXPECT_NEAR(count, kDraws / 6, kDraws / 60) << "value " << value;
    }
}

TEST(RandomTest, FloatsCoverTheWholeClosedRange) {
    RandomGenerator generator(5);
    // Each starts at the opposite end, so the draws themselves must move it.
    float lowest = 1.0f;
    float highest = 0.0f;
    double sum = 0.0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const float value = generator.Value();
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        sum += value;
    }
    // Of 100000 even draws about 100 fall below 0.001, and as many above 0.999.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

}  // namespace
}  // namespace engine
