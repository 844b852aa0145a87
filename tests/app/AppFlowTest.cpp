/*
 * Runs the application headless, from start-up towards the match, and checks what it shows, logs
 * and prints. Tests fill AppOptions, build a SiegeApp from them and call Start before reading the
 * scene; then they step frames through Loop().RunFrames, hand control to Run, or do both. Consent
 * and lifecycle state is reached through static calls and can outlive one app, so the consent
 * tests reset it and empty a data dir of their own first. Frame counts stand for game time at 60
 * frames a second.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/SiegeApp.h"
#include "battle/TimerText.h"
#include "battle/scene/GameScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Label.h"
#include "engine/ui/ViewManager.h"
#include "modules/game_configuration/Config.h"
#include "modules/user_consent/UserConsentModule.h"
#include "screens/BotSettingsCollection.h"
#include "screens/UIViewsController.h"
#include "tests/app/HeadlessOptions.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Tests share this name and seed; those that must not meet stored state append a suffix to the
// data dir and delete it.
AppOptions Headless() { return HeadlessOptions("app-test", 42); }

// The result follows the fixed order of the names below, not the order of showing, so it can be
// compared with a literal list. Views outside these four go unnoticed.
std::vector<std::string> VisibleViews(engine::Scene& scene) {
    auto* manager = scene.FindFirst<engine::ViewManager>(true);
    std::vector<std::string> visible;
    for (const char* name : {kLoadingViewName, kStartViewName, kSearchingOpponentViewName, kGameViewName}) {
        if (manager->IsViewVisible(name)) visible.push_back(name);
    }
    return visible;
}

using Views = std::vector<std::string>;

TEST(SiegeApp, PlaysFromStartUpToTheGameViewWithScriptedInput) {
    // The play button sits at the middle of the start view, 62% down the portrait screen.
    engine::ScriptedInput input;
    // The tap is due at 100, between the 98 frames run when the start view is checked and the 108
    // after the next step. Changing either count must keep 100 between them.
    input.Tap(100, {kScreenWidth * 0.5f, kScreenHeight * 0.62f});
    // The app gets a pointer to the input, which is declared first so that it is destroyed last.
    SiegeApp app(Headless());
    ASSERT_TRUE(app.Start(&input)) << app.Error();
    auto& scene = app.GetScene();
    auto& loop = app.Loop();
    ASSERT_FALSE(app.ShowsConfigurationError());

    loop.RunFrames(80);  // 1.33 s: still in the start-up wait
    EXPECT_EQ(VisibleViews(scene), Views{});
    loop.RunFrames(18);  // 1.63 s
    EXPECT_EQ(VisibleViews(scene), Views{kStartViewName});

    loop.RunFrames(10);  // the tap lands
    EXPECT_EQ(VisibleViews(scene), Views{kSearchingOpponentViewName});
    const std::string opponent =
        scene.FindObject("OpponentName", true)->GetBehaviour<engine::Label>()->Text();
    // The opponent is picked at run time, so the check asks for membership in the collection
    // instead of one fixed name.
    const auto names = scene.Container().Resolve<BotSettingsCollection>().GetNames();
    EXPECT_NE(std::find(names.begin(), names.end(), opponent), names.end()) << opponent;

    // 160 frames are 2.67 s, just beyond the search time.
    loop.RunFrames(160);  // the 2.5 s search is over
    EXPECT_EQ(VisibleViews(scene), Views{kGameViewName});
    EXPECT_TRUE(
        scene.FindFirst<engine::ViewManager>()->IsPopupShown(UIViewsController::TroopFormationPopupName));
    // The setting is cut to whole seconds and split for the label: 45 gives 0 and 45, 90 gives 1
    // and 30.
    const int levelTime = static_cast<int>(
        scene.Container().Resolve<MirelModules::GameConfiguration::Config>().Settings().levelTime);
    EXPECT_EQ(scene.FindObject("TimerLabel", true)->GetBehaviour<engine::Label>()->Text(),
              FormatMinutesSeconds(levelTime / 60, levelTime % 60))
        << "the full level time of the shipped configuration";
}

TEST(SiegeApp, AnnouncesTheQuitOnceAtTheEndOfAHeadlessRun) {
    int quits = 0;
    // The callback refers to the local counter, so the counter has to be declared before the
    // subscription and outlive it.
    auto watch = engine::AppLifecycle::Quitting().Add([&] { ++quits; });
    AppOptions options = Headless();
    options.frames = 30;
    SiegeApp app(options);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(quits, 1);
}

TEST(SiegeApp, WritesTheScreenshotAtTheGameTimeAndStops) {
    AppOptions options = Headless();
    const fs::path png = fs::path(*options.dataDir) / "shot.png";
    // The data dir name is the same on each run, so a picture left by an earlier one would satisfy
    // the existence check below.
    fs::remove(png);
    options.screenshotFile = png.string();
    options.screenshotAt = 2.0;
    SiegeApp app(options);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(fs::exists(png));
    // The tolerance is three frames of 1/60 s.
    EXPECT_NEAR(engine::Time::Current().GameTime(), 2.0, 0.05);
}

// --show-consent puts the popup up for the first frame, and the line printed with a screenshot says
// what the picture holds: the popup, or why there is none.
TEST(SiegeApp, ShowsTheAskedConsentPopupFromTheFirstFrameAndSaysWhatTheScreenshotShows) {
    // A null shownLine means that the log is not checked for that case.
    struct Case {
        const char* which;
        bool legalAccepted;
        const char* shownLine;
        const char* screenshotSays;
    };
    const Case cases[] = {
        {"legal", false, "Legal Terms shown", "shows the Legal Terms popup"},
        {"ads", false, "Personalized Ads shown", "shows the Personalized Ads popup"},
        {"legal", true, nullptr, "shows no consent popup: the legal terms are accepted already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.which) + (c.legalAccepted ? " (accepted before)" : ""));
        // Two cases use the same "-consent-legal" dir and one of them accepts the terms, so both
        // the static state and the files have to be cleared for each pass.
        MirelModules::UserConsent::UserConsentModule::Reset();
        engine::AppLifecycle::ResetForTesting();
        AppOptions options = Headless();
        *options.dataDir += std::string("-consent-") + c.which;
        fs::remove_all(*options.dataDir);
        options.showConsent = c.which;
        options.screenshotFile = (fs::path(*options.dataDir) / "consent.png").string();
        options.screenshotAt = 0.5;  // long before the start view is up
        // Log capture and output stream are declared ahead of the app: the capture covers its
        // start, and the stream is still there as long as the app can write to it.
        engine::LogCapture log;
        std::ostringstream output;
        SiegeApp app(options);
        app.SetOutput(output);
        ASSERT_TRUE(app.Start()) << app.Error();
        // Acceptance has to be set before Run, because that is where the popup is put up or left
        // out.
        if (c.legalAccepted) MirelModules::UserConsent::UserConsentModule::LegalTerms().SetConsent(true);
        app.Loop().RunFrames(1);  // nothing shown yet: Run shows it
        EXPECT_EQ(app.GetScene().FindObject("User Consent Canvas", true), nullptr);

        EXPECT_EQ(app.Run(), 0);
        if (c.shownLine) {
            EXPECT_TRUE(log.HasFragment(c.shownLine));
        }
        // The file name directly before the sentence ties the statement to this picture.
        EXPECT_NE(output.str().find(std::string("consent.png ") + c.screenshotSays), std::string::npos)
            << output.str();
        EXPECT_TRUE(fs::exists(*options.screenshotFile));
        EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0u) << "quitting with the popup open is no fault";
        fs::remove_all(*options.dataDir);
    }
}

TEST(SiegeApp, TheConsentPopupIsInTheSceneForTheFirstFrameOfTheRun) {
    MirelModules::UserConsent::UserConsentModule::Reset();
    engine::AppLifecycle::ResetForTesting();
    AppOptions options = Headless();
    *options.dataDir += "-consent-first-frame";
    fs::remove_all(*options.dataDir);
    options.showConsent = "legal";
    // With a single frame to run, a popup put up one frame late would be missed by the final
    // lookup.
    options.frames = 1;
    SiegeApp app(options);
    ASSERT_TRUE(app.Start()) << app.Error();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_NE(app.GetScene().FindObject("User Consent Canvas", true), nullptr);
    fs::remove_all(*options.dataDir);
}

TEST(SiegeApp, AnUnusableConfigurationShowsTheErrorScreenInsteadOfTheMatch) {
    // An empty optional stands for a missing file, which is a different case from a file with
    // empty text.
    struct Case {
        std::optional<std::string> text;
        const char* logged;
    };
    const Case cases[] = {
        {std::nullopt, "file on a Resource folder. Variant = "},
        {"", "Update config exception "},
        {"{", "Update config exception "},
        {R"({"variant":"x","settings":[],"weapons":[]})", "has no settings"},
        {R"({"variant":"x","settings":[{"levelTime":90}],"armies":[{"formations":"Line,Circle"}]})",
         "names no formation shape 'Circle'"},
        {R"({"variant":"x","settings":[{"levelTime":90}],"armies":[{"soldiers":0}]})",
         "'soldiers' (0) leaves an army without soldiers"},
        {R"({"variant":"x","settings":[{"levelTime":90}],"armies":[{"soldiers":5000}]})",
         "'soldiers' (5000)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(missing)"));
        // Whichever variant this data dir chose, its configuration is the damaged one.
        ScopedShippedConfiguration config(c.text);
        engine::LogCapture log;
        AppOptions options = Headless();
        // 120 frames are 2 s, longer than the start view needs to appear in a good run (under 1.63
        // s), so its absence below means something.
        options.frames = 120;
        SiegeApp app(options);
        ASSERT_TRUE(app.Start());
        // The error screen is a normal end for this run and gives 0; an autoplayed run with a
        // broken configuration gives 1.
        EXPECT_EQ(app.Run(), 0);
        EXPECT_TRUE(app.ShowsConfigurationError());
        EXPECT_TRUE(log.HasFragment(c.logged));
        EXPECT_NE(app.GetScene().FindObject(kConfigErrorViewName), nullptr);
        EXPECT_EQ(app.GetScene().FindObject(kStartViewName, true), nullptr);
    }
}

}  // namespace
}  // namespace game
