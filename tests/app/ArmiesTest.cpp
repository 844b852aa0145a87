/*
 * Checks how GameAssets turns an Armies configuration into the size of the red army and the
 * formation templates of both sides. Each test loads the shipped scene data, and ConfigureArmies
 * may be called again on the same assets to replace the earlier values.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/scene/GameAssets.h"
#include "engine/platform/Resources.h"

namespace game {
namespace {

using MirelModules::GameConfiguration::Armies;

// The resource root has to be set before the scene data is loaded from it.
SceneData ShippedSceneData() {
    engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
    return LoadSceneData();
}

TEST(Armies, TheBotsArmyGrowsWithTheLevelUpToItsCap) {
    GameAssets assets(ShippedSceneData());
    Armies armies;
    armies.soldiers = 5;
    armies.redSoldiersPerLevel = 0.75f;
    armies.maxRedSoldiers = 10;
    armies.firstLevelRedFewer = 2;
    armies.formations = "Wedge, Line";
    assets.ConfigureArmies(armies);
    struct Case {
        int level;
        int red;
    };
    // Level 1 is the lesson: two fewer; from level 2 the army grows from the player's size.
    for (const Case c :
         {Case{0, 3}, Case{1, 3}, Case{2, 5}, Case{3, 6}, Case{5, 8}, Case{8, 10}, Case{50, 10}})
        EXPECT_EQ(assets.RedSoldiers(c.level), c.red) << "level " << c.level;
    // 5 - 9 would be -4, so the result is held at 1.
    armies.firstLevelRedFewer = 9;
    assets.ConfigureArmies(armies);
    EXPECT_EQ(assets.RedSoldiers(1), 1) << "never an army of none";
    // The blank after the comma is dropped and the listed order kept; the template indexes below
    // follow that order.
    EXPECT_EQ(assets.FormationNames(), (std::vector<std::string>{"Wedge", "Line"}));
    EXPECT_EQ(assets.FormationsBlue().size(), 2u);
    EXPECT_EQ(assets.FormationsBlue()[0].Name(), "BlueWedge");
    // Comparing addresses shows that a repeated call returns the same set instead of building
    // another.
    EXPECT_EQ(&assets.FormationsRed(3), &assets.FormationsRed(3)) << "one set of templates per size";
    EXPECT_EQ(assets.FormationsRed(3)[1].Name(), "RedLine");
}

TEST(Armies, WithoutATabTheMatchIsThreeFormationsOfFive) {
    GameAssets assets(ShippedSceneData());
    EXPECT_EQ(assets.FormationNames(), (std::vector<std::string>{"Line", "Wedge", "Block"}));
    for (int level : {1, 7}) EXPECT_EQ(assets.RedSoldiers(level), 5);
}

TEST(Armies, NamesThatAreNoShapeAreRefusedAndTheArmiesStayAsTheyWere) {
    GameAssets assets(ShippedSceneData());
    // One unknown name spoils the whole list, and a list with no names is refused too.
    for (const char* formations : {"Line,Square", "", " , "}) {
        Armies armies;
        armies.formations = formations;
        EXPECT_THROW(assets.ConfigureArmies(armies), std::invalid_argument) << formations;
    }
    EXPECT_EQ(assets.FormationNames().size(), 3u);
}

}  // namespace
}  // namespace game
