#pragma once
// A ballista or catapult on the battlefield. The player aims a blue weapon like a slingshot: press
// within the grab radius, pull back away from the enemy and release; the projectile flies the
// opposite way, as far as the pull was long within the weapon's range. While aiming, the arrow shows
// direction and pull, and a catapult's marker shows where the stone will land. A red weapon is run
// by the bot: it holds fire until the player's first shot (or a few seconds into the battle), then
// fires at a blue troop every reload time.
//
// Per weapon: idle -> grabbed (press in range) -> aiming (held) -> fired (release) -> idle. With the
// weapon's autoShoot a blue weapon keeps firing in its last direction until the next release or the
// end of the battle. Deactivating the weapon's object ends its timed routines for good.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "modules/game_configuration/Config.h"
#include "units/projectiles/ProjectileTemplates.h"
#include "vocabulary/Signals.h"
#include "vocabulary/UnitAssets.h"

namespace engine::di {
class SignalBus;
}

namespace game {

class ILevel;
class WeaponAnimator;

class WeaponComponent final : public engine::Behaviour {
public:
    static const std::int32_t OnClickTriggerId;
    static const std::int32_t OnReleaseTriggerId;
    static constexpr float BotFirstShotDelaySeconds = 0.1f;
    // How long the bot holds fire at the start of a battle when the player does not shoot first.
    static constexpr float BotHoldFireSeconds = 3.0f;
    static constexpr const char* BotTargetNameFragment = "Blue";

    // What the scene or template sets on the weapon.
    struct Authoring {
        ETeamSide teamSide = ETeamSide::Down;
        const game::Weapon* weapon = nullptr;
        engine::SceneObject* arrow = nullptr;
        // Grab radius in world units around the weapon's position.
        float deltaDistance = 1.0f;
        ProjectileTemplate projectileTemplate;
        WeaponAnimator* animator = nullptr;
        engine::SceneObject* damageArea = nullptr;
        // False on the template of weapons placed by dragging.
        bool inScene = true;
    };

    explicit WeaponComponent(Authoring authoring);

    void Inject(engine::di::Container& container) override;
    // Throws when the weapon's asset, its configuration record or the projectile template is missing.
    void Construct(engine::di::SignalBus& signalBus, MirelModules::GameConfiguration::Config& config,
                   ILevel& gameWorld);

    const game::Weapon* Weapon() const { return m_weapon; }
    ETeamSide TeamSide() const { return m_teamSide; }
    const std::optional<MirelModules::GameConfiguration::Weapons>& WeaponConfig() const {
        return m_weaponConfig;
    }
    // The asset of the projectile it fires (how far a shot flies per unit of pull); none before Construct.
    const game::Projectile* ProjectileAsset() const { return m_projectile; }

    // Aim state, as of the last frame.
    bool WasTouched() const { return m_wasTouched; }
    float Angle() const { return m_angle; }
    float Size() const { return m_size; }
    engine::Vec2 Offset() const { return m_offset; }
    engine::SceneObject* BotTarget() const { return m_troopTransform.Get(); }

    // Shows the arrow and, for a catapult only, the landing marker; hides both.
    void SetActiveVisualDamage(bool flag);
    void UpdateShoot();
    // Launches one projectile along direction, with the current aim length.
    void Shoot(engine::Vec2 direction);
    // Replaces the running firing routine (and any pending automatic repetition) by a new one.
    void CallShootRoutine(engine::Vec2 direction);

    void OnLevelStartedSignal(const LevelStartedSignal& signal);
    void OnWeaponShootSignal(const WeaponShootSignal& signal);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine ShootProjectile(engine::Vec2 direction);
    engine::Routine StartWorkingAI();
    engine::SceneObject* FindBotTarget() const;
    // Unit vector in the plane from this weapon to the bot's target where it is now.
    engine::Vec2 DirectionToBotTarget() const;
    bool LevelStarted() const;
    bool CanControlRedWeapons() const;
    void FireTrigger(std::int32_t id);

    ETeamSide m_teamSide;
    const game::Weapon* m_weapon;
    engine::Ref<engine::SceneObject> m_arrow;
    float m_deltaDistance;
    std::optional<MirelModules::GameConfiguration::Weapons> m_weaponConfig;
    ProjectileTemplate m_projectileTemplate;
    engine::Ref<WeaponAnimator> m_animator;
    engine::Ref<engine::SceneObject> m_damageArea;
    bool m_inScene;
    bool m_wasTouched = false;
    engine::Vec2 m_pos;
    engine::Vec2 m_offset;
    float m_distance = 0.0f;
    float m_angle = 0.0f;
    float m_size = 0.0f;
    MirelModules::GameConfiguration::Config* m_config = nullptr;
    engine::di::SignalBus* m_signalBus = nullptr;
    ILevel* m_gameWorld = nullptr;
    engine::RoutineHandle m_shootRoutine;
    const game::Projectile* m_projectile = nullptr;
    engine::Ref<engine::SceneObject> m_troopTransform;
    bool m_playerHasShot = false;
    bool m_subscribed = false;
};

}  // namespace game
