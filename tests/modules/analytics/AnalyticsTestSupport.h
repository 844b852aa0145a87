#pragma once
// Shared fixtures of the analytics tests: a hand-set clock, an in-memory store, a known device,
// and a listener that records what trackers raise (calling the hooks as the module would).
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/AScriptableTracker.h"

namespace MirelModules::Analytics::testing {

inline engine::UtcTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return std::chrono::sys_days{std::chrono::year{year} / month / day} + std::chrono::hours(hour) +
           std::chrono::minutes(minute) + std::chrono::seconds(second);
}

struct RaisedEvent {
    std::string name;
    std::optional<ParameterMap> data;
    ETrackingEndpoint endPoint;
};

class RaisedEvents {
public:
    // beforeEach runs for every event first, as the module's dispatch calls OnBeforeTrackEvent.
    explicit RaisedEvents(std::function<void(const std::string&)> beforeEach = {})
        : m_subscription(AScriptableTracker::OnEventTracked().Add([this, beforeEach](
                                                                      const std::string& name,
                                                                      const ParameterMap* data,
                                                                      ETrackingEndpoint endPoint) {
              if (beforeEach) beforeEach(name);
              events.push_back({name, data ? std::optional<ParameterMap>(*data) : std::nullopt, endPoint});
          })) {}

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& event : events) names.push_back(event.name);
        return names;
    }

    std::vector<RaisedEvent> events;

private:
    engine::Subscription m_subscription;
};

// A clock, a store and a device installed for the fixture's lifetime.
class AnalyticsEnvironment {
public:
    explicit AnalyticsEnvironment(engine::UtcTime start = Utc(2024, 3, 4, 10))
        : m_clock(start), m_installed(m_clock), m_previousDevice(engine::Device()) {
        engine::DeviceInfo device;
        device.productName = "Siegepath";
        device.appVersion = "1.0.0";
        device.deviceId = "device-1";
        engine::SetDevice(device);
    }
    ~AnalyticsEnvironment() { engine::SetDevice(m_previousDevice); }

    engine::ManualClock& Clock() { return m_clock; }
    engine::IPreferencesStore& Store() { return m_prefs.Store(); }

    // A new run of the app: real time since start-up starts again at 0, UTC moves on.
    void Restart(double secondsLater) {
        const engine::UtcTime now = m_clock.UtcNow();
        m_clock.SetRealTime(0.0);
        m_clock.SetUtcStart(now + std::chrono::duration_cast<engine::UtcTime::duration>(
                                      std::chrono::duration<double>(secondsLater)));
    }

private:
    engine::ManualClock m_clock;
    engine::ScopedClock m_installed;
    engine::ScopedMemoryPreferences m_prefs;
    engine::DeviceInfo m_previousDevice;
};

}  // namespace MirelModules::Analytics::testing
