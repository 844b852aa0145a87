/*
 * Gathers the events a backend feeds while a frame runs, through an observer it sets, and writes
 * them out with that frame's time step; the reverse path queues a replay's events on a scripted
 * input.
 */
#include "engine/input/ReplayRecorder.h"

#include "engine/core/FrameLoop.h"
#include "engine/input/InputBackend.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

ReplayRecorder::ReplayRecorder(std::unique_ptr<ReplayWriter> writer, IInputBackend& backend)
    : m_writer(std::move(writer)), m_backend(backend) {
    m_backend.SetObserver([this](const InputEvent& event) { m_frame.events.push_back(event); });
}

// The observer captures this, so it has to go before m_frame does.
ReplayRecorder::~ReplayRecorder() { m_backend.SetObserver({}); }

void ReplayRecorder::RunFrame(FrameLoop& loop, double delta) {
    m_frame.events.clear();
    m_frame.delta = delta;
    loop.RunFrame(delta);
    m_writer->WriteFrame(m_frame);
}

void ScheduleReplay(const Replay& replay, ScriptedInput& input) {
    // Replay frame 0 becomes frame 7 when seven polls have already passed.
    const int first = input.Frame();
    for (std::size_t i = 0; i < replay.frames.size(); ++i) {
        for (const InputEvent& event : replay.frames[i].events) input.Add(first + static_cast<int>(i), event);
    }
}

}  // namespace engine
