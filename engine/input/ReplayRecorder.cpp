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

FrameLoop::ScopedHook ReplayRecorder::AttachTo(FrameLoop& loop) {
    // Events are fed only while a frame polls its input, so what came since the last write is
    // this frame's.
    m_frame.events.clear();
    return loop.AddScopedHook(FrameLoop::Phase::FrameEnd, [this, &loop] {
        m_frame.delta = loop.FrameDelta();
        m_writer->WriteFrame(m_frame);
        m_frame.events.clear();
    });
}

void ScheduleReplay(const Replay& replay, ScriptedInput& input) {
    // Replay frame 0 becomes frame 7 when seven polls have already passed.
    const int first = input.Frame();
    for (std::size_t i = 0; i < replay.frames.size(); ++i) {
        for (const InputEvent& event : replay.frames[i].events) input.Add(first + static_cast<int>(i), event);
    }
}

}  // namespace engine
