/*
 * Plays the game headless to find and to photograph the moments used as visual references.
 * FindMoments runs seeds one after another with a hook that tests a table of conditions on
 * rendered frames, and notes the seed and game time at which each first holds. WriteManifest and
 * ReadManifest carry those as text lines, and RenderMoment replays one up to its time and returns
 * the shrunken frame. Search and replay build their options through OptionsFor; the replay relies
 * on a seed playing out the same way again.
 */
#include "tests/visual/VisualMoments.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app/CommandLine.h"
#include "app/SiegeApp.h"
#include "battle/GameWorld.h"
#include "battle/scene/GameScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/ui/ViewManager.h"
#include "input/DrawPath.h"
#include "screens/UIViewsController.h"
#include "units/CastleComponent.h"
#include "units/projectiles/FlightEnd.h"
#include "units/ships/ShipComponent.h"

namespace game::visual {

namespace {

namespace fs = std::filesystem;
using Popups = UIViewsController;

constexpr unsigned kMaxSeed = 60;
constexpr int kSearchLevels = 3;
// Turns a moment's game time into a number of frames in RenderMoment.
constexpr double kFrameStep = 1.0 / 60.0;

struct Search {
    const char* name;
    // Game time after the moment first holds at which the frame is taken: popups grow in, and the
    // autoplayer answers a popup after half a second.
    double after;
    // Asked at rendered frames until it first returns true, so it should only look at the scene,
    // not change it.
    std::function<bool(engine::Scene&)> holds;
};

// A shot has come down on a river (the field's water lanes are the battlefield's boxed children).
bool ShotDownInARiver(engine::Scene& scene) {
    const engine::SceneObject* field = scene.FindObject("Battlefield");
    if (field == nullptr) return false;
    for (const FlightEnd* end : scene.FindAll<FlightEnd>()) {
        // Shots still in the air are passed over, even while they cross a river.
        if (!end->HasLanded()) continue;
        const engine::Vec3 at = end->Owner().Position();
        for (const engine::SceneObject* lane : field->Children()) {
            const auto* river = lane->GetBehaviour<engine::BoxCollider2D>();
            // Only the height is compared: a lane at y 3 with a box 2 high takes shots strictly
            // between 2 and 4. Children without a box collider are not rivers here.
            if (river != nullptr && std::abs(at.y - lane->Position().y) < river->Size().y / 2.0f) return true;
        }
    }
    return false;
}

bool PopupShown(engine::Scene& scene, const char* name) {
    auto* manager = scene.FindFirst<engine::ViewManager>(true);
    return manager != nullptr && manager->IsPopupShown(name);
}

// Built once and kept for the life of the process. FindMoments pairs its results with this table
// by index, and the table's order becomes the manifest's order.
const std::vector<Search>& Searches() {
    static const std::vector<Search> searches = {
        {"start-view", 0.3,
         [](engine::Scene& scene) {
             auto* manager = scene.FindFirst<engine::ViewManager>(true);
             return manager != nullptr && manager->IsViewVisible(kStartViewName);
         }},
        {"searching", 0.8,
         [](engine::Scene& scene) {
             auto* manager = scene.FindFirst<engine::ViewManager>(true);
             return manager != nullptr && manager->IsViewVisible(kSearchingOpponentViewName);
         }},
        {"formation-choice", 0.6,
         [](engine::Scene& scene) { return PopupShown(scene, Popups::TroopFormationPopupName); }},
        {"drawing", 0.0,
         [](engine::Scene& scene) {
             // The popup alone is not enough: at least 9 blue points must exist, so that the frame
             // shows a line being drawn.
             const auto* path = scene.FindFirst<DrawPath>(true);
             return PopupShown(scene, Popups::DrawPathPopupName) && path != nullptr &&
                    path->PathPointsBlue().size() > 8;
         }},
        {"battle", 6.0,
         [](engine::Scene& scene) {
             // Holds as soon as the level has started; the 6 seconds added to it put the frame
             // well into the fight.
             const auto* world = scene.FindFirst<GameWorld>();
             return world != nullptr && world->LevelStatus() == GameWorld::ELevelStatus::LevelStarted;
         }},
        {"ship-blast", 0.3,
         [](engine::Scene& scene) {
             for (const ShipComponent* ship : scene.FindAll<ShipComponent>(true)) {
                 if (ship->WasTouched()) return true;
             }
             return false;
         }},
        {"splash", 0.1, ShotDownInARiver},
        {"castle-fall", 0.4,
         [](engine::Scene& scene) {
             for (const CastleComponent* castle : scene.FindAll<CastleComponent>(true)) {
                 if (castle->HasFallen()) return true;
             }
             return false;
         }},
        {"victory-popup", 0.4,
         [](engine::Scene& scene) { return PopupShown(scene, Popups::VictoryPopupName); }},
        {"defeat-popup", 0.4,
         [](engine::Scene& scene) { return PopupShown(scene, Popups::DefeatPopupName); }},
    };
    return searches;
}

fs::path ScratchDir(const std::string& name) {
    // The process id keeps two runs at the same time out of each other's folders.
    return fs::temp_directory_path() / ("siegepath-visual-" + name + "-" + std::to_string(::getpid()));
}

AppOptions OptionsFor(const Moment& moment, const std::string& scratch) {
    AppOptions options;
    options.headless = true;
    options.seed = moment.seed;
    options.dataDir = scratch;
    options.showConsent = moment.showConsent;
    // A consent moment leaves `autoplay` and `levels` at their defaults, so the levels in its
    // manifest line have no effect.
    if (!moment.showConsent) {
        options.autoplay = true;
        options.levels = moment.levels;
    }
    return options;
}

}  // namespace

std::string ReferenceDir() { return std::string(SIEGE_SOURCE_DIR) + "/tests/visual/references"; }

// Reads the lines WriteManifest writes. Fields are split at white space, so a name cannot contain
// a space.
std::vector<Moment> ReadManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("No visual manifest at " + path +
                                 " (run scripts/renew_visual_references.sh)");
    std::vector<Moment> moments;
    for (std::string line; std::getline(in, line);) {
        // Also skips the heading that WriteManifest puts first.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Moment moment;
        std::string consent;
        // The first four fields are required. A line such as "splash 7 4 12.63" reads as seed 7, 4
        // levels and 12.63 seconds.
        if (!(fields >> moment.name >> moment.seed >> moment.levels >> moment.at))
            throw std::runtime_error("A visual manifest line does not read: " + line);
        // Without a fifth field `showConsent` stays empty, which makes it an autoplayed moment.
        if (fields >> consent) moment.showConsent = consent;
        moments.push_back(moment);
    }
    return moments;
}

