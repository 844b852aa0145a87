#pragma once
// The app's clock as non-frame code sees it: game time, real time since start-up, UTC now.
// The frame loop installs its own clock (wall time in a window, virtual time headless and in tests).
#include <chrono>

namespace engine {

using UtcTime = std::chrono::system_clock::time_point;

class IClock {
public:
    virtual ~IClock() = default;
    virtual double GameTime() const = 0;              // seconds of game time since start-up
    virtual double RealTimeSinceStartup() const = 0;  // seconds
    virtual UtcTime UtcNow() const = 0;
};

IClock& Clock();
// nullptr goes back to the system clock.
void SetClock(IClock* clock);

// A clock moved by hand: tests and virtual time.
class ManualClock final : public IClock {
public:
    explicit ManualClock(UtcTime utcStart = std::chrono::system_clock::now()) : m_utcStart(utcStart) {}
    double GameTime() const override { return m_gameTime; }
    double RealTimeSinceStartup() const override { return m_realTime; }
    UtcTime UtcNow() const override {
        return m_utcStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                std::chrono::duration<double>(m_realTime));
    }
    // Moves game time, real time and UTC now together.
    void Advance(double seconds) {
        m_gameTime += seconds;
        m_realTime += seconds;
    }
    void SetUtcStart(UtcTime utcStart) { m_utcStart = utcStart; }
    void SetRealTime(double seconds) { m_realTime = seconds; }

private:
    UtcTime m_utcStart;
    double m_gameTime = 0.0;
    double m_realTime = 0.0;
};

// Installs a clock for the helper's lifetime.
class ScopedClock {
public:
    explicit ScopedClock(IClock& clock);
    ~ScopedClock();

private:
    IClock* m_previous;
};

}  // namespace engine
