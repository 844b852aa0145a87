/*
 * Checks that the shipped scene files load into complete SceneData and that a faulty file is
 * reported precisely. The first test reads the files as they are and compares counts and a few
 * values. The second changes one field at a time: the file is parsed, edited and written back to
 * text, an override puts that text in the file's place, and the message of the resulting DataError
 * is compared word for word.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "battle/scene/SceneData.h"
#include "engine/platform/Resources.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Edited and FailureOf work as a pair: one makes the changed text, the other loads the scene with
// it and turns the outcome into a string that can be compared.
class SceneDataTest : public ::testing::Test {
protected:
    // Runs before each test, because both LoadSceneData and Edited read their files below this
    // root.
    void SetUp() override { engine::Resources::SetRoot(SIEGE_RESOURCE_DIR); }

    // The shipped file with one edit.
    static std::string Edited(const char* file, const std::function<void(Json&)>& edit) {
        // The loaded text is dereferenced unchecked, so the name must be that of an existing file.
        // The ordered JSON type keeps the fields in file order, and the dumped text differs from
        // the shipped data just by the edit.
        Json json = Json::parse(*engine::Resources::LoadText(file));
        edit(json);
        return json.dump();
    }

    static std::string FailureOf(const char* file, const std::function<void(Json&)>& edit) {
        // The edited text is built before the override takes effect, so it starts from the shipped
        // file. The override ends with this function on either return path, and the next case sees
        // the original again.
        const engine::Resources::ScopedOverride changed(file, Edited(file, edit));
        // Only DataError is turned into text. Another exception type would leave the function and
        // fail the test itself.
        try {
            LoadSceneData();
        } catch (const engine::DataError& error) {
            return error.what();
        }
        // Returned when the loader accepts the edit; it matches no expected message, so the
        // comparison fails and says why.
        return "no failure";
    }
};

TEST_F(SceneDataTest, TheShippedFilesDescribeTheWholeScene) {
    const SceneData data = LoadSceneData();
    // The counts mirror the shipped files, so adding a lane, marker, obstacle or icon there means
    // changing the number here.
    EXPECT_EQ(data.battlefield.shipLanes.size(), 2u);
    EXPECT_EQ(data.battlefield.obstacleMarkers.size(), 9u);
    EXPECT_EQ(data.prefabs.obstacles.size(), 3u);
    // An assertion rather than an expectation, because the next line reads index 2 and would run
    // past the end of a shorter list.
    ASSERT_EQ(data.interface.iconStrip.icons.size(), 4u);
    EXPECT_EQ(data.interface.iconStrip.icons[2].unit, EIconUnitType::Ship);
    EXPECT_EQ(data.prefabs.ship.blastBursts.size(), 5u);
    EXPECT_EQ(data.prefabs.soldiers.deathBurst.art, "Art/Effects/Spark") << "a burst named by another file";
    EXPECT_FALSE(data.interface.hints.tapShip.empty());
    // The stars are optional, and the next line looks inside them, so the test has to stop here if
    // they are absent.
    ASSERT_TRUE(data.interface.popups.victory.stars.has_value());
    EXPECT_EQ(data.interface.popups.victory.stars->star.art, "Art/UI/Star");
    EXPECT_FALSE(data.interface.popups.defeat.stars.has_value()) << "a defeat earns no stars to show";
    // Every drawing is listed once, so that the start loads each of them up front.
    const std::set<std::string> distinct(data.drawings.begin(), data.drawings.end());
    // A set keeps one copy of each name: if a drawing were listed twice, the set would be smaller
    // than the list.
    EXPECT_EQ(distinct.size(), data.drawings.size());
    for (const char* drawing :
         {"Art/Castles/CastleRedFallen", "Art/UI/Panel", "Art/Icons/Petards", "Art/Effects/Chip"})
        EXPECT_TRUE(distinct.contains(drawing)) << drawing;
}

// The whole message is compared, so rewording an error, renaming a burst or changing a listed
// field in the loader or the files also means changing the text here.
TEST_F(SceneDataTest, ABadFileIsNamedWithItsFieldAndWhatWasExpected) {
    struct Case {
        const char* file;
        std::function<void(Json&)> edit;
        const char* message;
    };
    // Each case breaks one rule, such as a wrong type, an unknown name, a missing field or an
    // unexpected one, and the path in the message leads to the exact spot, including the index, as
    // in "obstacles[1].size". A long found value is shortened: the catapult's frame list shows its
    // first 40 characters followed by "...".
    const Case cases[] = {
        {kPrefabsFile, [](Json& j) { j["castles"]["colliderSize"] = "big"; },
         R"(Scene/Prefabs.json: field "castles.colliderSize": expected an array of 2 numbers [x, y], found "big")"},
        {kPrefabsFile,
         [](Json& j) {
             // The shape is right this time, an array of two numbers, so the case gets past the
             // check that "big" fails and reaches the one for sizes above 0.
             j["castles"]["colliderSize"] = Json::array({2.6, 0});
         },
         R"(Scene/Prefabs.json: field "castles.colliderSize": expected [width, height] above 0 (world units), found [2.6,0])"},
        {kPrefabsFile, [](Json& j) { j["soldiers"]["deathBurst"] = "Confetti"; },
         "Scene/Prefabs.json: field \"soldiers.deathBurst\": expected the name of one of the bursts of "
         "Scene/Effects.json (BlastDebris, BlastFire, BlastRing, BlastSmoke, CastleRubble, CastleSmoke, "
         "HitSparks, LandingDust, SplashDrops, SplashRing, StepDust, TrailSparkle), found \"Confetti\""},
        {kPrefabsFile, [](Json& j) { j["soldiers"]["layer"]["red"] = "Green"; },
         "Scene/Prefabs.json: field \"soldiers.layer.red\": expected one of the game's layers (Blue, Red, "
         "BlueProjectile, RedProjectile, Ships, BlueCastle, RedCastle), found \"Green\""},
        {kPrefabsFile, [](Json& j) { j["projectiles"]["layer"]["blue"] = "RedProjectile"; },
         "Scene/Prefabs.json: field \"projectiles.layer.blue\": expected a layer that does not name the "
         "enemy's "
         "colour (Red), found \"RedProjectile\""},
        {kPrefabsFile, [](Json& j) { j["ship"]["layer"] = "Blue"; },
         R"(Scene/Prefabs.json: field "ship.layer": expected a layer that names neither side, found "Blue")"},
        {kPrefabsFile, [](Json& j) { j["ship"]["hullArt"] = "Art/Ships/Raft"; },
         "Scene/Prefabs.json: field \"ship.hullArt\": expected the name of a drawing under the resources "
         "(resources/<name>.svg), found \"Art/Ships/Raft\""},
        {kPrefabsFile, [](Json& j) { j["weapons"]["catapult"]["frames"].erase(0); },
         "Scene/Prefabs.json: field \"weapons.catapult.frames\": expected 4 drawings: idle, aimed weakly, "
         "aimed "
         "strongly, released, found [\"Art/Weapons/Catapult1\",\"Art/Weapons/Ca..."},
        {kPrefabsFile, [](Json& j) { j["projectiles"]["stone"]["splash"][1] = "Geyser"; },
         "Scene/Prefabs.json: field \"projectiles.stone.splash\": expected names of the bursts of "
         "Scene/Effects.json (BlastDebris, BlastFire, BlastRing, BlastSmoke, CastleRubble, CastleSmoke, "
         "HitSparks, LandingDust, SplashDrops, SplashRing, StepDust, TrailSparkle), found "
         "[\"SplashRing\",\"Geyser\"]"},
        {kPrefabsFile, [](Json& j) { j["obstacles"][1].erase("size"); },
         R"(Scene/Prefabs.json: field "obstacles[1].size": expected a value, found none (the field is missing))"},
        {kEffectsFile,
         [](Json& j) {
             // Both numbers are above 0, so it is their order that is wrong: the shortest life,
             // 0.5, exceeds the longest, 0.2.
             j["bursts"]["StepDust"]["life"] = Json::array({0.5, 0.2});
         },
         R"(Scene/Effects.json: field "bursts.StepDust.life": expected [shortest, longest] seconds, both above 0, found [0.5,0.2])"},
        {kEffectsFile, [](Json& j) { j["bursts"]["HitSparks"]["spinn"] = 3; },
         "Scene/Effects.json: field \"bursts.HitSparks.spinn\": expected no other field here than art, "
         "count, "
         "speed, angle, life, size, colourStart, colourEnd, drag, acceleration, radius, spin, additive, "
         "found 3"},
        {kBattlefieldFile,
         [](Json& j) {
             // This rule relates two fields. leftUpper stays as shipped, and the error is reported
             // under rightLower.
             j["pathBounds"]["rightLower"] = Json::array({-5, -6.6});
         },
         R"(Scene/Battlefield.json: field "pathBounds.rightLower": expected a corner right of and below leftUpper, found [-5,-6.6])"},
        {kBattlefieldFile, [](Json& j) { j["castles"].erase("red"); },
         R"(Scene/Battlefield.json: field "castles.red": expected a value, found none (the field is missing))"},
        {kInterfaceFile, [](Json& j) { j["iconStrip"]["icons"][3]["unit"] = "Dragon"; },
         "Scene/Interface.json: field \"iconStrip.icons[3].unit\": expected one of the units an icon stands "
         "for "
         "(Ballista, Catapult, Ship, PetardMan), found \"Dragon\""},
        {kInterfaceFile, [](Json& j) { j["startView"]["play"]["fontSize"] = 12; },
         "Scene/Interface.json: field \"startView.play.fontSize\": expected no other field here than anchor, "
         "offset, size, text, colour, found 12"},
        {kInterfaceFile,
         [](Json& j) {
             // Both numbers lie between 0 and 1, so the length is at fault: a colour needs three
             // values, with the fourth optional.
             j["popups"]["victory"]["colour"] = Json::array({0.1, 0.4});
         },
         "Scene/Interface.json: field \"popups.victory.colour\": expected a colour: an array of 3 or 4 "
         "numbers "
         "from 0 to 1 [r, g, b, a], found [0.1,0.4]"},
    };
    // An expectation, so one failing case does not hide the others. The compared text itself names
    // the file and field, which identifies the case without a trace.
    for (const Case& c : cases) EXPECT_EQ(FailureOf(c.file, c.edit), c.message);
}

}  // namespace
}  // namespace game
