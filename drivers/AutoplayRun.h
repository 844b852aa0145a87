#pragma once
// --autoplay: the scripted player plays the asked levels through its own scripted input and ends
// the run after the last, writing a line per level (and a JSON line to --level-log). A recorded or
// replayed run keeps one that only watches, so both print the same level lines.
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "drivers/Autoplayer.h"
#include "engine/core/FrameLoop.h"

namespace engine {
class ScriptedInput;
}

namespace game {

class IntVariable;

class AutoplayRun {
public:
    // A player plays `levels` levels from `seed`; a watcher never acts and only reports each
    // level's line.
    enum class Role { Player, Watcher };

    AutoplayRun(Role role, engine::ScriptedInput& input, const IntVariable& level, std::ostream& out,
                int levels, std::uint32_t seed);
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    // Opens the level log (appended to); false, with the reason on `errors`, when it cannot be.
    bool OpenLevelLog(const std::string& path, std::ostream& errors);
    void Attach(engine::FrameLoop& loop) { m_hook = m_player.AttachTo(loop); }
    void Detach() { m_hook.Reset(); }

    const std::vector<std::string>& Lines() const { return m_player.Lines(); }
    // 1 when the player stopped short of its levels (said on `errors`), gave up on one, or a level
    // log line could not be written (said on `errors` with the reason).
    std::optional<int> ExitCode(std::ostream& errors) const;

private:
    Autoplayer m_player;
    Role m_role;
    int m_levels;
    std::ofstream m_levelLog;
    std::string m_levelLogPath;
    engine::FrameLoop::ScopedHook m_hook;
};

}  // namespace game
