#pragma once
// A small battlefield for the troop tests: virtual time (one fixed step per 0.02 s frame), a physics
// world without gravity, tweens driven by the loop, the configuration holder, and the game scene's
// installer with everything it binds: the game world with real formation templates, the path tool,
// the two castles (static colliders on castle layers) and a petard-men icon object.
#include <functional>
#include <string>
#include <vector>

#include "battle/GameWorld.h"
#include "battle/TypeVariable.h"
#include "battle/UnitAssets.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/tween/Tween.h"
#include "screens/BotSettingsCollection.h"
#include "units/CastleComponent.h"
#include "units/SoldierComponent.h"
#include "units/troops/PetardMan.h"
#include "units/troops/TroopComponent.h"

namespace game {
class DrawPath;
}

namespace troops_test {

struct TroopSettings {
    float troopDurationPath = 4.0f;
    bool botAiDrawPath = false;
    float levelTime = 600.0f;
};

std::string MakeConfigText(const TroopSettings& settings);

class TroopsScene {
public:
    static constexpr const char* kConfigPath = "Tests/TroopsConfig";
    static constexpr double kFrame = 0.02;
    static constexpr const char* kBlueLayer = "Blue";
    static constexpr const char* kRedLayer = "Red";
    static constexpr const char* kBlueProjectileLayer = "BlueProjectile";
    static constexpr const char* kRedProjectileLayer = "RedProjectile";
    static constexpr const char* kCastleBlueLayer = "CastleBlue";
    static constexpr const char* kCastleRedLayer = "CastleRed";

    explicit TroopsScene(TroopSettings settings = {});
    ~TroopsScene();

    // Set before Load().
    // The blue and red formation templates' soldier offsets (one template per side).
    std::vector<engine::Vec2> blueOffsets{{-0.6f, 0.0f}, {0.6f, 0.0f}};
    std::vector<engine::Vec2> redOffsets{{-0.6f, 0.0f}, {0.6f, 0.0f}};
    // Where the spawn roots and castles stand.
    engine::Vec3 blueSpawn{0.0f, -4.0f, 0.0f};
    engine::Vec3 redSpawn{0.0f, 4.0f, 0.0f};
    engine::Vec3 blueCastlePosition{0.0f, -7.0f, 0.0f};
    engine::Vec3 redCastlePosition{0.0f, 7.0f, 0.0f};
    // The red castle is created before the blue one in the scene.
    bool redCastleFirst = false;
    // Petard men under the petard-men icon object, by side and local position.
    std::vector<std::pair<game::ETeamSide, engine::Vec3>> petardMen;
    // Runs last inside the scene build.
    std::function<void(engine::Scene&)> extraContent;

    void Load();

    engine::Scene& Scene() { return m_scene; }
    game::GameWorld& World();
    engine::di::SignalBus& Bus();
    game::DrawPath& Path();
    game::CastleComponent& CastleBlue();
    game::CastleComponent& CastleRed();
    engine::LogCapture& Log() { return m_log; }
    const game::Soldier& SoldierAsset(game::ETeamSide side) const;

    // The formation phase: GameWorld spawns the blue formation and a red one.
    void SpawnFormations();
    void StartLevel() { World().StartLevel(); }
    game::GameWorld::ELevelStatus Status() { return World().LevelStatus(); }
    int LevelNumber() const { return m_level.Value(); }

    // The spawned formation roots (empty before the spawn).
    game::TroopComponent* Formation(game::ETeamSide side);
    std::vector<game::SoldierComponent*> Soldiers(game::ETeamSide side, bool includeInactive = false);
    std::vector<game::PetardMan*> PetardMen();
    // Shows the petard-men object as the icon selection does.
    void ShowPetardMen();

    // A dynamic body on `layerName` at `position` with a small circle, moving at `velocity`.
    engine::SceneObject& AddMovingBody(const std::string& name, const std::string& layerName,
                                       engine::Vec2 position, engine::Vec2 velocity);

    void RunFrames(int frames);
    void RunSeconds(double seconds);

private:
    void BuildContent();

    engine::LogCapture m_log;
    TroopSettings m_settings;
    engine::Resources::ScopedOverride m_configText;
    engine::Time m_time{engine::Time::Mode::Virtual};
    engine::Scene m_scene;
    engine::FrameLoop m_loop{m_scene, m_time};
    engine::PhysicsWorld2D m_physics;
    engine::TweenManager m_tweens;
    engine::ScriptedInput m_input;
    engine::InputSystem m_inputSystem{m_input};
    game::IntVariable m_level{1};
    game::Soldier m_soldierBlue{game::ETeamSide::Down};
    game::Soldier m_soldierRed{game::ETeamSide::Up};
    game::Troop m_troopBlue{game::ETeamSide::Down};
    game::Troop m_troopRed{game::ETeamSide::Up};
    game::Castle m_castleBlue{game::ETeamSide::Down};
    game::Castle m_castleRed{game::ETeamSide::Up};
    game::BotSettingsCollection m_bots{"Alpha\nBravo"};
    std::vector<engine::Template> m_formationsBlue;
    std::vector<engine::Template> m_formationsRed;
};

}  // namespace troops_test
