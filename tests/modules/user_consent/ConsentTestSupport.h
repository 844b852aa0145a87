#pragma once
// Shared set-up of the consent tests: an in-memory preferences store, a log capture, a manual clock
// and this thread as the main thread, with no posted work carried from one test into the next.
#include <gtest/gtest.h>

#include <string>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/LogChannels.h"

namespace consent_tests {

inline std::string ConsentLog(const std::string& text) {
    return std::string(MirelModules::Analytics::UserConsentDebug::PREFIX) + text;
}

class StoreAndLogTest : public ::testing::Test {
protected:
    StoreAndLogTest() : m_installedClock(m_clock) { engine::MainThread::BindToCurrentThread(); }
    ~StoreAndLogTest() override { engine::async::DiscardMainThreadWork(); }

    engine::IPreferencesStore& Store() { return m_prefs.Store(); }
    void Frame() {
        m_clock.Advance(0.02);
        engine::async::RunMainThreadWork();
    }

    engine::ScopedMemoryPreferences m_prefs;
    engine::LogCapture m_log;
    engine::ManualClock m_clock;

private:
    engine::ScopedClock m_installedClock;
};

}  // namespace consent_tests
