#pragma once
// A scripted player for headless runs. Once a frame it looks at the game scene and, through the
// same scripted input a test would use, does what a player would do on the screen it sees: presses
// play, picks a formation, draws a path from castle to castle, and during the battle pulls the blue
// weapons at the enemy, drags weapons from their icon onto the field, taps ships with more red than
// blue soldiers around and picks unit icons, and leaves
// the end-of-level popup for the next level. It acts only on what the scene has (a level without weapons or
// ships is played without them).
//
// For each finished level it writes one line, naming what decided it (time up, a castle fell, an
// army beaten):
//   level 1: victory (red army beaten), alive blue 4 red 0, battle 23.40 s
//   level 3: defeat (time up), alive blue 2 red 3, battle 90.00 s
// and after the last level it asks the loop to quit. With a level log set, it also writes one JSON
// object a line per level for tools, with the shots and the kills of each side's weapons:
//   {"level":1,"outcome":"victory","decidedBy":"red army beaten","blueAlive":4,"redAlive":0,
//    "battleSeconds":23.4,"shots":{"blue":{"ballista":3,"catapult":1},"red":{...}},"kills":{...}}
//
// The scene's lasting objects (views, game world, timer, castles, path tool) are found once per
// level load; only what comes and goes during a battle (soldiers, weapons, ships, icons) is looked
// up, and only when the player acts.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/platform/Connection.h"

namespace engine {
class Scene;
class SceneObject;
class ScriptedInput;
}  // namespace engine

namespace engine {
class ViewManager;
}
namespace MirelModules::GameConfiguration {
class Config;
}

namespace game {

class CastleComponent;
class DragWeapon;
class DrawPath;
class GameWorld;
class IntVariable;
class LevelTimer;

class Autoplayer {
public:
    // A level that has not ended this long after its level time (counted from its load, so the
    // screens before the battle fit in) means the match is stuck.
    static constexpr double kGiveUpMarginSeconds = 300.0;

    // `levelNumber` is the shared level variable, read when each level loads.
    Autoplayer(engine::ScriptedInput& input, const IntVariable& levelNumber, std::ostream& out, int levels,
               std::uint32_t seed);

    // Looks at the scene at the end of every frame of `loop` while the returned hook lives.
    [[nodiscard]] engine::FrameLoop::ScopedHook AttachTo(engine::FrameLoop& loop);

    // Called by the hook; public for tests that drive the player by hand.
    void Step(engine::FrameLoop& loop);

    // From now on it only watches and reports each level's line: it never acts, never gives up on a
    // level and never ends the run (a window run that is recorded, a replay).
    void WatchOnly() { m_watchOnly = true; }

    bool Done() const { return m_done; }
    // The player gave up on a stuck level (the reason was written to the error stream).
    bool Failed() const { return m_failed; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    // Where the per-level JSON lines go (none unless set).
    void SetLevelLog(std::ostream* log) { m_levelLog = log; }
    // Why the level log could not be written (a full disk); empty while every line reached it.
    const std::string& LevelLogError() const { return m_levelLogError; }

private:
    enum class Screen { None, Start, Formation, Path, CountDown, Battle, Victory, Defeat, Exit };

    // Per side (blue, red) and weapon (ballista, catapult).
    using WeaponCounts = int[2][2];

    struct Level {
        int loadCount = -1;
        int number = 0;
        double loadedAt = 0.0;
        double giveUpAfter = kGiveUpMarginSeconds;
        std::optional<double> startedAt;
        std::optional<double> finishedAt;
        int blueAlive = 0;
        int redAlive = 0;
        std::string decidedBy;
        int weaponsPlaced = 0;
        bool reported = false;
        WeaponCounts shots{};
        // By the side whose weapon fired the killing shot.
        WeaponCounts kills{};
    };

    // Found once per level load.
    struct SceneParts {
        engine::Ref<engine::ViewManager> views;
        engine::Ref<GameWorld> world;
        engine::Ref<LevelTimer> timer;
        engine::Ref<MirelModules::GameConfiguration::Config> config;
        engine::Ref<DrawPath> path;
        engine::Ref<CastleComponent> castleBlue;
        engine::Ref<CastleComponent> castleRed;
        engine::Connection shots;
        engine::Connection deaths;
        engine::Connection finished;
    };

    // A new load of the game scene: a new level, its lasting objects found again.
    void BeginLevel(engine::Scene& scene);
    void FindSceneParts(engine::Scene& scene);
    // When the battle began and, once it is over, what it ended with.
    void NoteLevelProgress(engine::Scene& scene);
    // Whether the screen has settled, no gesture is under way and the pause since the last action
    // on it is over.
    bool ReadyToAct(Screen screen) const;
    void WriteLevelLog(Screen outcome, double seconds);

    Screen Classify() const;
    void Act(engine::Scene& scene, Screen screen);
    void Finish(engine::FrameLoop& loop, const std::string& error = {});

    void TapObject(engine::SceneObject* object);
    void Tap(engine::Vec2 screen);
    void DrawPathStroke();
    // One battle action: a weapon shot or a ship tap, whichever is there (chosen at random).
    void BattleAction(engine::Scene& scene);
    bool AimWeapon(engine::Scene& scene);
    bool TapShip(engine::Scene& scene);
    // Scrolls the unit icon strip to an icon of another kind and lets go there, which selects it.
    bool SelectUnitIcon(engine::Scene& scene);
    // Pulls a weapon placed by dragging from its icon onto the blue half of the field (a few a level).
    bool PlaceDraggedWeapon(engine::Scene& scene);
    // Where on the screen to drag a weapon from `from` so that the field takes it, as a player picks
    // open ground on the own half; none when no spot tried was one.
    std::optional<engine::Vec2> OpenGround(engine::Scene& scene, const DragWeapon& drag, engine::Vec2 from);
    void Report(Screen outcome);

    engine::ScriptedInput& m_input;
    const IntVariable& m_levelNumber;
    std::ostream& m_out;
    int m_levels;
    engine::RandomGenerator m_random;

    std::ostream* m_levelLog = nullptr;
    std::string m_levelLogError;
    Level m_level;
    SceneParts m_parts;
    Screen m_screen = Screen::None;
    double m_now = 0.0;
    double m_screenSince = 0.0;
    std::optional<double> m_lastActionAt;
    // The scripted input is busy with a gesture until this frame.
    int m_busyUntilFrame = 0;
    std::vector<std::string> m_lines;
    bool m_done = false;
    bool m_failed = false;
    bool m_watchOnly = false;
};

}  // namespace game
