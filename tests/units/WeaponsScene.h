#pragma once
// A small battlefield for the weapon and projectile tests: virtual time, a physics world, scripted
// input, a camera, the configuration holder and a game world with a signal bus; the test adds its
// weapons and projectiles as content. One fixed step per frame of 0.02 s.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/GameWorld.h"
#include "battle/Signals.h"
#include "battle/TypeVariable.h"
#include "battle/UnitAssets.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/di/SignalBus.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "units/projectiles/ProjectileComponent.h"
#include "units/projectiles/ProjectileTemplates.h"
#include "units/weapons/WeaponComponent.h"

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

class WeaponsScene {
public:
    static constexpr const char* kConfigPath = "Tests/WeaponsConfig";
    static constexpr double kFrame = 0.02;

    explicit WeaponsScene(WeaponsConfig config = {});
    ~WeaponsScene();

    // Loads the game scene; content runs inside the scene build after the standard objects.
    void Load(const std::function<void(WeaponsScene&)>& content = {});

    engine::Scene& Scene() { return m_scene; }
    GameWorld& World();
    engine::di::SignalBus& Bus();
    engine::ScriptedInput& Input() { return m_input; }
    engine::LogCapture& Log() { return m_log; }
    engine::SceneObject& Weapons() const;

    // Fires LevelStartedSignal through the world, as the count-down does.
    void StartLevel();
    void FinishLevel();

    void RunFrames(int frames);
    void RunSeconds(double seconds);

    // Screen point of a world point, through the main camera.
    engine::Vec2 ScreenOf(engine::Vec2 world) const;
    // Scripted input in world coordinates, relative to the next frame (0 = the next frame).
    void Press(int inFrames, engine::Vec2 world);
    void Move(int inFrames, engine::Vec2 world);
    void Release(int inFrames, engine::Vec2 world);

    // Weapon shots seen on the bus since the scene loaded, in order.
    const std::vector<const IWeapon*>& Shots() const { return m_shots; }
    std::vector<ProjectileComponent*> Projectiles() const;

    // Content helpers, for use inside Load's content.
    WeaponComponent& AddWeapon(const std::string& name, ETeamSide side, EWeaponType type, engine::Vec2 position,
                               bool inScene = true);
    engine::SceneObject& AddTroop(const std::string& name, engine::Vec2 position);

    const Weapon ballista{EWeaponType::Ballista, "ballista"};
    const Weapon catapult{EWeaponType::Catapult, "catapult"};
    Projectile bolt;
    Projectile stone;
    ProjectileTemplate BoltTemplate(ETeamSide side) const;
    ProjectileTemplate StoneTemplate(ETeamSide side) const;

private:
    void BuildContent(const std::function<void(WeaponsScene&)>& content);

    engine::LogCapture m_log;
    engine::Resources::ScopedOverride m_configText;
    engine::Time m_time{engine::Time::Mode::Virtual};
    engine::Scene m_scene;
    engine::FrameLoop m_loop{m_scene, m_time};
    engine::PhysicsWorld2D m_physics;
    engine::ScriptedInput m_input;
    engine::InputSystem m_inputSystem{m_input};
    engine::EventSystem m_eventSystem;
    engine::TweenManager m_tweens;
    IntVariable m_level{1};
    std::function<void(WeaponsScene&)> m_content;
    std::vector<const IWeapon*> m_shots;
    engine::di::SignalConnection m_shotConnection;
};

}  // namespace game::testing
