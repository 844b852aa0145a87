#pragma once
// One queued event: its name, endpoint, parameters and the user properties of the moment it was
// raised, with every value kept as text (none as STRING_NULL_VALUE), and the insert id it was raised
// with.
#include <string>
#include <vector>

#include "modules/analytics/framework/ETrackingEndpoint.h"
#include "modules/analytics/framework/ParameterMap.h"

namespace MirelModules::Analytics {

class TrackEventCacheData {
public:
    std::string eventName;
    std::vector<std::string> m_eventDataKeys;
    std::vector<std::string> m_eventDataValues;
    std::vector<std::string> m_userDataKeys;
    std::vector<std::string> m_userDataValues;
    ETrackingEndpoint endPoint = ETrackingEndpoint::AMPLITUDE;
    // Stored after the fields above; an entry stored before insert ids existed is given one when
    // the queue loads it (see TrackEventCacheDataQueue::FromJson).
    std::string insertId;

    // Either map may be none. Reuses the lists' storage.
    void Fill(const std::string& name, const ParameterMap* eventData, const ParameterMap* userDataDict,
              ETrackingEndpoint endPointValue, const std::string& insertIdValue);

    // New maps; values come back as text, STRING_NULL_VALUE as none.
    ParameterMap GetEventData() const;
    ParameterMap GetUserData() const;

    // The value's stored text: STRING_NULL_VALUE for none, else the shared text form.
    static std::string ValueText(const ParameterValue& value);
};

}  // namespace MirelModules::Analytics
