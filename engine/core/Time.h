#pragma once
// The loop clock. One frame moves game time by the frame's delta (at most MaximumDeltaTime(), so a
// stall slows the game down rather than jumping it); fixed steps of FixedDeltaTime() are taken from an
// accumulator, at most MaximumCatchUp() worth of steps in one frame; time beyond that is dropped so a
// slow frame cannot start a spiral of ever more steps.
//
// Wall mode measures frame deltas on the steady clock and reads UTC from the system clock (a window).
// Virtual mode advances only when told (headless runs and tests): each frame by the given delta or by
// VirtualFrameStep(), and UTC now is the start time plus the real time elapsed.
//
// A Time installs itself as engine::Clock() while it lives (the newest live one wins; when it goes,
// the next newest, or the clock from before the first Time, comes back). Time::Current() is that Time.
#include <chrono>

#include "engine/platform/Clock.h"

namespace engine {

class Time final : public IClock {
public:
    enum class Mode { Wall, Virtual };

    explicit Time(Mode mode = Mode::Virtual, UtcTime utcStart = std::chrono::system_clock::now());
    Time(const Time&) = delete;
    Time& operator=(const Time&) = delete;
    ~Time() override;

    // The installed Time; throws std::logic_error when none exists.
    static Time& Current();
    static Time* TryCurrent();

    Mode GetMode() const { return m_mode; }

    // Seconds of this frame; inside a fixed step, the fixed step.
    double DeltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    double FixedDeltaTime() const { return m_fixedDeltaTime; }
    // Must be > 0 (std::invalid_argument otherwise).
    void SetFixedDeltaTime(double seconds);
    double MaximumDeltaTime() const { return m_maximumDeltaTime; }
    void SetMaximumDeltaTime(double seconds);
    double MaximumCatchUp() const { return m_maximumCatchUp; }
    void SetMaximumCatchUp(double seconds);
    // Steps one frame may take: MaximumCatchUp() / FixedDeltaTime(), at least 1.
    int MaximumStepsPerFrame() const;

    // Game seconds since start-up at the start of this frame; inside a fixed step, that step's time.
    double GameTime() const override { return m_inFixedStep ? m_fixedTime : m_gameTime; }
    // Game time of the fixed steps taken so far.
    double FixedTime() const { return m_fixedTime; }
    double RealTimeSinceStartup() const override;
    UtcTime UtcNow() const override;
    long long FrameCount() const { return m_frameCount; }
    bool InFixedStep() const { return m_inFixedStep; }

    // While paused, frames go on (input, drawing) but game time stands still: no fixed steps, and
    // every frame's delta is 0, so timers, routines, physics, tweens and effects wait. Real time
    // goes on. The app (its window in the background) and the game (a menu over the play) hold the
    // pause apart: the clock runs again only once neither holds it.
    enum class PauseHolder : unsigned { App = 1u, Game = 2u };
    bool IsPaused() const { return m_pauseHolders != 0u; }
    bool IsPausedBy(PauseHolder holder) const {
        return (m_pauseHolders & static_cast<unsigned>(holder)) != 0u;
    }
    void SetPaused(bool paused, PauseHolder holder = PauseHolder::App);
    // Whether the installed clock is paused (false without one): the play takes no input meanwhile.
    static bool IsCurrentPaused();

    // Virtual mode: the delta of a frame run without an explicit one (default 1/60 s).
    double VirtualFrameStep() const { return m_virtualFrameStep; }
    void SetVirtualFrameStep(double seconds);

    // --- driven by the frame loop ---
    // The delta of the next frame: measured (wall) or VirtualFrameStep() (virtual).
    double NextFrameDelta();
    // Starts a frame of `delta` seconds (negative is taken as 0); returns the fixed steps to take.
    int BeginFrame(double delta);
    void BeginFixedStep();
    void EndFixedStep();

private:
    Mode m_mode;
    UtcTime m_utcStart;
    std::chrono::steady_clock::time_point m_wallStart;
    std::chrono::steady_clock::time_point m_lastWallFrame;
    double m_virtualRealTime = 0.0;
    double m_deltaTime = 0.0;
    unsigned m_pauseHolders = 0u;
    double m_fixedDeltaTime = 0.02;
    double m_maximumDeltaTime = 1.0 / 3.0;
    double m_maximumCatchUp = 1.0 / 3.0;
    double m_virtualFrameStep = 1.0 / 60.0;
    double m_gameTime = 0.0;
    double m_fixedTime = 0.0;
    double m_accumulator = 0.0;
    long long m_frameCount = 0;
    bool m_inFixedStep = false;
};

}  // namespace engine
