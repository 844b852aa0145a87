#pragma once
// The session and cohort record of the session tracker. Date-times are in the stored binary form of
// DateTimeBinary; 0 means never set.
#include <cstdint>
#include <string>

#include "engine/platform/Clock.h"
#include "modules/analytics/framework/AUserData.h"

namespace MirelModules::Analytics {

class AnalyticsUserData final : public AUserData {
public:
    static constexpr const char* ANALYTICS_MODULE_VERSION = "2.7.4";

    std::string appName;
    std::string deviceId;
    std::string deviceType;
    std::string idfa_gaid;
    std::int64_t cohortDateTime = 0;
    std::string cohortDay;
    std::int32_t cohortDayNumber = 0;
    std::int32_t cohortYearNumber = 0;
    std::int32_t cohortWeekday = 0;
    std::int32_t cohortWeekNumber = 0;
    std::string startVersion;
    std::string appVersion;
    std::int32_t sessionCount = 0;
    std::int32_t sessionDuringDayCount = 0;
    std::int32_t daysAfterInstall = 0;
    std::int32_t activeDaysAfterInstall = 0;
    std::int32_t timeSpentInGame = 0;
    std::string installParamChanged;
    bool isNewUser = false;
    std::int64_t lastSessionDateTime = 0;
    std::int64_t pauseSessionDateTime = 0;
    bool hasOpenSession = false;
    std::int64_t lastSeen = 0;
    bool hasPausedTime = false;

    // A new record made now: cohort, device and versions from the platform.
    void InitializeUserData() override;
    // Logs the first failing check.
    bool IsValid() const override;
    void Populate(ParameterMap& dictionary) const override;
    bool PopulatesFixedKeys() const override { return true; }
    void VisitFields(FieldVisitor& fields) override;
    std::string DebugText() const override;

    // "tab" when the screen diagonal is over 7 inches, else "phone" (computed in 32-bit floats).
    static std::string DeviceType(int screenWidth, int screenHeight, float dpi);
};

}  // namespace MirelModules::Analytics