void WriteManifest(const std::string& path, const std::vector<Moment>& moments) {
    std::ofstream out(path);
    out << "# name seed levels at-seconds [consent popup]; written by scripts/renew_visual_references.sh\n";
    for (const Moment& moment : moments) {
        // The stream's default of six significant digits is enough for times in hundredths below
        // 10000 seconds: 123.45 reads back as 123.45.
        out << moment.name << ' ' << moment.seed << ' ' << moment.levels << ' ' << moment.at;
        if (moment.showConsent) out << ' ' << *moment.showConsent;
        out << '\n';
    }
    // A file that could not be opened is noticed here as well, since the writes before it then do
    // nothing.
    if (!out) throw std::runtime_error("Cannot write " + path);
}

// One run can supply several moments, and the lowest seed that shows a moment wins. The loop ends
// early once none is left to find.
std::vector<Moment> FindMoments() {
    const auto& searches = Searches();
    std::vector<std::optional<Moment>> found(searches.size());
    std::ostringstream quiet;
    for (unsigned seed = 1; seed <= kMaxSeed; ++seed) {
        bool all = true;
        for (const auto& moment : found) all &= moment.has_value();
        if (all) break;
        // Done before every app is built, here and in RenderMoment, so that search and replay
        // start alike.
        engine::AppLifecycle::ResetForTesting();
        const fs::path scratch = ScratchDir("search");
        // Data left by an earlier seed would otherwise be there for this one, and the replay,
        // which starts from an empty folder, could play differently.
        fs::remove_all(scratch);
        Moment probe;
        probe.seed = seed;
        probe.levels = kSearchLevels;
        SiegeApp app(OptionsFor(probe, scratch.string()));
        app.SetOutput(quiet);
        if (!app.Start()) throw std::runtime_error("The game does not start: " + app.Error());
        // The hook lasts as long as `watch`, so the variable has to live through Run. It is
        // declared after `app` and therefore goes before it.
        auto watch = app.Loop().AddScopedHook(engine::FrameLoop::Phase::Render, [&] {
            const double now = app.Loop().GetTime().GameTime();
            for (std::size_t i = 0; i < searches.size(); ++i) {
                // A moment already found is not asked about again, which keeps its first time. The
                // stored time is rounded to hundredths: found at 12.333 with 0.3 to wait, 12.633
                // becomes 12.63.
                if (found[i] || !searches[i].holds(app.GetScene())) continue;
                // Rendered with a level more than searched: a moment at the end of the last level
                // (its end popup) is then not cut off by the run's own end.
                found[i] = Moment{searches[i].name,
                                  seed,
                                  kSearchLevels + 1,
                                  std::round((now + searches[i].after) * 100.0) / 100.0,
                                  {}};
            }
        });
        app.Run();
        fs::remove_all(scratch);
    }
    std::vector<Moment> moments;
    for (std::size_t i = 0; i < searches.size(); ++i) {
        // A single moment without a seed fails the whole search, so no partial list is returned.
        if (!found[i])
            throw std::runtime_error(std::string("No seed up to ") + std::to_string(kMaxSeed) +
                                     " shows the moment " + searches[i].name);
        moments.push_back(*found[i]);
    }
    // The consent popups need no search: they are taken at a fixed half second.
    moments.push_back(Moment{"consent-legal", 1, 1, 0.5, "legal"});
    moments.push_back(Moment{"consent-ads", 1, 1, 0.5, "ads"});
    return moments;
}

