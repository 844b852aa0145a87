#pragma once
// The battlefield of the troop tests: the shared unit scene with tweens, and the game scene's real
// installer with everything it binds: the game world with real formation templates, the path tool,
// the two castles (static colliders on castle layers) and a petard-men icon object.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/physics/Contact2D.h"
#include "screens/BotSettingsCollection.h"
#include "tests/units/UnitsScene.h"
#include "units/CastleComponent.h"
#include "units/SoldierComponent.h"
#include "units/troops/PetardMan.h"
#include "units/troops/TroopComponent.h"
#include "vocabulary/UnitAssets.h"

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

// The data assets come first among the bases: they outlive the scene whose objects point at them.
struct TroopAssets {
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

class TroopsScene : private TroopAssets, public game::testing::UnitsScene {
public:
    static constexpr const char* kConfigPath = "Tests/TroopsConfig";
    static constexpr const char* kBlueLayer = "Blue";
    static constexpr const char* kRedLayer = "Red";
    static constexpr const char* kBlueProjectileLayer = "BlueProjectile";
    static constexpr const char* kRedProjectileLayer = "RedProjectile";
    static constexpr const char* kCastleBlueLayer = "CastleBlue";
    static constexpr const char* kCastleRedLayer = "CastleRed";

    explicit TroopsScene(TroopSettings settings = {});

    // Set before Load().
    // The blue and red formation templates' soldier offsets (one template per side).
    std::vector<engine::Vec2> blueOffsets{{-0.6f, 0.0f}, {0.6f, 0.0f}};
    std::vector<engine::Vec2> redOffsets{{-0.6f, 0.0f}, {0.6f, 0.0f}};
    // Where the spawn roots and castles stand.
    engine::Vec3 blueSpawn{0.0f, -4.0f, 0.0f};
    engine::Vec3 redSpawn{0.0f, 4.0f, 0.0f};
    engine::Vec3 blueCastlePosition{0.0f, -7.0f, 0.0f};
    engine::Vec3 redCastlePosition{0.0f, 7.0f, 0.0f};
    // The field the formations and petard men are kept on; unset: anywhere.
    std::optional<game::FieldRect> field;
    // The red castle is created before the blue one in the scene.
    bool redCastleFirst = false;
    // Petard men under the petard-men icon object, by side and local position.
    std::vector<std::pair<game::ETeamSide, engine::Vec3>> petardMen;
    // Runs last inside the scene build.
    std::function<void(engine::Scene&)> extraContent;

    void Load();

    game::DrawPath& Path();
    game::CastleComponent& CastleBlue();
    game::CastleComponent& CastleRed();
    const game::Soldier& SoldierAsset(game::ETeamSide side) const;

    // The formation phase: GameWorld spawns the blue formation and a red one.
    void SpawnFormations();
    game::GameWorld::ELevelStatus Status() { return World().LevelStatus(); }
    int LevelNumber() const { return LevelVariable().Value(); }

    // The spawned formation roots (empty before the spawn).
    game::TroopComponent* Formation(game::ETeamSide side);
    std::vector<game::SoldierComponent*> Soldiers(game::ETeamSide side, bool includeInactive = false);
    std::vector<game::PetardMan*> PetardMen();
    // Shows the petard-men object as the icon selection does.
    void ShowPetardMen();

    // A dynamic body on `layerName` at `position` with a small circle, moving at `velocity`.
    engine::SceneObject& AddMovingBody(const std::string& name, const std::string& layerName,
                                       engine::Vec2 position, engine::Vec2 velocity);

private:
    void BuildContent();
};

}  // namespace troops_test
