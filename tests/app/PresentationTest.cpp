/*
 * Runs the whole application headless and checks that what is drawn agrees with the match and
 * leaves it unchanged. Autoplay plays one level for a seed and returns the printed lines, so runs
 * that differ only in effects, screenshots or drawing can be compared as text. The other tests
 * look inside the application: one matches the sprites' frame names against the scene's list of
 * drawings, the other compares the top bar with the living soldiers from a hook in the render
 * phase. Hooks have to be added after Start and before Run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "app/CommandLine.h"
#include "app/SiegeApp.h"
#include "battle/LevelReport.h"
#include "battle/scene/GameScene.h"
#include "battle/scene/SceneData.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Resources.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "tests/app/HeadlessOptions.h"
#include "units/SoldierComponent.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Splits at newlines, which are dropped. A final newline adds no empty last line, and empty text
// gives an empty list, so the size is the number of lines printed.
std::vector<std::string> OutcomeLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The autoplayer's lines for a seed; with a screenshot taken or not, with the effects or with their
// particle system and camera shake switched off every frame.
std::vector<std::string> Autoplay(unsigned seed, bool screenshot, bool effects,
                                  bool everyFrameDrawn = false) {
    // Numbers the runs so that each gets its own data directory, presentation-0, presentation-1
    // and so on. Progress saved by one run could otherwise change the next and spoil the
    // comparison.
    static int runs = 0;
    AppOptions options = HeadlessOptions("presentation-" + std::to_string(runs++), seed);
    options.autoplay = true;
    options.levels = 1;
    fs::remove_all(*options.dataDir);
    const fs::path shot = fs::path(*options.dataDir) / "frame.png";
    // A frame drawn for a screenshot, late in the first battle.
    if (screenshot) {
        // The directory was removed just above, so it is created again before a file is to be
        // written into it.
        fs::create_directories(*options.dataDir);
        options.screenshotFile = shot.string();
        options.screenshotAt = 12.0;
    }
    std::ostringstream out;
    SiegeApp app(options);
    app.SetOutput(out);
    EXPECT_TRUE(app.Start());
    // Stays empty when the effects are on. It is declared after the application, so the hook is
    // released before the loop it is attached to.
    engine::FrameLoop::ScopedHook effectsOff;
    if (!effects) {
        effectsOff = app.Loop().AddScopedHook(engine::FrameLoop::Phase::Input, [&app] {
            if (auto* system = app.GetScene().FindObject(kEffectsName)) system->SetActive(false);
            if (auto* camera = app.GetScene().FindObject("MainCamera")) {
                if (auto* shake = camera->GetBehaviour<engine::CameraShake>()) shake->SetEnabled(false);
            }
        });
    }
    // As a window draws: every frame, to a device of its own.
    const auto device = engine::RenderDevice::CreateOffscreen(540, 960);
    // Bound to the device above and used by the hook below, so the order of these declarations
    // keeps both alive for as long as the hook can call them.
    engine::RenderSystem watcher(*device);
    engine::FrameLoop::ScopedHook drawing;
    if (everyFrameDrawn) {
        drawing = app.Loop().AddScopedHook(engine::FrameLoop::Phase::Render,
                                           [&] { watcher.RenderFrame(app.GetScene()); });
    }
    EXPECT_EQ(app.Run(), 0);
    if (screenshot) {
        EXPECT_TRUE(fs::exists(shot));
    }
    return OutcomeLines(out.str());
}

// Neither the effects nor a screenshot of a moment may change the match that is played.
TEST(Presentation, NeitherEffectsNorAScreenshotChangeTheOutcome) {
    for (unsigned seed : {3u, 8u}) {
        const auto reference = Autoplay(seed, false, true);
        // One level gives one line. Without this check two empty outputs would count as equal.
        ASSERT_EQ(reference.size(), 1u);
        // The round without a screenshot and with effects repeats the reference's own settings, so
        // it also shows that a seed gives the same match twice.
        for (bool screenshot : {false, true}) {
            SCOPED_TRACE(std::to_string(seed) + (screenshot ? " with a screenshot" : " without"));
            EXPECT_EQ(Autoplay(seed, screenshot, true), reference);
            EXPECT_EQ(Autoplay(seed, screenshot, false), reference);
        }
    }
}

// A window draws every frame and a headless autoplayed run almost none: the interface the game
// and its touches meet must be laid out alike either way.
TEST(Presentation, ARunDrawnEveryFramePlaysTheSameMatchAsOneNeverDrawn) {
    for (unsigned seed : {3u, 8u}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(Autoplay(seed, false, true, true), Autoplay(seed, false, true));
    }
}

TEST(Presentation, EveryDrawingTheSceneNamesLoadsAndIsLoadedUpFront) {
    // The scene data and the drawings are read from this root, and no application has been started
    // yet in this test, so it is set here first.
    engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
    const auto all = LoadSceneData().drawings;
    const std::set<std::string> preloaded(all.begin(), all.end());
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        const auto drawing = engine::ArtLibrary::Get(name);
        const engine::RasterImage image = drawing->Rasterize(24, 24);
        bool painted = false;
        // Four bytes a pixel with alpha last, so the walk touches indices 3, 7, 11 up to 2303 for
        // the 24 by 24 image. One pixel that is not fully transparent is enough.
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) painted = painted || image.rgba[i] > 0;
        EXPECT_TRUE(painted) << "an empty drawing";
    }

    AppOptions options = HeadlessOptions("presentation-art", 5);
    options.frames = 1;
    fs::remove_all(*options.dataDir);
    SiegeApp app(options);
    ASSERT_TRUE(app.Start());
    app.Run();
    int sprites = 0;
    // Inactive objects are included, because a sprite hidden in the first frame may appear later
    // and needs its drawing just the same.
    for (const auto* sprite : app.GetScene().FindAll<engine::SpriteRenderer>(true)) {
        for (const std::string& frame : sprite->FrameNames()) {
            EXPECT_TRUE(preloaded.contains(frame)) << frame << " is drawn but not loaded at start-up";
            ++sprites;
        }
    }
    // Guards against a pass on an empty scene, where the loops above would have checked nothing.
    EXPECT_GT(sprites, 20) << "the battlefield, castles, weapons, ships and troops are drawn";
}

// Plays into the first battle and checks the top bar against the soldiers standing in the world.
TEST(Presentation, TheHudCountsFollowTheWorld) {
    AppOptions options = HeadlessOptions("presentation-hud", 3);
    options.autoplay = true;
    options.levels = 1;
    options.frames = 60 * 12;
    fs::remove_all(*options.dataDir);
    std::ostringstream out;
    SiegeApp app(options);
    app.SetOutput(out);
    ASSERT_TRUE(app.Start());
    // Soldier() is tested for null before its side is read. Each standing soldier adds one, as
    // true converts to 1.
    const auto standing = [&app](ETeamSide side) {
        int count = 0;
        for (const auto* soldier : app.GetScene().FindAll<SoldierComponent>())
            count += !soldier->WasDied() && soldier->Soldier() != nullptr &&
                     soldier->Soldier()->TeamSide() == side;
        return count;
    };
    // A missing label gives "(none)", which can never equal a number, so it turns into a reported
    // mismatch and not a crash.
    const auto shown = [&app](const char* name) {
        const auto* object = app.GetScene().FindObject(name);
        return object == nullptr ? std::string("(none)") : object->GetBehaviour<engine::Label>()->Text();
    };
    int checks = 0;
    std::set<int> blueCounts;
    bool shownBefore = false;
    engine::FrameLoop::ScopedHook check = app.Loop().AddScopedHook(engine::FrameLoop::Phase::Render, [&] {
        const bool visible = app.GetScene().FindObject("BlueAlive") != nullptr;
        // The bar is first written in the first frame it is shown.
        const bool written = visible && shownBefore;
        // Updated before the early return, so the first visible frame is skipped and the next is
        // checked. If the bar goes away, the skip applies again when it comes back.
        shownBefore = visible;
        if (!written) return;
        const int blue = standing(ETeamSide::Down);
        const int red = standing(ETeamSide::Up);
        if (shown("BlueAlive") != std::to_string(blue) || shown("RedAlive") != std::to_string(red)) {
            ADD_FAILURE() << "blue " << blue << " red " << red << " shown " << shown("BlueAlive") << " / "
                          << shown("RedAlive");
            // Releases the hook after the first mismatch, so that one wrong count is not reported
            // again in every later frame.
            check.Reset();
            return;
        }
        // Packs both counts into one number: 7 blue and 12 red give 1207. A change on either side
        // therefore adds a new entry to the set.
        blueCounts.insert(blue + 100 * red);
        ++checks;
    });
    app.Run();
    // The hook checks nothing while the bar is hidden, so this makes sure that enough frames were
    // really compared.
    EXPECT_GT(checks, 100);
    EXPECT_GT(blueCounts.size(), 1u) << "the counts changed during the battle";
}

}  // namespace
}  // namespace game
