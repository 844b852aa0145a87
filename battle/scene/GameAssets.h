#pragma once
// The authored assets of the game that live for the whole app run: the scene's data, the unit data
// assets, the level variable, the bot names and the templates the game scene instantiates during
// play, built as the scene's data describes them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene/SceneData.h"
#include "engine/core/Template.h"
#include "modules/game_configuration/ConfigItems.h"
#include "screens/BotSettingsCollection.h"
#include "units/projectiles/ProjectileTemplates.h"
#include "units/weapons/WeaponTemplates.h"
#include "vocabulary/FieldRect.h"
#include "vocabulary/TypeVariable.h"
#include "vocabulary/UnitAssets.h"

namespace game {

struct GameAssets {
    // Throws std::invalid_argument when the data makes templates the units refuse.
    explicit GameAssets(SceneData data);
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;

    // Declared first: the templates below are built from it.
    const SceneData data;

    IntVariable level{1};
    Soldier soldierBlue{ETeamSide::Down};
    Soldier soldierRed{ETeamSide::Up};
    Troop troopBlue{ETeamSide::Down};
    Troop troopRed{ETeamSide::Up};
    Castle castleBlue{ETeamSide::Down};
    Castle castleRed{ETeamSide::Up};
    Weapon ballista{EWeaponType::Ballista, "ballista"};
    Weapon catapult{EWeaponType::Catapult, "catapult"};
    Projectile bolt;
    Projectile stone;
    Ship ship;
    BotSettingsCollection bots;

    std::vector<engine::Template> obstacles;

    // The armies from the configuration's "armies" tab: the blue formations, and the red ones, whose
    // size grows with the level number. Throws std::invalid_argument for a formation name that is
    // no shape (the message names the field and the value) or for no formation at all.
    void ConfigureArmies(const MirelModules::GameConfiguration::Armies& armies);
    const std::vector<std::string>& FormationNames() const { return m_formationNames; }
    const std::vector<engine::Template>& FormationsBlue() const { return m_formationsBlue; }
    // Built once per size; they live as long as the assets.
    const std::vector<engine::Template>& FormationsRed(int levelNumber);
    int RedSoldiers(int levelNumber) const;

    // What each side's weapons launch.
    ProjectileTemplate boltBlue;
    ProjectileTemplate stoneBlue;
    ProjectileTemplate boltRed;
    ProjectileTemplate stoneRed;
    // The pre-placed weapons of each side.
    engine::Template ballistaBlue;
    engine::Template catapultBlue;
    // The blue weapons as placed by dragging them from their icon (for records with dragAndDrop).
    WeaponTemplate ballistaBlueDropped;
    WeaponTemplate catapultBlueDropped;
    engine::Template ballistaRed;
    engine::Template catapultRed;
    // Blue petard men, shown by their icon.
    engine::Template petardManBlue;

    // The grass the soldiers stand on, centred on the field's middle.
    FieldRect Field() const;

    static std::vector<const engine::Template*> Pointers(const std::vector<engine::Template>& templates);

private:
    ProjectileTemplate MakeShot(const ProjectileLook& look, const Projectile& projectile, ETeamSide side,
                                const char* name) const;
    WeaponTemplate MakeWeapon(const Weapon& weapon, ETeamSide side, const ProjectileTemplate& shot,
                              bool inScene) const;
    std::vector<engine::Template> MakeFormations(ETeamSide side, int soldiers) const;

    MirelModules::GameConfiguration::Armies m_armies;
    std::vector<std::string> m_formationNames;
    std::vector<engine::Template> m_formationsBlue;
    std::map<int, std::vector<engine::Template>> m_formationsRedBySize;
};

}  // namespace game
