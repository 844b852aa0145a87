#pragma once
// The battlefield of the weapon and projectile tests: the shared unit scene with UI events, tweens,
// the weapons controller and the game's layers for projectiles; the test adds its weapons and
// projectiles as content.
#include <functional>
#include <string>
#include <vector>

#include "engine/di/SignalBus.h"
#include "tests/units/UnitsScene.h"
#include "units/projectiles/ProjectileComponent.h"
#include "units/projectiles/ProjectileTemplates.h"
#include "units/weapons/WeaponComponent.h"
#include "vocabulary/UnitAssets.h"

namespace game::testing {

struct WeaponRecord {
    float radiusMin = 1.0f;
    float radiusMax = 5.0f;
    float reloadTime = 1.0f;
    float damageRadius = 0.5f;
    bool dragAndDrop = false;
    bool autoShoot = false;
    float force = 10.0f;
};

struct WeaponsConfig {
    WeaponRecord ballista;
    WeaponRecord catapult;
    bool canControlRedWeapons = false;
};

std::string MakeConfigText(const WeaponsConfig& config);

// The data assets come first among the bases: they outlive the scene whose objects point at them.
struct WeaponAssets {
    const Weapon ballista{EWeaponType::Ballista, "ballista"};
    const Weapon catapult{EWeaponType::Catapult, "catapult"};
    Projectile bolt;
    Projectile stone;
    const Troop troopBlue{ETeamSide::Down};
};

class WeaponsScene : public WeaponAssets, public UnitsScene {
public:
    static constexpr const char* kConfigPath = "Tests/WeaponsConfig";

    explicit WeaponsScene(WeaponsConfig config = {});
    ~WeaponsScene();

    // Loads the game scene; content runs inside the scene build after the standard objects.
    void Load(const std::function<void(WeaponsScene&)>& content = {});

    engine::SceneObject& Weapons() const;

    // Weapon shots seen on the bus since the scene loaded, in order.
    const std::vector<const IWeapon*>& Shots() const { return m_shots; }
    std::vector<ProjectileComponent*> Projectiles() const;

    // Content helpers, for use inside Load's content.
    WeaponComponent& AddWeapon(const std::string& name, ETeamSide side, EWeaponType type,
                               engine::Vec2 position, bool inScene = true);
    engine::SceneObject& AddTroop(const std::string& name, engine::Vec2 position);

    ProjectileTemplate BoltTemplate(ETeamSide side) const;
    ProjectileTemplate StoneTemplate(ETeamSide side) const;

private:
    std::vector<const IWeapon*> m_shots;
    engine::di::SignalConnection m_shotConnection;
};

}  // namespace game::testing
