// The app's pause, resume and quit as session pauses, resumes and ends; the attribution callback.
#include "engine/platform/TextForm.h"
#include "modules/analytics/AnalyticsModule.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/InstallParameters.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/internal/AmplitudeAdapter.h"

namespace MirelModules::Analytics {

// Only the module that started acts: an object whose start-up failed stays deaf to the app.
bool AnalyticsModule::IsStartedInstance() const { return s_isInitialized && m_instance == this; }

void AnalyticsModule::OnApplicationPause(bool paused) {
    if (!IsStartedInstance()) return;
    if (paused == m_isApplicationPaused) return;
    m_isApplicationPaused = paused;

    bool controlled = false;
    for (const auto& tracker : m_trackers) controlled = controlled || tracker->InterruptionToken().isActive;
    AnalyticsDebug::Log(std::string(PAUSE_NOTIFICATION_NAME) + "(" + engine::TextForm::Of(paused) +
                        "): isControlledInterruption = " + engine::TextForm::Of(controlled));

    if (!paused && !controlled) m_analyticsTracker->ResumeSession();
    for (const auto& tracker : m_trackers) tracker->OnAppPauseChanged(paused);
    if (paused && !controlled) {
        m_analyticsTracker->PauseSession();
        m_amplitude->UploadEvents();
    }
    // A paused app may be ended without another frame.
    if (paused) SaveQueueIfPending();
}

void AnalyticsModule::OnApplicationQuit() {
    AnalyticsDebug::Log("OnApplicationQuit: isInitialized = " + engine::TextForm::Of(s_isInitialized));
    if (!IsStartedInstance()) return;
    m_analyticsTracker->OnAppQuit();
    m_amplitude->UploadEvents();
    // No frame may follow: what the queue holds now is written at once.
    SaveQueueIfPending();
}

void AnalyticsModule::OnAdjustAttributionChanged(const AdjustAttribution& attribution) {
    // The parameters are updated first because the tracker raises events at once, and those should
    // go out with the new values.
    m_installParameters->UpdateWithAdjustAttribution(attribution);
    m_analyticsTracker->OnInstallParametersReceived();
}

}  // namespace MirelModules::Analytics
