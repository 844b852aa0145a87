// Event dispatch: the hold before a session, the persisted queue, the endpoint switch and the pump.
#include <typeinfo>
#include <utility>

#include "engine/async/MainThread.h"
#include "engine/core/Ref.h"
#include "engine/platform/TextForm.h"
#include "modules/analytics/AnalyticsModule.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/InsertId.h"
#include "modules/analytics/InstallParameters.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/internal/AdjustAdapter.h"
#include "modules/analytics/internal/AmplitudeAdapter.h"
#include "modules/analytics/internal/FirebaseAdapter.h"
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"

namespace MirelModules::Analytics {

void AnalyticsModule::OnEvenTracked(const std::string& eventName, const ParameterMap* eventData,
                                    ETrackingEndpoint endPoint) {
    if (s_optedOut) return;
    if (!m_analyticsTracker->HasOpenSession()) {
        m_eventsBeforeSession.push_back({eventName,
                                         eventData ? std::optional<ParameterMap>(*eventData) : std::nullopt,
                                         endPoint, NewInsertId()});
        return;
    }
    TrackEvent(eventName, eventData, endPoint, NewInsertId());
    if (m_eventsBeforeSession.empty()) return;
    // Taken out first: dispatching a held event must not see the list it comes from.
    std::vector<EventCache> held = std::move(m_eventsBeforeSession);
    m_eventsBeforeSession.clear();
    for (const EventCache& event : held) {
        TrackEvent(event.eventName, event.eventData ? &*event.eventData : nullptr, event.endPoint,
                   event.insertId);
    }
}

void AnalyticsModule::TrackEvent(const std::string& eventName, const ParameterMap* eventData,
                                 ETrackingEndpoint endPoint, const std::string& insertId) {
    m_logLine.assign("TrackEvent [")
        .append(ToString(endPoint))
        .append("]: ")
        .append(eventName)
        .append(" :: Install Parameters: Have been received? ")
        .append(engine::TextForm::Of(m_installParameters->HaveBeenReceived()))
        .append(" :: Can be sent? ")
        .append(engine::TextForm::Of(m_installParameters->CanBeSent()));
    AnalyticsDebug::Log(m_logLine);
    // Assigning reuses the working map's nodes; clearing and inserting would make them anew.
    if (eventData)
        m_eventDataDict = *eventData;
    else
        m_eventDataDict.clear();
    if (m_trackers.empty()) m_userDataDict.clear();
    bool first = true;
    for (const auto& tracker : m_trackers) {
        tracker->OnBeforeTrackEvent(eventName);
        tracker->PopulateExtraEventData(eventName, m_eventDataDict);
        const AUserData& record = tracker->GetUserData();
        if (first && record.PopulatesFixedKeys()) {
            // The first record fills an empty map; one that always sets the same keys (the same for
            // every record of its type) fills the map it filled last time instead, which then holds
            // exactly its properties, as a new one would.
            if (m_firstRecordType != &typeid(record)) {
                m_firstRecordData.clear();
                m_firstRecordType = &typeid(record);
            }
            record.Populate(m_firstRecordData);
            AssignUnion(m_userDataDict, m_firstRecordData, {});
        } else {
            if (first) m_userDataDict.clear();
            record.Populate(m_userDataDict);
        }
        first = false;
    }
    if (!m_installParameters->CanBeSent() || m_eventsToTrack->Count() > 0) {
        // The user properties are frozen as they are now; the install parameters join when it is sent.
        m_eventsToTrack->Enqueue(eventName, &m_eventDataDict, &m_userDataDict, endPoint, insertId);
        SaveQueueSoon();
        return;
    }
    InternalTrackEvent(eventName, m_userDataDict, m_eventDataDict, endPoint, insertId);
}

void AnalyticsModule::InternalTrackEvent(const std::string& eventName, ParameterMap& userDataDict,
                                         ParameterMap& eventData, ETrackingEndpoint endPoint,
                                         const std::string& insertId) {
    m_logLine.assign("InternalTrackEvent [")
        .append(ToString(endPoint))
        .append("]: ")
        .append(eventName)
        .append("\nEventData:\n")
        .append(LogDictionary(eventData));
    AnalyticsDebug::Log(m_logLine);
    switch (endPoint) {
        case ETrackingEndpoint::AMPLITUDE:
            // The user properties with the install parameters added; the map that takes them is kept
            // from event to event, as most of its entries stay the same.
            AssignUnion(m_amplitudeUserData, userDataDict, m_installParameters->UserProperties());
            m_amplitude->TrackEvent(eventName, &eventData, m_amplitudeUserData, insertId);
            break;
        case ETrackingEndpoint::FIREBASE:
            m_firebase->TrackEvent(eventName, &eventData, insertId);
            break;
        case ETrackingEndpoint::ADJUST:
            m_adjust->TrackEvent(eventName, &eventData, insertId);
            break;
        default:
            // No such service: the log line above is all that happens.
            break;
    }
}

const std::string& AnalyticsModule::LogDictionary(const ParameterMap& dict) {
    m_stringBuilder.clear();
    for (const auto& [key, value] : dict) {
        m_stringBuilder += key;
        m_stringBuilder += ": ";
        m_stringBuilder += ParameterText(value);
        m_stringBuilder += '\n';
    }
    return m_stringBuilder;
}

void AnalyticsModule::LateUpdate() {
    if (m_installParameters->CanBeSent() && m_eventsToTrack->Count() > 0) {
        const TrackEventCacheData& entry = m_eventsToTrack->Dequeue();
        const std::string eventName = entry.eventName;
        const ETrackingEndpoint endPoint = entry.endPoint;
        const std::string insertId = entry.insertId;
        ParameterMap userData = entry.GetUserData();
        ParameterMap eventData = entry.GetEventData();
        AnalyticsDebug::Log("Track Pending Event: " + eventName + " :: Remaining: " +
                            engine::TextForm::Of(static_cast<std::int64_t>(m_eventsToTrack->Count())));
        InternalTrackEvent(eventName, userData, eventData, endPoint, insertId);
        SaveQueueSoon();
    }
    // Once events may be sent, nothing is queued while the queue is empty: the pump is done.
    if (m_eventsToTrack->Count() == 0) SetEnabled(false);
}

void AnalyticsModule::SaveQueueSoon() {
    if (std::exchange(m_queueSavePending, true)) return;
    engine::MainThread::Post([self = engine::Ref<AnalyticsModule>(this)] {
        if (self) self->SaveQueueIfPending();
    });
}

void AnalyticsModule::SaveQueueIfPending() {
    if (!std::exchange(m_queueSavePending, false) || !m_eventsToTrack) return;
    m_eventsToTrack->Save();
}

void AnalyticsModule::TrackRevenue(const std::string& itemId, std::int32_t quantity, float priceInUSD) {
    if (s_optedOut) return;
    AnalyticsDebug::Log("TrackRevenue [" + itemId + "]:\nQuantity: " + engine::TextForm::Of(quantity) +
                        "\nPrice in USD: " + engine::TextForm::Of(priceInUSD));
    m_amplitude->TrackRevenue(itemId, quantity, priceInUSD);
}

}  // namespace MirelModules::Analytics
