#include "drivers/RunRecording.h"

#include <cmath>
#include <utility>

#include "engine/core/Time.h"

namespace game {

namespace {

// Wall-clock frame times are kept to the microsecond in a recording, so each takes a few bytes;
// the recorded run itself plays those rounded times, so its replay matches it exactly.
double RecordedDelta(double delta, engine::Time::Mode mode) {
    return mode == engine::Time::Mode::Wall ? std::round(delta * 1e6) / 1e6 : delta;
}

}  // namespace

RunRecording::RunRecording(std::string path, engine::ReplayHeader header)
    : m_path(std::move(path)), m_header(std::move(header)) {}

void RunRecording::Open(const std::string& variant, const std::string& digest, bool drawn,
                        engine::IInputBackend& backend) {
    m_header.variant = variant;
    m_header.configDigest = digest;
    m_header.drawn = drawn;
    m_recorder = std::make_unique<engine::ReplayRecorder>(
        std::make_unique<engine::ReplayWriter>(m_path, m_header), backend);
}

void RunRecording::Attach(engine::FrameLoop& loop, const std::vector<std::string>* lines) {
    engine::Time& time = loop.GetTime();
    loop.SetDeltaSource([&time] { return RecordedDelta(time.NextFrameDelta(), time.GetMode()); });
    m_writing = m_recorder->AttachTo(loop);
    if (lines == nullptr) return;
    // After the frame is written, so a note follows the frame that printed it.
    m_noting = loop.AddScopedHook(engine::FrameLoop::Phase::FrameEnd, [this, lines] {
        for (; m_noted < lines->size(); ++m_noted) m_recorder->Note((*lines)[m_noted]);
    });
}

void RunRecording::End(const std::string& finalState) {
    m_noting.Reset();
    m_writing.Reset();
    m_recorder->End(finalState);
    m_recorder.reset();
}

}  // namespace game
