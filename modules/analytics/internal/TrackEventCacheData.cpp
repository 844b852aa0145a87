/*
 * Flattens parameter maps into parallel key and value lists and rebuilds maps from them. Position
 * i of both lists belongs to one entry, so they must be changed together. Types are lost on the
 * way: a number 5 comes back as the text "5".
 */
#include "modules/analytics/internal/TrackEventCacheData.h"

#include "modules/analytics/AnalyticsConstants.h"

namespace MirelModules::Analytics {

namespace {

// Clearing comes before the null check, so a reused object does not keep the previous event's
// pairs when the new one has no map.
void ToLists(const ParameterMap* map, std::vector<std::string>& keys, std::vector<std::string>& values) {
    keys.clear();
    values.clear();
    if (!map) return;
    keys.reserve(map->size());
    values.reserve(map->size());
    for (const auto& [key, value] : *map) {
        keys.push_back(key);
        values.push_back(TrackEventCacheData::ValueText(value));
    }
}

ParameterMap FromLists(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
    ParameterMap map;
    // The queue drops entries whose lists differ when it loads them; stay within both regardless.
    const std::size_t count = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The marker is the only text turned back into another kind of value; the rest stays as
        // strings.
        if (values[i] == STRING_NULL_VALUE)
            map.emplace(keys[i], ParameterValue{});
        else
            map.emplace(keys[i], values[i]);
    }
    return map;
}

}  // namespace

// FirebaseAdapter::ConvertParameters uses this text too, so a change here alters both the stored
// queue and what Firebase receives.
std::string TrackEventCacheData::ValueText(const ParameterValue& value) {
    return IsNone(value) ? std::string(STRING_NULL_VALUE) : ParameterText(value);
}

void TrackEventCacheData::Fill(const std::string& name, const ParameterMap* eventData,
                               const ParameterMap* userDataDict, ETrackingEndpoint endPointValue,
                               const std::string& insertIdValue) {
    endPoint = endPointValue;
    eventName = name;
    insertId = insertIdValue;
    ToLists(eventData, m_eventDataKeys, m_eventDataValues);
    ToLists(userDataDict, m_userDataKeys, m_userDataValues);
}

ParameterMap TrackEventCacheData::GetEventData() const {
    return FromLists(m_eventDataKeys, m_eventDataValues);
}

ParameterMap TrackEventCacheData::GetUserData() const { return FromLists(m_userDataKeys, m_userDataValues); }

}  // namespace MirelModules::Analytics
