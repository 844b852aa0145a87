#include "engine/platform/Clock.h"

#include <atomic>

namespace engine {

namespace {

// Real time on the monotonic clock from the first use on; game time runs with it.
class SystemClock final : public IClock {
public:
    double GameTime() const override { return RealTimeSinceStartup(); }
    double RealTimeSinceStartup() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    UtcTime UtcNow() const override { return std::chrono::system_clock::now(); }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

SystemClock& DefaultClock() {
    static SystemClock clock;
    return clock;
}

std::atomic<IClock*> s_installed{nullptr};

}  // namespace

IClock& Clock() {
    IClock* installed = s_installed.load(std::memory_order_acquire);
    return installed ? *installed : DefaultClock();
}

void SetClock(IClock* clock) {
    DefaultClock();  // starts real time no later than the first installation
    s_installed.store(clock, std::memory_order_release);
}

ScopedClock::ScopedClock(IClock& clock) : m_previous(s_installed.load(std::memory_order_acquire)) {
    SetClock(&clock);
}

ScopedClock::~ScopedClock() { SetClock(m_previous); }

}  // namespace engine
