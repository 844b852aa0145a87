#pragma once
// The session tracker: always the first tracker of the analytics module. Opens, pauses, resumes
// and closes play sessions, reports them, and adds its record's fields to every event.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "modules/analytics/AnalyticsModuleTrackerLogic.h"
#include "modules/analytics/AnalyticsUserData.h"
#include "modules/analytics/framework/AScriptableTrackerOf.h"
#include "modules/analytics/framework/AnalyticsModuleSettings.h"

namespace MirelModules::Analytics {

class AnalyticsModuleTracker final : public AScriptableTrackerOf<AnalyticsUserData> {
public:
    static constexpr const char* ASSET_NAME = "AnalyticsModuleTracker";
    static constexpr const char* PREFS_KEY = "AnalyticsModule_User_Data";
    static constexpr const char* LAUNCH_FIRST_TIME = "LAUNCH_FIRST_TIME";
    static constexpr const char* LAUNCH_SESSION_STARTED = "LAUNCH_SESSION_STARTED";
    static constexpr const char* LAUNCH_SESSION_COMPLETED = "LAUNCH_SESSION_COMPLETED";
    static constexpr const char* INSTALL_PARAMETERS_RECEIVED = "INSTALL_PARAMETERS_RECEIVED";

    std::string PrefsKey() const override { return PREFS_KEY; }
    std::int32_t ExecutionOrder() const override { return std::numeric_limits<std::int32_t>::min(); }
    void Initialize() override {}
    void OnBeforeTrackEvent(const std::string& eventName) override;

    // The module's settings (for maxSessionPauseTime); until set, and once the module has let go of
    // them, a new settings object's values hold. Not owned: the settings own this tracker.
    void SetSettings(const std::shared_ptr<const AnalyticsModuleSettings>& settings) {
        m_settings = settings;
    }

    bool HasOpenSession() { return UserData().hasOpenSession; }
    std::int32_t DaysAfterInstall() { return UserData().daysAfterInstall; }

    void SetIDFA_GAID(const std::string& id) { UserData().idfa_gaid = id; }
    void StartSession();
    void PauseSession();
    void ResumeSession();
    void EndPreviousSessionIfAppropriate(bool bypassPauseThreshold);
    void EndSession(const ITimeProvider& timeProvider);
    void OnAppQuit();
    void OnInstallParametersReceived();

    // Registers this tracker's asset with TrackerRegistry (the app calls it at start-up).
    static void Register();

private:
    float MaxSessionPauseTime() const;
    // Ends the open session at a moment given in ticks (the last pause may predate any time point).
    void EndSessionAt(std::int64_t endTicks);

    std::weak_ptr<const AnalyticsModuleSettings> m_settings;
    std::optional<AnalyticsModuleTrackerLogic> m_logic;
};

}  // namespace MirelModules::Analytics
