/*
 * Wraps one Autoplayer for a run: the role decides whether it acts or only reports, OpenLevelLog
 * gives it a file to write to, and ExitCode turns what it recorded into a process result once the
 * loop has ended.
 */
#include "drivers/AutoplayRun.h"

#include <ostream>

namespace game {

AutoplayRun::AutoplayRun(Role role, engine::ScriptedInput& input, const IntVariable& level, std::ostream& out,
                         int levels, std::uint32_t seed)
    : m_player(input, level, out, levels, seed), m_role(role), m_levels(levels) {
    if (role == Role::Watcher) m_player.WatchOnly();
}

bool AutoplayRun::OpenLevelLog(const std::string& path, std::ostream& errors) {
    // Opened before the player hears of it, so a failed open leaves the player with no log instead
    // of a dead stream.
    m_levelLog.open(path, std::ios::app);
    if (!m_levelLog) {
        errors << "siegepath: cannot open the level log " << path << "\n";
        return false;
    }
    m_player.SetLevelLog(&m_levelLog);
    m_levelLogPath = path;
    return true;
}

// An empty result means this class has no objection to the run. A give-up returns 1 silently,
// because Autoplayer::Finish has already printed the reason.
std::optional<int> AutoplayRun::ExitCode(std::ostream& errors) const {
    if (m_role == Role::Watcher) return std::nullopt;
    if (!m_player.Done()) {
        errors << "siegepath: the run ended after " << m_player.Lines().size() << " of " << m_levels
               << " autoplayed levels\n";
        return 1;
    }
    if (m_player.Failed()) return 1;
    if (!m_player.LevelLogError().empty()) {
        errors << "siegepath: cannot write the level log " << m_levelLogPath << ": "
               << m_player.LevelLogError() << "\n";
        return 1;
    }
    return std::nullopt;
}

}  // namespace game
