#pragma once
// Shared fixture: a manual clock installed as the engine clock, this thread as the main thread,
// and no posted work or pending waits carried over from one test into the next.
#include <gtest/gtest.h>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/platform/Clock.h"

namespace engine::testing {

class AsyncTest : public ::testing::Test {
protected:
    AsyncTest() : m_installed(m_clock) { MainThread::BindToCurrentThread(); }
    ~AsyncTest() override { async::DiscardMainThreadWork(); }

    void RunFor(double seconds, double frameStep = 0.02) { async::RunFor(m_clock, seconds, frameStep); }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 5.0) {
        return async::RunUntil(m_clock, done, maxSeconds);
    }
    // One frame of `step` seconds: the clock moves, then one scheduler pass.
    void Frame(double step = 0.02) {
        m_clock.Advance(step);
        async::RunMainThreadWork();
    }

    ManualClock m_clock;

private:
    ScopedClock m_installed;
};

// Counts live instances: shows whether a coroutine's locals were destroyed.
struct LiveCounter {
    explicit LiveCounter(int& live) : m_live(&live) { ++*m_live; }
    LiveCounter(const LiveCounter& other) : m_live(other.m_live) { ++*m_live; }
    LiveCounter& operator=(const LiveCounter&) = delete;
    ~LiveCounter() { --*m_live; }
    int* m_live;
};

}  // namespace engine::testing
