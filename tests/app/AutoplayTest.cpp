#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "app/CommandLine.h"
#include "app/SiegeApp.h"
#include "engine/core/Scene.h"
#include "engine/platform/Resources.h"
#include "input/DrawPath.h"
#include "tests/app/HeadlessOptions.h"
#include "units/icons/DragWeapon.h"
#include "units/icons/WeaponDropRule.h"
#include "units/ships/ShipComponent.h"
#include "units/troops/TroopComponent.h"
#include "units/weapons/WeaponComponent.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct AutoplayRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::size_t drawnPathPoints = 0;
    // What the finished level's scene holds.
    int weaponsBlue = 0;
    int weaponsRed = 0;
    int ships = 0;
    int formationsThatWalked = 0;
};

// One autoplayed run on a fresh data dir, so that no stored state of an earlier run takes part.
AutoplayRun Autoplay(unsigned seed, int levels) {
    static int runs = 0;
    ScopedShippedConfiguration config{std::string(kShortLevel)};
    AppOptions options = HeadlessOptions("autoplay-" + std::to_string(runs++), seed);
    options.autoplay = true;
    options.levels = levels;
    fs::remove_all(*options.dataDir);

    AutoplayRun run;
    std::ostringstream out;
    SiegeApp app(options);
    app.SetOutput(out);
    if (!app.Start()) return run;
    run.exitCode = app.Run();
    const engine::Scene& scene = app.GetScene();
    if (auto* path = scene.FindFirst<DrawPath>(true)) run.drawnPathPoints = path->PathPointsBlue().size();
    for (const auto* weapon : scene.FindAll<WeaponComponent>(true)) {
        ++(weapon->TeamSide() == ETeamSide::Down ? run.weaponsBlue : run.weaponsRed);
    }
    run.ships = static_cast<int>(scene.FindAll<ShipComponent>(true).size());
    for (const auto* troop : scene.FindAll<TroopComponent>())
        run.formationsThatWalked += !troop->PathPoints().empty();
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) run.lines.push_back(line);
    return run;
}

int LevelOf(const std::string& line) { return std::stoi(line.substr(line.find(' ') + 1)); }

TEST(Autoplay, PlaysALevelThroughThePlayersInputAndReportsIt) {
    const AutoplayRun run = Autoplay(11, 1);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    const std::regex line(
        R"(level 1: (victory|defeat) \((time up|red castle fell|blue castle fell|red army beaten|blue army beaten)\), )"
        R"(alive blue (\d+) red (\d+), battle (\d+\.\d\d) s)");
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(run.lines[0], parts, line)) << run.lines[0];
    // What decided the level agrees with the numbers: the short level ends by time unless a side fell.
    if (parts[2] == "time up") {
        // Time is up once no whole second is left: five seconds into the six-second level.
        EXPECT_NEAR(std::stod(parts[5]), 5.0, 0.1);
    } else if (parts[2] == "red army beaten") {
        EXPECT_EQ(parts[4], "0");
    } else if (parts[2] == "blue army beaten") {
        EXPECT_EQ(parts[3], "0");
    }
    // A stroke of the path tool, not the two-point default path of the draw-path popup's time-out.
    EXPECT_GT(run.drawnPathPoints, 2u);
    // The battlefield it played on: both sides' ballista and catapult, the ships, two formations.
    EXPECT_EQ(run.weaponsBlue, 2);
    EXPECT_EQ(run.weaponsRed, 2);
    EXPECT_EQ(run.ships, 2);
    EXPECT_EQ(run.formationsThatWalked, 2);
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    const AutoplayRun first = Autoplay(5, 2);
    const AutoplayRun second = Autoplay(5, 2);
    ASSERT_EQ(first.lines.size(), 2u) << "two levels in a row";
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.lines, second.lines);
    // The level number carries over: it rises by one after a victory only.
    const bool firstWon = first.lines[0].find("victory") != std::string::npos;
    EXPECT_EQ(LevelOf(first.lines[1]), LevelOf(first.lines[0]) + (firstWon ? 1 : 0));
}

