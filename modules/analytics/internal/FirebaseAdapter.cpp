/*
 * Routes events to Firebase according to two class-wide values: whether it is enabled and how the
 * dependency check ended. Initialize sets the first and starts the check; AwaitDependencies sets
 * the second and sends what was held meanwhile. TrackEvent reads both to choose between dropping,
 * holding and sending, so events raised before Initialize are dropped with a warning.
 */
#include "modules/analytics/internal/FirebaseAdapter.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/platform/Log.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/internal/TrackEventCacheData.h"

namespace MirelModules::Analytics {

namespace {

bool s_isEnabled = false;
// Empty until the check has ended, which is what makes TrackEvent hold events; afterwards true or
// false.
std::optional<bool> s_hasDependenciesOk;

// The whole trimmed text must be the number: " 12.5 " gives 12.5, "12abc" gives none. A leading
// plus is removed because std::from_chars does not accept one.
std::optional<double> ReadNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double number = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace

FirebaseAdapter::FirebaseAdapter() : m_eventsToTrack(std::make_shared<Held>()) {}

void FirebaseAdapter::ResetClassState() {
    s_isEnabled = false;
    s_hasDependenciesOk.reset();
}
bool FirebaseAdapter::IsEnabled() { return s_isEnabled; }
std::optional<bool> FirebaseAdapter::HasDependenciesOk() { return s_hasDependenciesOk; }

std::vector<FirebaseParameter> FirebaseAdapter::ConvertParameters(const ParameterMap& eventData) {
    std::vector<FirebaseParameter> parameters;
    parameters.reserve(eventData.size());
    for (const auto& [key, value] : eventData) {
        std::string name = key;
        std::replace(name.begin(), name.end(), ' ', '_');
        const std::string text = TrackEventCacheData::ValueText(value);
        // None is settled first, so the marker text is passed on as text without being tried as a
        // number.
        if (IsNone(value)) {
            parameters.push_back({std::move(name), text});
        } else if (auto number = ReadNumber(text)) {
            parameters.push_back({std::move(name), *number});
        } else {
            parameters.push_back({std::move(name), text});
        }
    }
    return parameters;
}

void FirebaseAdapter::Initialize(const AnalyticsModuleSettings& settings) {
    s_isEnabled = settings.IsFirebaseEnabled();
    if (!s_isEnabled) {
        AnalyticsDebug::Log("Skipping Firebase Initialization");
        return;
    }
    AnalyticsDebug::Log("Initialize Firebase");
    // The coroutine gets its own share of the held list, so the list stays alive as long as the
    // coroutine needs it. The task is kept in a member because it outlasts this call.
    m_dependencyCheck =
        AwaitDependencies(ServiceClients::Firebase().CheckAndFixDependenciesAsync(), m_eventsToTrack);
}

engine::Task<> FirebaseAdapter::AwaitDependencies(engine::Task<FirebaseDependencyStatus> check,
                                                  std::shared_ptr<Held> held) {
    FirebaseDependencyStatus status;
    try {
        status = co_await check;
    } catch (const std::exception& error) {
        // A check that throws is treated as one that reports unavailable, with the exception's
        // text as the status name for the log.
        status = {false, error.what()};
    }
    if (status.available) {
        AnalyticsDebug::Log("Firebase dependencies OK");
        s_hasDependenciesOk = true;
        // The events are moved to a local before sending, so the loop does not walk the shared
        // list. The state is already true here, so later TrackEvent calls send directly instead of
        // adding to a list nobody would empty.
        auto events = std::move(held->events);
        held->events.clear();
        for (const auto& event : events)
            ServiceClients::Firebase().LogEvent(event.eventName, event.parameters, event.insertId);
    } else {
        engine::Log::Error("Could not resolve all Firebase dependencies: " + status.name);
        s_hasDependenciesOk = false;
    }
}

void FirebaseAdapter::TrackEvent(const std::string& eventName, const ParameterMap* eventData,
                                 const std::string& insertId) {
    if (!s_isEnabled) {
        AnalyticsDebug::LogWarning("Trying to log events to Firebase, but Firebase is disabled! :: Event: " +
                                   eventName);
        return;
    }
    if (s_hasDependenciesOk.has_value() && !*s_hasDependenciesOk) return;
    const bool empty = !eventData || eventData->empty();
    if (!s_hasDependenciesOk.has_value()) {
        // Parameters are converted now, because eventData is a pointer to the caller's map and may
        // not outlive this call. A held event therefore keeps the values it was raised with.
        m_eventsToTrack->events.push_back(
            {eventName, empty ? m_firebaseEmptyList : ConvertParameters(*eventData), insertId});
        return;
    }
    if (empty)
        ServiceClients::Firebase().LogEvent(eventName, m_firebaseEmptyList, insertId);
    else
        ServiceClients::Firebase().LogEvent(eventName, ConvertParameters(*eventData), insertId);
}

}  // namespace MirelModules::Analytics