Image RenderMoment(const Moment& moment) {
    engine::AppLifecycle::ResetForTesting();
    const fs::path scratch = ScratchDir(moment.name);
    fs::remove_all(scratch);
    // The screenshot goes straight into this folder, so it must exist before the run; the game's
    // data gets a subfolder of its own.
    fs::create_directories(scratch);
    AppOptions options = OptionsFor(moment, (scratch / "data").string());
    const std::string shot = (scratch / "frame.png").string();
    options.screenshotFile = shot;
    // The frame limit below follows from this time: 12.63 seconds at 60 frames a second is 757.8,
    // rounded up to 758, plus 3 makes 761 frames.
    options.screenshotAt = moment.at;
    // The run stops just after the frame is taken.
    options.frames = static_cast<long long>(std::ceil(moment.at / kFrameStep)) + 3;
    std::ostringstream quiet;
    {
        // The inner block ends the app before its screenshot is read and its folder removed.
        SiegeApp app(options);
        app.SetOutput(quiet);
        if (!app.Start()) throw std::runtime_error("The game does not start: " + app.Error());
        // Error output of the run goes into `quiet`. The old buffer is put back before `quiet` is
        // destroyed, as std::cerr would otherwise point at a dead buffer.
        auto* const errors = std::cerr.rdbuf(quiet.rdbuf());
        app.Run();
        std::cerr.rdbuf(errors);
    }
    auto frame = LoadPng(shot);
    // The image is already in memory, and removing the folder before the check leaves nothing
    // behind when no frame was taken.
    fs::remove_all(scratch);
    if (!frame) throw std::runtime_error("The moment " + moment.name + " was not rendered");
    // The same factor has to serve for references and checks, because Compare rejects unlike
    // sizes.
    return Downscale(*frame, 2);
}

}  // namespace game::visual
