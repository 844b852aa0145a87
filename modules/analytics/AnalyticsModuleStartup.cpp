// The instance start-up: one awaited step after another, each resuming on the main thread.
#include <algorithm>
#include <stdexcept>

#include "engine/async/CancellationToken.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/TextForm.h"
#include "modules/analytics/AnalyticsModule.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/InstallParameters.h"
#include "modules/analytics/ServiceClients.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/framework/UserDataLoader.h"
#include "modules/analytics/internal/AdjustAdapter.h"
#include "modules/analytics/internal/AmplitudeAdapter.h"
#include "modules/analytics/internal/FacebookAdapter.h"
#include "modules/analytics/internal/FirebaseAdapter.h"
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"
#include "modules/user_consent/UserConsentModule.h"

namespace MirelModules::Analytics {

namespace {

// The module's object went with its scene while the start-up was waiting.
void StopIfGone(const engine::Ref<AnalyticsModule>& self) {
    // The exception ends the coroutine, so no line after a wait touches members of a module that
    // no longer exists.
    if (!self)
        throw engine::OperationCanceledException("The analytics module was destroyed during its start-up.");
}

}  // namespace

// customUserId is taken by value because it is used only after the first wait, when a caller's
// string could be gone. A throw at a step before the session start leaves s_isInitialized unset
// here, and the pause and quit handlers test that flag.
engine::Task<> AnalyticsModule::InitializeInstance(std::optional<std::string> customUserId) {
    const engine::Ref<AnalyticsModule> self(this);

    Owner().SetAppWide(true);
    // LateUpdate reads the queue and the install parameters without a null test, so it stays off
    // until both exist and the attribution wait is over.
    SetEnabled(false);
    // Both listeners may fire during the waits below; IsStartedInstance() turns them away until
    // s_isInitialized is set.
    m_pauseListener = engine::AppLifecycle::Paused().Add([this](bool paused) { OnApplicationPause(paused); });
    m_quitListener = engine::AppLifecycle::Quitting().Add([this] { OnApplicationQuit(); });
    m_optOutListener =
        UserConsent::UserConsentModule::AnalyticsOptOutChanged().Add(&AnalyticsModule::SetOptedOut);
    // The choice as it stands now takes the same path as later changes, ahead of the s_optedOut
    // test that decides about the loaded queue.
    SetOptedOut(UserConsent::UserConsentModule::IsAnalyticsOptedOut());

    std::shared_ptr<const AnalyticsModuleSettings> settings = AnalyticsModuleSettings::Load();
    if (!settings) {
        throw std::runtime_error("The analytics settings \"" +
                                 std::string(AnalyticsModuleSettings::RESOURCE_PATH) +
                                 "\" could not be loaded.");
    }
    // GetTrackers reads s_settings, so this has to come before it.
    s_settings = settings;

    m_eventsToTrack = std::make_unique<TrackEventCacheDataQueue>(TrackEventCacheDataQueue::Load());
    // What an opted-out player left queued in an earlier run goes nowhere.
    if (s_optedOut) DropQueuedEvents();
    m_installParameters = std::make_shared<InstallParameters>(
        UserDataLoader::Load<InstallParameters>(InstallParameters::PREFS_KEY));
    // The attribution wait below works on the record; this keeps it alive while the wait runs.
    const std::shared_ptr<InstallParameters> installParameters = m_installParameters;
    AnalyticsDebug::Log("Pending events? " +
                        engine::TextForm::Of(static_cast<std::int64_t>(m_eventsToTrack->Count())) +
                        "\nhave install parameters been received? " +
                        engine::TextForm::Of(installParameters->HaveBeenReceived()));

    GetTrackers();
    m_analyticsTracker->SetSettings(settings);
    // Attached before StartSession, whose launch events would otherwise find no listener.
    AttachToTrackers();

    // Made before the wait, so an event dispatched during it finds the adapter pointers set.
    m_amplitude = std::make_unique<AmplitudeAdapter>();
    m_firebase = std::make_unique<FirebaseAdapter>();
    m_facebook = std::make_unique<FacebookAdapter>();
    m_adjust = std::make_unique<AdjustAdapter>(settings, *m_analyticsTracker);

    const std::string id = co_await UserConsent::UserConsentModule::AdvertisingIdentifier().GetAsync();
    StopIfGone(self);

    // Asked for again rather than held across the wait: the provider belongs to the consent module.
    m_facebook->SetCollectAdvertiserID(
        UserConsent::UserConsentModule::AdvertisingIdentifier().IsTrackingAllowed());
    // Set before StartSession, so that the first session events already carry the identifier among
    // their user properties.
    m_analyticsTracker->SetIDFA_GAID(id);
    m_amplitude->Initialize(*settings, customUserId);
    // The client reads what an earlier run left in its outbox as it starts: an opted-out player's
    // goes nowhere.
    if (s_optedOut) ServiceClients::Amplitude().DropPendingEvents();
    m_firebase->Initialize(*settings);
    m_facebook->Initialize(*settings);
    m_adjust->Initialize(
        [this](const AdjustAttribution& attribution) { OnAdjustAttributionChanged(attribution); });
    // Comes after the adapters' Initialize calls, because it raises events at once and these can
    // go straight to a service when nothing is queued.
    m_analyticsTracker->StartSession();
    // Pause and quit are handled from here on, with a session open; the trackers' own Initialize
    // follows, so events they raise are not held back.
    s_isInitialized = true;
    for (const auto& tracker : m_trackers) tracker->Initialize();

    co_await installParameters->WaitUntilCanBeSent(settings->maxWaitForInstallParameters);
    StopIfGone(self);
    // LateUpdate now sends one queued event per frame and switches itself off when the queue is
    // empty: with three events waiting and no new ones, the third frame sends the last and
    // disables the module.
    SetEnabled(true);
}

// Works on a copy of the settings' list, so the sort below leaves the order in the settings alone.
// The first tracker of the session type is taken.
void AnalyticsModule::GetTrackers() {
    AnalyticsDebug::Log("Getting Trackers");
    m_trackers = s_settings->trackers;
    m_analyticsTracker.reset();
    for (const auto& tracker : m_trackers) {
        if (auto sessionTracker = std::dynamic_pointer_cast<AnalyticsModuleTracker>(tracker)) {
            m_analyticsTracker = std::move(sessionTracker);
            break;
        }
    }
    // The rest of the module uses m_analyticsTracker without a null test, so a list without one
    // stops the start-up.
    if (!m_analyticsTracker) {
        throw std::runtime_error("The analytics settings list no " +
                                 std::string(AnalyticsModuleTracker::ASSET_NAME) + " among their trackers.");
    }
    // TrackEvent walks the trackers in this order. The session tracker has the lowest possible
    // number and so updates its record before the others act. Equal numbers keep their order from
    // the settings: 5, lowest, 0, 5 becomes lowest, 0, 5, 5, with the two fives as listed.
    std::stable_sort(m_trackers.begin(), m_trackers.end(),
                     [](const auto& a, const auto& b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
}

void AnalyticsModule::AttachToTrackers() {
    m_revenueTrackedListener = AScriptableTracker::OnRevenueTracked().Add(
        [this](const std::string& itemId, std::int32_t quantity, float priceInUsd) {
            TrackRevenue(itemId, quantity, priceInUsd);
        });
    m_eventTrackedListener = AScriptableTracker::OnEventTracked().Add(
        [this](const std::string& eventName, const ParameterMap* eventData, ETrackingEndpoint endPoint) {
            OnEvenTracked(eventName, eventData, endPoint);
        });
}

// The callbacks hold a bare this, so they must not outlive the module.
void AnalyticsModule::DetachFromTrackers() {
    m_revenueTrackedListener.Reset();
    m_eventTrackedListener.Reset();
}

}  // namespace MirelModules::Analytics
