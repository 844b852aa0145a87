#pragma once
// A small battlefield for the ship tests: virtual time (one fixed step per 0.02 s frame), a physics
// world without gravity, scripted input, a main camera, the configuration holder, and a game world
// with its signal bus. Ships and stand-in soldiers are added as scene content.
#include <functional>
#include <string>
#include <vector>

#include "battle/GameWorld.h"
#include "battle/TypeVariable.h"
#include "battle/UnitAssets.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "units/ships/ShipComponent.h"
#include "units/ships/ShipTemplates.h"

namespace ships_test {

struct ShipSettings {
    float shipSpeed = 2.0f;
    float shipDamageRadius = 1.5f;
};

std::string MakeConfigText(const ShipSettings& settings);

// Records the 2D contacts that begin on its object, with the other body's object.
class ContactProbe final : public engine::Behaviour {
public:
    void OnContactBegin2D(const engine::Contact2D& contact) override { contacts.push_back(contact); }
    // Contacts whose other body carries a ship.
    int ShipContacts() const;

    std::vector<engine::Contact2D> contacts;
};

class ShipsScene {
public:
    static constexpr const char* kConfigPath = "Tests/ShipsConfig";
    static constexpr const char* kShipLayer = "Ship";
    static constexpr double kFrame = 0.02;

    explicit ShipsScene(ShipSettings settings = {});
    ~ShipsScene();

    // Loads the game scene; content runs inside the scene build after the standard objects.
    void Load(const std::function<void(ShipsScene&)>& content = {});

    engine::Scene& Scene() { return m_scene; }
    game::GameWorld& World();
    engine::LogCapture& Log() { return m_log; }

    // Fires LevelStartedSignal through the world, as the count-down does.
    void StartLevel();
    void FinishLevel();

    void RunFrames(int frames);
    void RunSeconds(double seconds);

    // Scripted input in world coordinates, relative to the next frame (0 = the next frame).
    void Press(int inFrames, engine::Vec2 world);
    void Release(int inFrames, engine::Vec2 world);
    // Press at `press` in the next frame and release at `release` in the frame after; runs both.
    void Tap(engine::Vec2 press, engine::Vec2 release);

    // Content helpers, for use inside Load's content. A route of one point holds the ship still.
    game::ShipComponent& AddShip(std::vector<engine::Vec3> route,
                                 engine::PathFollower::RouteEnd end = engine::PathFollower::RouteEnd::Stop);
    // A kinematic body with a small circle on the side's layer ("Blue" or "Red"), as walking soldiers
    // are; it records its contacts.
    ContactProbe& AddSoldierBody(const std::string& name, game::ETeamSide side, engine::Vec2 position,
                                 float radius = 0.25f);

    const game::Ship ship;

private:
    void BuildContent(const std::function<void(ShipsScene&)>& content);

    engine::LogCapture m_log;
    engine::Resources::ScopedOverride m_configText;
    engine::Time m_time{engine::Time::Mode::Virtual};
    engine::Scene m_scene;
    engine::FrameLoop m_loop{m_scene, m_time};
    engine::PhysicsWorld2D m_physics;
    engine::ScriptedInput m_input;
    engine::InputSystem m_inputSystem{m_input};
    game::IntVariable m_level{1};
};

}  // namespace ships_test
