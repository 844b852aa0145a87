#pragma once
// The records sent over the game scene's signal bus. Records carry shared data assets (which
// side, which weapon), never the scene objects themselves, and are made new for every firing.
#include <cstdint>

#include "vocabulary/TeamEnums.h"
#include "vocabulary/UnitAssets.h"

namespace engine {
class Collider2D;
}

namespace game {

struct ABaseGameWorldSignal {};
struct LevelStartedSignal : ABaseGameWorldSignal {};
struct LevelFinishedSignal : ABaseGameWorldSignal {
    bool Won = false;
    ELevelEndCause Cause = ELevelEndCause::None;
};

struct TroopFormationSelectedPopupSignal {
    // Index into GameWorld's list of blue troop-formation templates.
    std::int32_t TroopFormationIndex = 0;
};

struct IconUnitSelectedSignal {
    EIconUnitType Type = EIconUnitType::Locked;
};

struct ABaseSoldierSignal {
    const ISoldier* Soldier = nullptr;
};
struct SoldierDeathSignal : ABaseSoldierSignal {
    // The shot that killed the soldier, when one did.
    const IProjectile* Projectile = nullptr;
};

struct ABaseWeaponSignal {
    const IWeapon* Weapon = nullptr;
};
struct WeaponShootSignal : ABaseWeaponSignal {
    // The side of the weapon that shot (the weapon assets are shared by both sides).
    ETeamSide TeamSide = ETeamSide::Down;
};

struct ABaseShipSignal {
    const IShip* Ship = nullptr;
};
struct ShipExplodeSignal : ABaseShipSignal {};
// Record type only: never declared on the bus.
struct CastleExplodeSignal : ABaseShipSignal {};

// Record types only: never declared on the bus.
struct ABaseCastleSignal {
    const ICastle* Castle = nullptr;
};
struct ABaseProjectileSignal {
    const IProjectile* Projectile = nullptr;
    const engine::Collider2D* Collider = nullptr;
};
struct ProjectileCollisionSignal : ABaseProjectileSignal {};

}  // namespace game
