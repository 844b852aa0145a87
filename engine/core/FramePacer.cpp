/*
 * Ends a frame by sleeping until its due time or, while the display is expected to wait, by
 * measuring frame lengths until a run of short ones switches pacing on for good.
 */
#include "engine/core/FramePacer.h"

#include <stdexcept>
#include <thread>

namespace engine {

FramePacer::FramePacer(double framesPerSecond, bool displayWaits, Now now, SleepUntil sleepUntil)
    : m_now(std::move(now)), m_sleepUntil(std::move(sleepUntil)), m_pacing(!displayWaits) {
    if (!(framesPerSecond > 0.0)) throw std::invalid_argument("FramePacer needs a positive frame rate");
    m_interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    if (!m_sleepUntil) m_sleepUntil = [](Clock::time_point until) { std::this_thread::sleep_until(until); };
}

void FramePacer::Watch(Clock::time_point now) {
    const bool fast = now - m_last < m_interval / 2;
    m_last = now;
    // One frame of at least half the interval restarts the count.
    m_fastFrames = fast ? m_fastFrames + 1 : 0;
    if (m_fastFrames >= kFastFramesBeforePacing) m_pacing = true;
}

void FramePacer::EndFrame() {
    const Clock::time_point now = m_now();
    if (!m_started) {
        m_started = true;
        m_last = now;
        m_next = now + m_interval;
        return;
    }
    if (!m_pacing) {
        Watch(now);  // pacing, once found needed, starts with the next frame
        m_next = now + m_interval;
        return;
    }
    if (now < m_next) {
        m_sleepUntil(m_next);
        // Counted from the due time, not the wake-up, so oversleeping does not add up: due at 20
        // ms and woken at 21, the next is still due at 40.
        m_next += m_interval;
    } else {
        m_next = now + m_interval;
    }
}

}  // namespace engine
