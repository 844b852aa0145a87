#pragma once
// The authored data assets of the unit kinds. One asset is shared by every unit of its kind and
// side and is read-only while the game runs; signals carry these assets, not scene objects.
#include <string>

#include "vocabulary/TeamEnums.h"

namespace game {

class ISoldier {
public:
    virtual ~ISoldier() = default;
    virtual ETeamSide TeamSide() const = 0;
};

class ABaseSoldier : public ISoldier {
public:
    explicit ABaseSoldier(ETeamSide teamSide) : m_teamSide(teamSide) {}
    ETeamSide TeamSide() const override { return m_teamSide; }

private:
    ETeamSide m_teamSide;
};

class Soldier final : public ABaseSoldier {
public:
    using ABaseSoldier::ABaseSoldier;
};

class ITroop {
public:
    virtual ~ITroop() = default;
    virtual ETeamSide TeamSide() const = 0;
};

class ABaseTroop : public ITroop {
public:
    explicit ABaseTroop(ETeamSide teamSide) : m_teamSide(teamSide) {}
    ETeamSide TeamSide() const override { return m_teamSide; }

private:
    ETeamSide m_teamSide;
};

class Troop final : public ABaseTroop {
public:
    using ABaseTroop::ABaseTroop;
};

class ICastle {
public:
    virtual ~ICastle() = default;
    virtual ETeamSide TeamSide() const = 0;
};

class ABaseCastle : public ICastle {
public:
    explicit ABaseCastle(ETeamSide teamSide) : m_teamSide(teamSide) {}
    ETeamSide TeamSide() const override { return m_teamSide; }

private:
    ETeamSide m_teamSide;
};

class Castle final : public ABaseCastle {
public:
    using ABaseCastle::ABaseCastle;
};

class IShip {
public:
    virtual ~IShip() = default;
};

class ABaseShip : public IShip {};

class Ship final : public ABaseShip {};

class IWeapon {
public:
    virtual ~IWeapon() = default;
};

class ABaseWeapon : public IWeapon {};

class Weapon final : public ABaseWeapon {
public:
    Weapon(EWeaponType weaponType, std::string weaponId)
        : m_weaponType(weaponType), m_weaponId(std::move(weaponId)) {}

    EWeaponType WeaponType() const { return m_weaponType; }
    // The id of this weapon's record in the game configuration's weapons tab.
    const std::string& WeaponId() const { return m_weaponId; }

private:
    EWeaponType m_weaponType;
    std::string m_weaponId;
};

class IProjectile {
public:
    virtual ~IProjectile() = default;
};

class ABaseProjectile : public IProjectile {};

class Projectile final : public ABaseProjectile {
public:
    EWeaponType type = EWeaponType::Ballista;
    // World units of flight per unit of aim length.
    float worldDistanceCoefficient = 3.5f;
    // Strength of the height effect while in flight.
    float scaleCoefficient = 2.5f;
};

}  // namespace game
