#pragma once
// Holds a window's loop to the display's frame rate when nothing else does: at the end of each frame
// it waits out the rest of the frame's interval. A frame that ran late starts the next interval at
// once, with no burst of frames to catch up.
// When the display is said to wait for vsync, the pacer only watches: a driver can accept vsync and
// still return at once, so after a run of frames far shorter than the interval it paces after all.
#include <chrono>
#include <functional>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    // How many frames in a row under half the interval show that vsync does not hold the loop back.
    static constexpr int kFastFramesBeforePacing = 30;

    // The clock and the wait are the system's unless a test gives its own.
    FramePacer(double framesPerSecond, bool displayWaits, Now now = Clock::now,
               SleepUntil sleepUntil = nullptr);

    // Called once a frame is shown: waits until the next frame is due.
    void EndFrame();
    // Whether the pacer waits (no vsync, or vsync found not to hold).
    bool Pacing() const { return m_pacing; }
    Clock::duration Interval() const { return m_interval; }

private:
    void Watch(Clock::time_point now);

    Clock::duration m_interval;
    Now m_now;
    SleepUntil m_sleepUntil;
    bool m_pacing;
    bool m_started = false;
    Clock::time_point m_next{};
    Clock::time_point m_last{};
    int m_fastFrames = 0;
};

}  // namespace engine
