#include "engine/core/Time.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace {
// Live Times, newest last; the newest is the current one. Kept as a list so that Times going away
// out of order never leave a dangling current clock.
std::vector<Time*>& LiveTimes() {
    static std::vector<Time*> times;
    return times;
}
IClock* s_clockBeforeFirstTime = nullptr;

void RequirePositive(double seconds, const char* what) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        throw std::invalid_argument(std::string("Time: ") + what +
                                    " must be a positive number of seconds, not " + std::to_string(seconds));
    }
}
}  // namespace

Time::Time(Mode mode, UtcTime utcStart)
    : m_mode(mode),
      m_utcStart(utcStart),
      m_wallStart(std::chrono::steady_clock::now()),
      m_lastWallFrame(m_wallStart) {
    if (LiveTimes().empty()) s_clockBeforeFirstTime = &Clock();
    LiveTimes().push_back(this);
    SetClock(this);
}

Time::~Time() {
    auto& times = LiveTimes();
    std::erase(times, this);
    if (&Clock() == this) SetClock(times.empty() ? s_clockBeforeFirstTime : times.back());
}

Time& Time::Current() {
    Time* current = TryCurrent();
    if (!current) throw std::logic_error("Time: no loop clock exists; create an engine::Time first");
    return *current;
}

Time* Time::TryCurrent() {
    const auto& times = LiveTimes();
    return times.empty() ? nullptr : times.back();
}

void Time::SetFixedDeltaTime(double seconds) {
    RequirePositive(seconds, "the fixed step");
    m_fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(double seconds) {
    RequirePositive(seconds, "the maximum frame delta");
    m_maximumDeltaTime = seconds;
}

void Time::SetMaximumCatchUp(double seconds) {
    RequirePositive(seconds, "the catch-up limit");
    m_maximumCatchUp = seconds;
}

void Time::SetVirtualFrameStep(double seconds) {
    RequirePositive(seconds, "the virtual frame step");
    m_virtualFrameStep = seconds;
}

void Time::SetPaused(bool paused, PauseHolder holder) {
    const auto bit = static_cast<unsigned>(holder);
    m_pauseHolders = paused ? (m_pauseHolders | bit) : (m_pauseHolders & ~bit);
}

bool Time::IsCurrentPaused() {
    const Time* time = TryCurrent();
    return time != nullptr && time->IsPaused();
}

int Time::MaximumStepsPerFrame() const {
    // The small slack keeps 1/3 s over 0.02 s at 16 steps despite rounding.
    int steps = static_cast<int>(std::floor(m_maximumCatchUp / m_fixedDeltaTime + 1e-9));
    return steps < 1 ? 1 : steps;
}

double Time::RealTimeSinceStartup() const {
    if (m_mode == Mode::Virtual) return m_virtualRealTime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wallStart).count();
}

UtcTime Time::UtcNow() const {
    if (m_mode == Mode::Wall) return std::chrono::system_clock::now();
    return m_utcStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            std::chrono::duration<double>(m_virtualRealTime));
}

double Time::NextFrameDelta() {
    if (m_mode == Mode::Virtual) return m_virtualFrameStep;
    auto now = std::chrono::steady_clock::now();
    double delta = std::chrono::duration<double>(now - m_lastWallFrame).count();
    m_lastWallFrame = now;
    return delta;
}

int Time::BeginFrame(double delta) {
    if (!(delta > 0.0) || !std::isfinite(delta)) delta = 0.0;
    ++m_frameCount;
    // Real time follows the frame uncapped; game time takes at most the maximum delta.
    m_virtualRealTime += delta;
    m_deltaTime = IsPaused() ? 0.0 : delta < m_maximumDeltaTime ? delta : m_maximumDeltaTime;
    m_gameTime += m_deltaTime;

    m_accumulator += m_deltaTime;
    // The slack absorbs rounding, so 0.01 + 0.01 makes one step of 0.02.
    constexpr double kSlack = 1e-9;
    int due = static_cast<int>(std::floor(m_accumulator / m_fixedDeltaTime + kSlack));
    int steps = due;
    const int maxSteps = MaximumStepsPerFrame();
    if (steps > maxSteps) {
        steps = maxSteps;
        // Whole steps beyond the limit are dropped (fixed time skips them, so it keeps up with game
        // time); the fraction of a step carries over.
        m_accumulator -= static_cast<double>(due) * m_fixedDeltaTime;
        m_fixedTime += static_cast<double>(due - steps) * m_fixedDeltaTime;
    } else {
        m_accumulator -= static_cast<double>(steps) * m_fixedDeltaTime;
    }
    if (m_accumulator < 0.0) m_accumulator = 0.0;
    return steps;
}

void Time::BeginFixedStep() {
    m_fixedTime += m_fixedDeltaTime;
    m_inFixedStep = true;
}

void Time::EndFixedStep() { m_inFixedStep = false; }

}  // namespace engine
