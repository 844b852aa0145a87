/*
 * Gives the game's layers fixed indices, sets which pairs of them may touch, and checks or lists
 * the names that the scene's data may use. DefineGameLayers names the layers first, because the
 * contact rules after that refer to them by name.
 */
#include "battle/scene/GameLayers.h"

#include <initializer_list>

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "units/projectiles/ProjectileComponent.h"

namespace game::layers {

namespace {

// Water, touchdown and obstacles are left out, so IsGameLayer refuses them.
constexpr const char* kAll[] = {kBlue,  kRed,        kBlueProjectile, kRedProjectile,
                                kShips, kBlueCastle, kRedCastle};

// Switches off every contact of `layer` but those with `partners`.
void MeetsOnly(engine::PhysicsWorld2D& physics, const char* layer,
               std::initializer_list<const char*> partners) {
    // The lookup is dereferenced unchecked: `layer` must have been defined before.
    const int index = *engine::Layers::IndexOf(layer);
    for (int other = 0; other < engine::Layers::kLayerCount; ++other)
        physics.SetLayerCollision(index, other, false);
    for (const char* partner : partners) physics.SetLayerCollision(layer, partner, true);
}

}  // namespace

bool IsGameLayer(std::string_view name) {
    for (const char* layer : kAll) {
        if (name == layer) return true;
    }
    return false;
}

std::string Names() {
    std::string names;
    for (const char* layer : kAll) names += (names.empty() ? "" : ", ") + std::string(layer);
    return names;
}

void DefineGameLayers(engine::PhysicsWorld2D& physics) {
    // Projectiles look for the water by their own constant. Should the two texts drift apart, the
    // build stops here.
    static_assert(std::string_view(kWater) == ProjectileComponent::WaterLayerName);
    engine::Layers::Define(4, kWater);
    engine::Layers::Define(5, kTouchdown);
    engine::Layers::Define(8, kBlue);
    engine::Layers::Define(9, kRed);
    engine::Layers::Define(10, kBlueProjectile);
    engine::Layers::Define(11, kRedProjectile);
    engine::Layers::Define(12, kShips);
    engine::Layers::Define(13, kBlueCastle);
    engine::Layers::Define(14, kRedCastle);
    engine::Layers::Define(15, kObstacles);

    // The nested loop covers both sides' shots, own against own as well as blue against red.
    const char* projectiles[] = {kBlueProjectile, kRedProjectile};
    for (const char* a : projectiles) {
        for (const char* b : projectiles) physics.SetLayerCollision(a, b, false);
        physics.SetLayerCollision(a, kShips, false);
    }
    // A formation keeps its shape, and a side's shots fly over its own soldiers.
    physics.SetLayerCollision(kBlue, kBlue, false);
    physics.SetLayerCollision(kRed, kRed, false);
    physics.SetLayerCollision(kBlue, kBlueProjectile, false);
    physics.SetLayerCollision(kRed, kRedProjectile, false);
    physics.SetLayerCollision(kBlueCastle, kBlueProjectile, false);
    physics.SetLayerCollision(kRedCastle, kRedProjectile, false);
    // Each call first cuts every contact of its layer. The touchdown's call thus also cuts the
    // pair that the water's call has just allowed and has to name the water again to restore it.
    MeetsOnly(physics, kWater, {kTouchdown});
    MeetsOnly(physics, kTouchdown, {kWater});
    MeetsOnly(physics, kObstacles, {kBlueProjectile, kRedProjectile});
}

}  // namespace game::layers
