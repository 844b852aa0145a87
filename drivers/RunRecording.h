#pragma once
// --record FILE: the run is written to a replay as it goes: its seed, the options that shape the
// game and the preferences it started from, then every frame's time step and input, the level lines
// printed after each frame, and at a clean end the final state.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/input/ReplayRecorder.h"

namespace engine {
class IInputBackend;
}

namespace game {

class RunRecording {
public:
    // The header waits for the configuration's variant and digest (Open).
    RunRecording(std::string path, engine::ReplayHeader header);
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    // Completes the header, creates the file and writes it; throws std::runtime_error naming the
    // file and why.
    void Open(const std::string& variant, const std::string& digest, bool drawn,
              engine::IInputBackend& backend);
    // Records every frame of `loop` from now on, and after each the new lines of `lines` as notes.
    void Attach(engine::FrameLoop& loop, const std::vector<std::string>* lines);
    // Writes the final state and lets go of the input backend (which may go before the app does).
    void End(const std::string& finalState);

private:
    std::string m_path;
    engine::ReplayHeader m_header;
    std::unique_ptr<engine::ReplayRecorder> m_recorder;
    engine::FrameLoop::ScopedHook m_writing;
    engine::FrameLoop::ScopedHook m_noting;
    std::size_t m_noted = 0;
};

}  // namespace game
