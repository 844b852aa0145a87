/*
 * Checks the soldier offsets that the named formation shapes produce: count and spacing over a
 * range of sizes, then exact coordinates for the default five-soldier layouts. An unknown shape
 * name must give an empty list.
 */
#include <gtest/gtest.h>

#include "units/troops/TroopTemplates.h"

namespace game {
namespace {

using engine::Vec2;
namespace shapes = TroopFormationShapes;

TEST(FormationShapes, EveryShapeHoldsItsCountWithNobodyCloserThanTheGap) {
    for (const char* name : {"Line", "Wedge", "Block"}) {
        for (int count : {1, 2, 5, 8, 13, 40}) {
            SCOPED_TRACE(std::string(name) + " of " + std::to_string(count));
            const std::vector<Vec2> offsets = shapes::Named(name, count, 1.0f);
            ASSERT_EQ(static_cast<int>(offsets.size()), count);
            for (std::size_t i = 0; i < offsets.size(); ++i) {
                for (std::size_t j = i + 1; j < offsets.size(); ++j)
                    EXPECT_GE(Vec2::Distance(offsets[i], offsets[j]), 0.5f) << i << " and " << j;
            }
        }
    }
    EXPECT_TRUE(shapes::Named("Circle", 5).empty());
}

TEST(FormationShapes, FiveSoldiersMakeTheShapesTheMatchWasBuiltWith) {
    // The size check returns only from this lambda, so a wrong count prevents indexing past the
    // end yet still lets the remaining shapes be compared.
    const auto expect = [](const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << i;
        }
    };
    // Neighbours in a row stand 0.6 apart. The block's back row of two is centred behind the front
    // three, which puts it at x -0.3 and 0.3.
    expect(shapes::Line(), {{-1.2f, 0}, {-0.6f, 0}, {0, 0}, {0.6f, 0}, {1.2f, 0}});
    expect(shapes::Wedge(), {{0, 0.6f}, {-0.6f, 0}, {0.6f, 0}, {-1.2f, -0.6f}, {1.2f, -0.6f}});
    expect(shapes::Block(), {{-0.6f, 0.3f}, {0, 0.3f}, {0.6f, 0.3f}, {-0.3f, -0.3f}, {0.3f, -0.3f}});
}

}  // namespace
}  // namespace game
