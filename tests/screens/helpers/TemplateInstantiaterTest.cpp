/*
 * Checks where an instance of a template ends up when it is created for a target: at the target's
 * world position and rotation, plus an optional offset and turn, with a scale of its own. The
 * fixture puts the target under a transformed parent and gives the template a placement of its
 * own, so mixing up local and world values, or leaving one unset, shows in the numbers.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "screens/helpers/TemplateInstantiater.h"
#include "tests/screens/helpers/HelperScene.h"

namespace game {
namespace {

using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected) {
    // The tolerance absorbs float rounding from the parent's rotation and scale.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TemplateInstantiaterTest : public testing::HelperScene {
protected:
    TemplateInstantiaterTest() {
        // The target sits under a moved, turned and scaled parent: only its world placement counts.
        auto& parent = scene.CreateObject("Parent");
        parent.SetPosition({1, 1, 0});
        parent.SetRotation(30.0f);
        parent.SetLocalScale({2, 2, 1});
        target = &scene.CreateObject("Target", &parent);
        target->SetLocalPosition({2, 0, 0});
        target->SetLocalRotation(15.0f);
    }

    // Finds the instance by the name the template gives its root.
    engine::SceneObject* Created() const { return scene.FindObject("Flag"); }

    // The template itself leaves a placement behind that the instantiater must replace.
    engine::Template flag{"Flag", [](engine::SceneObject& root) {
                              root.SetLocalPosition({50, 50, 0});
                              root.SetLocalScale({7, 7, 7});
                          }};
    engine::SceneObject* target = nullptr;
};

TEST_F(TemplateInstantiaterTest, DefaultsTakeTheTargetsPlacementAtUnitScale) {
    auto& instantiater = scene.CreateObject("Spawner").AddBehaviour<TemplateInstantiater>(flag);
    instantiater.InstantiateTemplate(*target);
    engine::SceneObject* created = Created();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Parent(), nullptr);
    ExpectNear(created->Position(), target->Position());
    // The parent's 30 degrees plus the target's own 15.
    EXPECT_NEAR(created->Rotation(), 45.0f, 1e-4f);
    // Neither the parent's scale of 2 nor the template's 7 carries over.
    ExpectNear(created->LocalScale(), {1, 1, 1});
}

TEST_F(TemplateInstantiaterTest, OffsetRotationAndScaleAreAddedToTheTarget) {
    auto& instantiater = scene.CreateObject("Spawner").AddBehaviour<TemplateInstantiater>(
        flag, Vec3{0.5f, -1.0f, 0.0f}, Vec3{0.0f, 0.0f, 90.0f}, Vec3{3, 3, 1});
    instantiater.InstantiateTemplate(*target);
    engine::SceneObject* created = Created();
    ASSERT_NE(created, nullptr);
    // The offset is in world units, not turned with the target.
    ExpectNear(created->Position(), target->Position() + Vec3{0.5f, -1.0f, 0.0f});
    // The target's 45 degrees plus the 90 passed as the z component.
    EXPECT_NEAR(created->Rotation(), 135.0f, 1e-4f);
    // The given scale is used as it is, not multiplied by the parent's 2.
    ExpectNear(created->LocalScale(), {3, 3, 1});
}

TEST_F(TemplateInstantiaterTest, EmptyTemplateIsRefused) {
    // The behaviour can be built with an empty template; the refusal comes when an instance is
    // asked for.
    auto& instantiater = scene.CreateObject("Spawner").AddBehaviour<TemplateInstantiater>(engine::Template{});
    EXPECT_THROW(instantiater.InstantiateTemplate(*target), std::invalid_argument);
}

}  // namespace
}  // namespace game
