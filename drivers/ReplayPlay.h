#pragma once
// --replay FILE: the recorded run played again frame by frame, from the seed, options and
// preferences it started with, with its input and its frame times; at the end its level lines and
// final state are compared with the recorded ones.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/ReplayFile.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
class FrameLoop;
class IPreferencesStore;
}  // namespace engine

namespace game {

class ReplayPlay {
public:
    // Reads the file; throws std::runtime_error (naming the file's fault) when it cannot be played.
    explicit ReplayPlay(std::string path);
    ReplayPlay(const ReplayPlay&) = delete;
    ReplayPlay& operator=(const ReplayPlay&) = delete;

    // The seed, options and preferences the recorded run started from.
    const engine::ReplayHeader& Header() const { return m_replay.header; }
    // The preferences the recorded run started from, in memory: the player's own data dir is never
    // touched by a replay.
    std::unique_ptr<engine::IPreferencesStore> OpenPreferences() const;
    // Why a run of `version` that loaded this configuration cannot play the replay; empty when it can.
    std::string Mismatch(const std::string& version, const std::string& variant,
                         const std::string& digest) const;
    // Whether the recorded run drew every frame (a replay draws alike).
    bool Drawn() const { return m_replay.header.drawn; }
    // The recorded input, due on its frames.
    engine::ScriptedInput& Input() { return m_input; }

    // The loop runs the recorded frames' times, and no frame beyond the last.
    void Attach(engine::FrameLoop& loop);
    // Once the run is over: compares its level lines and final state with the recorded ones and
    // prints the verdict (the differences on `errors`). Only a replay played to its last frame is
    // judged.
    void Judge(const std::vector<std::string>& lines, const std::string& finalState, double gameTime,
               std::ostream& out, std::ostream& errors);
    std::optional<int> ExitCode() const { return m_verdict; }

private:
    int Compare(const std::vector<std::string>& lines, const std::string& finalState, double gameTime,
                std::ostream& out, std::ostream& errors) const;

    std::string m_path;
    engine::Replay m_replay;
    engine::ScriptedInput m_input;
    std::size_t m_played = 0;
    std::optional<int> m_verdict;
};

}  // namespace game
