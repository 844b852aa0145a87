#pragma once
// Records a run into a replay as it goes: attached to the loop, each frame's time step and every
// event the backend fed during it are written once the frame is over.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/input/ReplayFile.h"

namespace engine {

class IInputBackend;

class ReplayRecorder {
public:
    // Observes `backend` while it lives (the backend must outlive it).
    ReplayRecorder(std::unique_ptr<ReplayWriter> writer, IInputBackend& backend);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Writes every frame of `loop` at its end, with the time step it was asked to run, while the
    // returned hook lives.
    [[nodiscard]] FrameLoop::ScopedHook AttachTo(FrameLoop& loop);
    void Note(std::string_view text) { m_writer->WriteNote(text); }
    void End(std::string_view finalState) { m_writer->WriteEnd(finalState); }
    const ReplayWriter& Writer() const { return *m_writer; }

private:
    std::unique_ptr<ReplayWriter> m_writer;
    IInputBackend& m_backend;
    ReplayFrame m_frame;
};

// Schedules every recorded event on `input` at its frame, counted from the input's next poll.
class ScriptedInput;
void ScheduleReplay(const Replay& replay, ScriptedInput& input);

}  // namespace engine
