/*
 * Decides whether a weapon may stand at a point by asking a series of independent questions, all
 * of which must be answered yes. CanDropWeaponAt collects the scene's castles once and hands them
 * to the helpers that need them; nothing is remembered between calls, so the answer holds only for
 * the scene as it is at that moment. A helper that lacks what it needs, such as a castle, the
 * physics world or a reach, lets the point pass.
 */
#include "units/icons/WeaponDropRule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/SpriteRenderer.h"
#include "units/CastleComponent.h"
#include "units/weapons/WeaponComponent.h"

namespace game {

namespace {

// Either pointer stays null when the scene has no such castle.
struct SideCastles {
    const CastleComponent* own = nullptr;
    const CastleComponent* enemy = nullptr;
};

// Castles without an asset have no side and are skipped. Whatever is not on the given side counts
// as the enemy's, and of several castles on one side the last one found is kept.
SideCastles CastlesOf(const std::vector<CastleComponent*>& castles, ETeamSide side) {
    SideCastles found;
    for (const CastleComponent* castle : castles) {
        if (castle->Castle() == nullptr) continue;
        (castle->Castle()->TeamSide() == side ? found.own : found.enemy) = castle;
    }
    return found;
}

// Without both castles there are no halves to keep to.
bool OnOwnHalf(const SideCastles& castles, engine::Vec2 point) {
    if (castles.own == nullptr || castles.enemy == nullptr) return true;
    // Strictly nearer: with castles at (0, -8) and (0, 8), the point (3, 0) is equally far from
    // both and is refused.
    return engine::Vec2::Distance(point, castles.own->Owner().Position().XY()) <
           engine::Vec2::Distance(point, castles.enemy->Owner().Position().XY());
}

// The walk starts at the object itself, so a collider on the castle or on any of its descendants
// counts as the castle.
bool IsPartOf(const engine::SceneObject* object, const engine::SceneObject& whole) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &whole) return true;
    }
    return false;
}

// A castle falls at the first touch of an enemy shot: one pull from within reach would decide the
// level before the armies meet.
bool OutOfReachOfEnemyCastle(const SideCastles& castles, const WeaponDropArea& area, engine::Vec2 point) {
    const engine::PhysicsWorld2D* physics = engine::PhysicsWorld2D::Current();
    if (physics == nullptr || castles.enemy == nullptr || area.reach <= 0.0f) return true;
    // The circle is tested against the castle's colliders, not its centre, so a wide castle keeps
    // weapons farther away.
    const auto found = physics->OverlapCircle(point, area.reach);
    return std::none_of(found.begin(), found.end(), [&](const engine::Collider2D* collider) {
        return IsPartOf(&collider->Owner(), castles.enemy->Owner());
    });
}

// A castle's towers are drawn rising behind its walls: a weapon on them would stand on the castle
// as the player sees it, however clear of the walls' body.
bool ClearOfCastleDrawings(const std::vector<CastleComponent*>& castles, const WeaponDropArea& area,
                           engine::Vec2 point) {
    // Goes through every castle, the side's own and those without an asset included. One without a
    // sprite has no drawing to keep clear of.
    return std::none_of(castles.begin(), castles.end(), [&](const CastleComponent* castle) {
        const auto* sprite = castle->Owner().GetBehaviour<engine::SpriteRenderer>();
        if (sprite == nullptr) return false;
        const engine::Vec2 centre = castle->Owner().Position().XY() + sprite->Offset();
        const engine::Vec2 half = sprite->Size() * 0.5f;
        // The nearest point of the drawing's rectangle to the weapon's point.
        const engine::Vec2 nearest{std::clamp(point.x, centre.x - half.x, centre.x + half.x),
                                   std::clamp(point.y, centre.y - half.y, centre.y + half.y)};
        // For a drawing centred on (0, 8) with half size (2, 1.5), the point (0, 6) has its
        // nearest point at (0, 6.5). The distance of 0.5 is below a footprint of 0.7, so the drop
        // is refused. A point inside the drawing is its own nearest point, at distance 0.
        return engine::Vec2::Distance(point, nearest) < area.footprintRadius;
    });
}

bool ClearOfBlockingLayers(const WeaponDropArea& area, engine::Vec2 point) {
    const engine::PhysicsWorld2D* physics = engine::PhysicsWorld2D::Current();
    if (physics == nullptr || area.blockingLayers.empty()) return true;
    const auto found = physics->OverlapCircle(point, area.footprintRadius);
    return std::none_of(found.begin(), found.end(), [&](const engine::Collider2D* collider) {
        // Layers are compared by exact name, so the area's list must spell them as the engine
        // does.
        const std::string& layer = engine::Layers::NameOf(collider->Layer());
        return std::find(area.blockingLayers.begin(), area.blockingLayers.end(), layer) !=
               area.blockingLayers.end();
    });
}

bool ClearOfWeapons(const engine::Scene& scene, const WeaponDropArea& area, engine::Vec2 point) {
    const auto weapons = scene.FindAll<WeaponComponent>();
    return std::none_of(weapons.begin(), weapons.end(), [&](const WeaponComponent* weapon) {
        // Two footprints must not overlap: at a radius of 0.7 the centres need at least 1.4
        // between them, and exactly 1.4 is allowed. Inactive weapons take no room.
        return weapon->Owner().ActiveInHierarchy() &&
               engine::Vec2::Distance(point, weapon->Owner().Position().XY()) < 2.0f * area.footprintRadius;
    });
}

}  // namespace

float ShotReach(float flightPerPull, float radiusMax, float damageRadius) {
    // A longest pull of 4 at 1.5 per unit with a blast of 1 reaches 4 * 1.5 + 1 = 7. Negative
    // inputs count as 0, so none of them can shorten the reach.
    return std::max(0.0f, radiusMax) * std::max(0.0f, flightPerPull) + std::max(0.0f, damageRadius);
}

bool CanDropWeaponAt(const engine::Scene& scene, const WeaponDropArea& area, ETeamSide side,
                     engine::Vec2 point) {
    const auto castles = scene.FindAll<CastleComponent>();
    const SideCastles sides = CastlesOf(castles, side);
    // The tests stop at the first refusal, so a point off the field costs no physics query or
    // search for weapons.
    return area.field.Holds(point, area.footprintRadius) && OnOwnHalf(sides, point) &&
           OutOfReachOfEnemyCastle(sides, area, point) && ClearOfCastleDrawings(castles, area, point) &&
           ClearOfBlockingLayers(area, point) && ClearOfWeapons(scene, area, point);
}

}  // namespace game
