#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/SiegeApp.h"
#include "battle/scene/GameAssets.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "modules/game_configuration/Config.h"
#include "tests/app/HeadlessOptions.h"
#include "units/CastleComponent.h"
#include "units/weapons/WeaponComponent.h"

namespace game {
namespace {

// Distance from a point to an axis-aligned box given by its centre and size.
float DistanceToBox(engine::Vec2 point, engine::Vec2 centre, engine::Vec2 size) {
    const float dx = std::max(0.0f, std::abs(point.x - centre.x) - size.x / 2);
    const float dy = std::max(0.0f, std::abs(point.y - centre.y) - size.y / 2);
    return std::sqrt(dx * dx + dy * dy);
}

// A castle falls at the first touch of an enemy body. If a weapon could reach the enemy castle from
// where it stands, one shot would decide the level in its first seconds; castles are meant to fall to
// soldiers and petard men. Checked with the shipped configuration and the authored scene.
TEST(SceneBalance, NoWeaponReachesTheEnemyCastleFromWhereItStands) {
    SiegeApp app(HeadlessOptions("balance-test", 7));
    ASSERT_TRUE(app.Start()) << app.Error();
    ASSERT_FALSE(app.ShowsConfigurationError());
    auto& scene = app.GetScene();
    const auto records = scene.Container().Resolve<MirelModules::GameConfiguration::Config>().Weapons();

    const GameAssets& assets = app.Assets();
    const float coefficient =
        std::max(assets.bolt.worldDistanceCoefficient, assets.stone.worldDistanceCoefficient);
    // A projectile lingers a moment after its landing and has a body of its own: keep this much clear.
    constexpr float kClearance = 1.5f;

    const auto castles = scene.FindAll<CastleComponent>(true);
    const auto weapons = scene.FindAll<WeaponComponent>(true);
    ASSERT_EQ(castles.size(), 2u);
    ASSERT_EQ(weapons.size(), 4u) << "a ballista and a catapult per side";
    for (const WeaponComponent* weapon : weapons) {
        ASSERT_NE(weapon->Weapon(), nullptr);
        const auto record = std::find_if(records.begin(), records.end(),
                                         [&](const auto& r) { return r.id == weapon->Weapon()->WeaponId(); });
        ASSERT_NE(record, records.end()) << weapon->Weapon()->WeaponId();
        const float reach = record->radiusMax * coefficient + std::max(0.0f, record->damageRadius);
        for (const CastleComponent* castle : castles) {
            if (castle->Castle()->TeamSide() == weapon->TeamSide()) continue;
            const auto* box = castle->Owner().GetBehaviour<engine::BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            const float distance =
                DistanceToBox(weapon->Owner().Position().XY(), castle->Owner().Position().XY(), box->Size());
            EXPECT_GT(distance, reach + kClearance)
                << weapon->Owner().Name() << " (" << record->id << ") reaches " << castle->Owner().Name();
        }
    }
}

}  // namespace
}  // namespace game
