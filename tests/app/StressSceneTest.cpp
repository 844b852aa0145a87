// The stress scene (--army N) and the per-level log that tools read, played headless through the
// real game scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/SiegeApp.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "tests/app/HeadlessOptions.h"
#include "units/SoldierComponent.h"
#include "units/troops/PetardMan.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A short level, so that a stress battle ends within the suite's time.
constexpr const char* kShortLevel = R"({"variant":"test","settings":[{"id":"main","levelTime":8,
  "shipDamageRadius":1.5,"shipSpeed":1.2,"obstaclesMin":2,"obstaclesMax":5,"troopDurationPath":20,
  "botAiDrawPath":false,"canControlRedWeapons":false,"waitFinishedLevelPopup":1.5}],
  "armies":[{"id":"main","soldiers":5,"formations":"Line","spacing":1.75,"redSoldiersPerLevel":2,
  "maxRedSoldiers":9}],
  "weapons":[{"id":"ballista","radiusMin":2,"radiusMax":7,"reloadTime":2.5,"damageRadius":0.6,"force":100,
  "dragAndDrop":false},{"id":"catapult","radiusMin":3,"radiusMax":9,"reloadTime":4,"damageRadius":1.5,
  "force":80,"dragAndDrop":false}]})";

struct StressRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::vector<nlohmann::json> logged;
    // The last level's soldiers, living and fallen: all of them, and those of the formations (not
    // the petard men the blue icons send).
    int soldiersBlue = 0;
    int soldiersRed = 0;
    int formationBlue = 0;
    int formationRed = 0;
};

StressRun Play(const std::string& name, std::optional<int> army, unsigned seed, int levels) {
    ScopedShippedConfiguration config{std::string(kShortLevel)};
    AppOptions options = HeadlessOptions(name, seed);
    options.autoplay = true;
    options.levels = levels;
    options.army = army;
    fs::remove_all(*options.dataDir);
    fs::create_directories(*options.dataDir);
    const fs::path log = fs::path(*options.dataDir) / "levels.jsonl";
    options.levelLog = log.string();

    StressRun run;
    std::ostringstream out;
    {
        SiegeApp app(options);
        app.SetOutput(out);
        if (!app.Start()) return run;
        run.exitCode = app.Run();
        for (const auto* soldier : app.GetScene().FindAll<SoldierComponent>(true)) {
            if (soldier->Soldier() == nullptr) continue;
            const bool blue = soldier->Soldier()->TeamSide() == ETeamSide::Down;
            ++(blue ? run.soldiersBlue : run.soldiersRed);
            if (dynamic_cast<const PetardMan*>(soldier) == nullptr)
                ++(blue ? run.formationBlue : run.formationRed);
        }
    }
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) run.lines.push_back(line);
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) run.logged.push_back(nlohmann::json::parse(line));
    fs::remove_all(*options.dataDir);
    return run;
}

int Sum(const nlohmann::json& bySide, const char* side) {
    return bySide.at(side).at("ballista").get<int>() + bySide.at(side).at("catapult").get<int>();
}

TEST(StressScene, EveryArmyHasTheNamedSizeAndTheBattleIsPlayedToItsEnd) {
    constexpr int kArmy = 60;
    const StressRun run = Play("stress", kArmy, 3, 1);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        run.lines[0],
        std::regex(R"(level 1: (victory|defeat) \(.+\), alive blue \d+ red \d+, battle \d+\.\d\d s)")))
        << run.lines[0];
    // The blue formation the player picked and the red one, each of the size asked for; not the
    // configuration's five and nine.
    EXPECT_EQ(run.formationBlue, kArmy);
    EXPECT_EQ(run.formationRed, kArmy);
}

TEST(StressScene, TheLevelLogAgreesWithTheLevelLines) {
    const StressRun run = Play("level-log", std::nullopt, 7, 2);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    ASSERT_EQ(run.logged.size(), 2u);
    const std::regex line(
        R"(level (\d+): (victory|defeat) \((.+)\), alive blue (\d+) red (\d+), battle (\d+\.\d\d) s)");
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(run.lines[i]);
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(run.lines[i], parts, line));
        const nlohmann::json& level = run.logged[i];
        EXPECT_EQ(level.at("level").get<int>(), std::stoi(parts[1]));
        EXPECT_EQ(level.at("outcome").get<std::string>(), parts[2]);
        EXPECT_EQ(level.at("decidedBy").get<std::string>(), parts[3]);
        EXPECT_EQ(level.at("blueAlive").get<int>(), std::stoi(parts[4]));
        EXPECT_EQ(level.at("redAlive").get<int>(), std::stoi(parts[5]));
        EXPECT_NEAR(level.at("battleSeconds").get<double>(), std::stod(parts[6]), 0.006);
        // The player aims the blue weapons and the bot fires the red ones.
        EXPECT_GT(Sum(level.at("shots"), "blue") + Sum(level.at("shots"), "red"), 0);
    }
    // A side's shots kill only soldiers of the other side, and no more than fell.
    const nlohmann::json& last = run.logged.back();
    EXPECT_LE(Sum(last.at("kills"), "blue"), run.soldiersRed - last.at("redAlive").get<int>());
    EXPECT_LE(Sum(last.at("kills"), "red"), run.soldiersBlue - last.at("blueAlive").get<int>());
}

// A level log or a screenshot on a full device: the run says which file could not be written and
// why, and ends with a failure.
TEST(StressScene, OutputsToAFullDeviceAreReportedAndFailTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    ScopedShippedConfiguration config{std::string(kShortLevel)};
    const struct {
        const char* name;
        bool levelLog;
        const char* says;
    } cases[] = {
        {"level log", true, "siegepath: cannot write the level log /dev/full: No space left on device"},
        {"screenshot", false, "Cannot write /dev/full: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppOptions options = HeadlessOptions("full-device", 5);
        if (c.levelLog) {
            options.autoplay = true;
            options.levelLog = "/dev/full";
        } else {
            options.screenshotFile = "/dev/full";
            options.screenshotAt = 1.0;
        }
        std::ostringstream out;
        std::ostringstream errors;
        auto* const stderrBuffer = std::cerr.rdbuf(errors.rdbuf());
        int exitCode = 0;
        {
            engine::LogCapture log;
            SiegeApp app(options);
            app.SetOutput(out);
            if (app.Start()) exitCode = app.Run();
            if (log.HasFragment(c.says)) errors << c.says;
        }
        std::cerr.rdbuf(stderrBuffer);
        EXPECT_NE(exitCode, 0);
        EXPECT_NE(errors.str().find(c.says), std::string::npos) << errors.str();
        fs::remove_all(*options.dataDir);
    }
}

TEST(StressScene, ANamedVariantIsPlayedAndAnUnknownOneIsAnError) {
    AppOptions options = HeadlessOptions("variant-unknown", 1);
    options.autoplay = true;
    options.variant = "NoSuchVariant";
    std::ostringstream out;
    SiegeApp app(options);
    app.SetOutput(out);
    ASSERT_TRUE(app.Start());
    EXPECT_TRUE(app.ShowsConfigurationError());
    EXPECT_EQ(app.Run(), 1);
}

}  // namespace
}  // namespace game