// The player drags catapults from the strip as a person would, so each one it leaves standing is on
// ground the drop rule gives a player: never on a castle, never where one stone fells the red one.
TEST(Autoplay, EveryWeaponItDropsStandsWhereAPlayerCouldPutOne) {
    int placed = 0;
    for (const unsigned seed : {2u, 7u, 12u}) {
        SCOPED_TRACE(seed);
        AppOptions options = HeadlessOptions("autoplay-drops-" + std::to_string(seed), seed);
        options.autoplay = true;
        options.levels = 2;
        fs::remove_all(*options.dataDir);
        std::ostringstream out;
        SiegeApp app(options);
        app.SetOutput(out);
        ASSERT_TRUE(app.Start()) << app.Error();
        ASSERT_EQ(app.Run(), 0) << out.str();
        engine::Scene& scene = app.GetScene();
        const auto drags = scene.FindAll<DragWeapon>();
        ASSERT_FALSE(drags.empty()) << "the shipped catapult is placed by dragging";
        const WeaponDropArea& area = drags.front()->DropArea();
        for (WeaponComponent* weapon : scene.FindAll<WeaponComponent>()) {
            if (weapon->TeamSide() != ETeamSide::Down ||
                weapon->Weapon()->WeaponType() != EWeaponType::Catapult)
                continue;
            ++placed;
            // Judged as the field stood when it came down: without itself on it.
            const engine::Vec2 at = weapon->Owner().Position().XY();
            weapon->Owner().SetActive(false);
            EXPECT_TRUE(CanDropWeaponAt(scene, area, ETeamSide::Down, at)) << at.x << ", " << at.y;
            weapon->Owner().SetActive(true);
        }
    }
    EXPECT_GT(placed, 0) << "it dropped some";
}

TEST(Autoplay, AnUnusableConfigurationEndsTheRunAtOnceWithAnError) {
    ScopedShippedConfiguration config{std::string("{")};
    AppOptions options = HeadlessOptions("autoplay-broken");
    options.autoplay = true;
    std::ostringstream out;
    SiegeApp app(options);
    app.SetOutput(out);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Run(), 1);
    EXPECT_EQ(out.str(), "");
}

TEST(Autoplay, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool rejected;
        bool autoplay;
        int levels;
    };
    const Case cases[] = {
        {{"--headless", "--autoplay"}, false, true, 1},
        {{"--headless", "--autoplay", "--levels", "3", "--seed", "9"}, false, true, 3},
        {{"--autoplay"}, true, false, 1},                   // a scripted player needs the headless run
        {{"--headless", "--levels", "2"}, true, false, 1},  // levels only mean something to the player
        {{"--headless", "--autoplay", "--levels", "0"}, true, true, 1},
        {{"--headless", "--autoplay", "--army", "40"}, false, true, 1},
        {{"--headless", "--autoplay", "--army", "0"}, true, true, 1},
        {{"--headless", "--army", "40"}, true, false, 1},  // a stress scene is an autoplayed one
        {{"--headless", "--level-log", "x.jsonl"}, true, false, 1},
        {{"--headless", "--frames", "1", "--variant", "B"}, false, false, 1},
        {{"--headless", "--frames", "1", "--variant", "../B"}, true, false, 1},  // part of a resource path
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        if (c.rejected) {
            ASSERT_TRUE(parsed.exitCode);
            EXPECT_NE(*parsed.exitCode, 0);
            EXPECT_NE(parsed.message.find("--help"), std::string::npos) << parsed.message;
            continue;
        }
        ASSERT_FALSE(parsed.exitCode) << parsed.message;
        EXPECT_EQ(parsed.options.autoplay, c.autoplay);
        EXPECT_EQ(parsed.options.levels, c.levels);
    }
}

}  // namespace
}  // namespace game
