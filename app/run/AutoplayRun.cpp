/*
 * Runs an autoplayer that either plays levels or only watches, and turns its outcome into an exit
 * code. The role settles level count and seed at construction; a level log can be attached
 * afterwards, and its write errors surface in ExitCode.
 */
#include "app/run/AutoplayRun.h"

#include <ostream>

#include "app/CommandLine.h"
#include "engine/core/Random.h"

namespace game {

namespace {

int LevelsFor(AutoplayRun::Role role, const AppOptions& options) {
    return role == AutoplayRun::Role::Player ? options.levels : 1;
}

// Without a given seed the player takes the shared generator's next value; a watcher gets 0 before
// that and draws nothing.
std::uint32_t SeedFor(AutoplayRun::Role role, const AppOptions& options) {
    if (role == AutoplayRun::Role::Watcher) return 0;
    return options.seed ? *options.seed : engine::Random::Shared().NextRaw();
}

}  // namespace

AutoplayRun::AutoplayRun(Role role, engine::ScriptedInput& input, const IntVariable& level, std::ostream& out,
                         const AppOptions& options)
    : m_player(input, level, out, LevelsFor(role, options), SeedFor(role, options)),
      m_role(role),
      m_levels(LevelsFor(role, options)) {
    if (role == Role::Watcher) m_player.WatchOnly();
}

bool AutoplayRun::OpenLevelLog(const std::string& path, std::ostream& errors) {
    // Append mode keeps the lines that earlier runs left in the file.
    m_levelLog.open(path, std::ios::app);
    if (!m_levelLog) {
        errors << "siegepath: cannot open the level log " << path << "\n";
        return false;
    }
    m_player.SetLevelLog(&m_levelLog);
    m_levelLogPath = path;
    return true;
}

// No value means this run has nothing to object to. The first problem found decides the message:
// stopping after 3 of 5 levels gives 1 before any log error is looked at.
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
