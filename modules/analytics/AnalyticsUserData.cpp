/*
 * Holds what is known about the player and the install: fills the record for a new player, judges
 * whether its contents are usable, and turns it into event properties, named fields and debug
 * text. The cohort values and startVersion are set together on filling and describe the first day,
 * while the session tracker keeps changing the counters, the date-times and appVersion. The
 * property keys in Populate and the names in VisitFields are separate sets, so a change to one
 * does not carry over to the other.
 */
#include "modules/analytics/AnalyticsUserData.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/platform/Device.h"
#include "engine/platform/TextForm.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/internal/DateTimeBinary.h"

namespace MirelModules::Analytics {

namespace {

// Empty text counts as blank too, since all_of is true for an empty range. The parameter is an
// unsigned char because isspace is undefined for negative values, which bytes beyond ASCII can be.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Logs and returns false, so that a check can give its reason and fail in one statement.
bool Refuse(const std::string& message) {
    AnalyticsDebug::LogError(message);
    return false;
}

}  // namespace

// Pixels divided by dots per inch give inches, and the diagonal follows by Pythagoras. 1080 x 2400
// at 400 dpi is 2.7 x 6.0 inches, about 6.6 across, a "phone"; 1600 x 2560 at 320 dpi is 5 x 8,
// about 9.4, a "tab". Exactly 7 is still a "phone".
std::string AnalyticsUserData::DeviceType(int screenWidth, int screenHeight, float dpi) {
    const float height = static_cast<float>(screenHeight) / dpi;
    const float width = static_cast<float>(screenWidth) / dpi;
    const float diagonal = std::sqrt(height * height + width * width);
    return diagonal > 7.0f ? "tab" : "phone";
}

void AnalyticsUserData::InitializeUserData() {
    // The clock is read once, so all cohort fields describe the same moment even around midnight.
    const engine::UtcTime now = engine::Clock().UtcNow();
    const std::int64_t ticks = DateTimeBinary::TicksOf(now);
    const auto& device = engine::Device();
    // Equal to the cohort date, so a first session on the same day is not taken for a new day:
    // activeDaysAfterInstall stays 0 then and becomes 1 with the first session on a later day.
    lastSessionDateTime = DateTimeBinary::ToBinary(now);
    cohortDateTime = lastSessionDateTime;
    appName = device.productName;
    cohortDay = DateTimeBinary::DayText(ticks);
    cohortDayNumber = DateTimeBinary::DayOfYear(ticks);
    cohortYearNumber = DateTimeBinary::Year(ticks);
    cohortWeekday = DateTimeBinary::Weekday(ticks);
    cohortWeekNumber = DateTimeBinary::WeekOfYear(ticks);
    // Stays as it is from here on, while StartSession renews appVersion, so the two differ after
    // an update.
    startVersion = device.appVersion;
    deviceId = device.deviceId;
    deviceType = DeviceType(device.screenWidth, device.screenHeight, device.screenDpi);
    appVersion = device.appVersion;
    activeDaysAfterInstall = 0;
    timeSpentInGame = 0;
    // Makes the next StartSession send LAUNCH_FIRST_TIME, which then clears the flag.
    isNewUser = true;
    installParamChanged.clear();
}

// Stops at the first field that fails, so the log names one reason even if several are bad.
bool AnalyticsUserData::IsValid() const {
    if (IsBlank(appName)) return Refuse("appName is invalid");
    if (IsBlank(deviceId)) return Refuse("deviceId is invalid");
    if (IsBlank(cohortDay)) return Refuse("cohortDay is invalid");
    if (IsBlank(startVersion)) return Refuse("startVersion is invalid");
    // Days of the year count from 1, so 0 means the field was not filled.
    if (cohortDayNumber <= 0) return Refuse("cohortDayNumber is invalid");
    if (cohortYearNumber <= 0) return Refuse("cohortYearNumber is invalid");
    if (IsBlank(appVersion)) return Refuse("appVersion is invalid");
    if (IsBlank(deviceType)) return Refuse("deviceType is invalid");
    // Zero passes, as a new record has had no session yet; only a negative count is refused.
    if (sessionCount < 0) return Refuse("session is invalid :: " + engine::TextForm::Of(sessionCount));
    if (timeSpentInGame < 0)
        return Refuse("timeSpentInGame is invalid :: " + engine::TextForm::Of(timeSpentInGame));
    return true;
}

// Puts the same keys on every call, whatever the values. A put that depended on a value could
// leave an old entry behind when TrackEvent refills a map without clearing it.
void AnalyticsUserData::Populate(ParameterMap& dictionary) const {
    // The keys are made once, and listed in ascending order so each entry is placed without a search.
    static const std::string kActiveDays = "active_days_after_install",
                             kModuleVersion = "analytics_module_version", kApp = "app",
                             kAppVersion = "app_version", kCohortDay = "cohort_day",
                             kCohortDayNumber = "cohort_day_number", kCohortWeekNumber = "cohort_week_number",
                             kCohortWeekday = "cohort_weekday", kCohortYearNumber = "cohort_year_number",
                             kDaysAfterInstall = "days_after_install", kDeviceType = "device_type",
                             kIdfaGaid = "idfa_gaid", kSession = "session", kStartVersion = "start_version",
                             kTimeSpent = "time_spent_in_game", kUuid = "uuid";
    static const std::string kVersionText = ANALYTICS_MODULE_VERSION;
    OrderedPut put(dictionary);
    put(kActiveDays, activeDaysAfterInstall);
    put(kModuleVersion, kVersionText);
    put(kApp, appName);
    put(kAppVersion, appVersion);
    put(kCohortDay, cohortDay);
    put(kCohortDayNumber, cohortDayNumber);
    // Goes before cohort_weekday because '_' sorts ahead of 'd'; a new key must likewise be put at
    // its sorted place.
    put(kCohortWeekNumber, cohortWeekNumber);
    put(kCohortWeekday, cohortWeekday);
    put(kCohortYearNumber, cohortYearNumber);
    put(kDaysAfterInstall, daysAfterInstall);
    put(kDeviceType, deviceType);
    put(kIdfaGaid, idfa_gaid);
    put(kSession, sessionCount);
    put(kStartVersion, startVersion);
    put(kTimeSpent, timeSpentInGame);
    put(kUuid, deviceId);
}

// The visitor gets references to the members themselves, so it can set them as well as read them.
// The base class's fields come first.
void AnalyticsUserData::VisitFields(FieldVisitor& fields) {
    AUserData::VisitFields(fields);
    fields.Field("appName", appName);
    fields.Field("deviceId", deviceId);
    fields.Field("deviceType", deviceType);
    fields.Field("idfa_gaid", idfa_gaid);
    fields.Field("cohortDateTime", cohortDateTime);
    fields.Field("cohortDay", cohortDay);
    fields.Field("cohortDayNumber", cohortDayNumber);
    fields.Field("cohortYearNumber", cohortYearNumber);
    fields.Field("cohortWeekday", cohortWeekday);
    fields.Field("cohortWeekNumber", cohortWeekNumber);
    fields.Field("startVersion", startVersion);
    fields.Field("appVersion", appVersion);
    fields.Field("sessionCount", sessionCount);
    fields.Field("sessionDuringDayCount", sessionDuringDayCount);
    fields.Field("daysAfterInstall", daysAfterInstall);
    fields.Field("activeDaysAfterInstall", activeDaysAfterInstall);
    fields.Field("timeSpentInGame", timeSpentInGame);
    fields.Field("installParamChanged", installParamChanged);
    fields.Field("isNewUser", isNewUser);
    // These moments and flags are what lets a later run notice a session left open and work out
    // when it ended.
    fields.Field("lastSessionDateTime", lastSessionDateTime);
    fields.Field("pauseSessionDateTime", pauseSessionDateTime);
    fields.Field("hasOpenSession", hasOpenSession);
    fields.Field("lastSeen", lastSeen);
    fields.Field("hasPausedTime", hasPausedTime);
}

// Some labels differ from the members: lastLoginDateTime shows lastSessionDateTime, and session
// shows sessionCount.
std::string AnalyticsUserData::DebugText() const {
    using engine::TextForm::Of;
    std::string text = "[UserData] lastLoginDateTime:" +
                       DateTimeBinary::DateTimeText(DateTimeBinary::TicksFromBinary(lastSessionDateTime)) +
                       "\n";
    text += "appName:" + appName + " | deviceId:" + deviceId + " | cohortDay:" + cohortDay +
            " | cohortDayNumber:" + Of(cohortDayNumber) + " | cohortYearNumber:" + Of(cohortYearNumber) +
            " | startVersion:" + startVersion + "\n";
    text += "appVersion:" + appVersion + " | deviceType:" + deviceType + " | session:" + Of(sessionCount) +
            " | daysAfterInstall:" + Of(daysAfterInstall) + " | timeSpentInGame:" + Of(timeSpentInGame) +
            "\n\n";
    text += ToJson();
    return text;
}

}  // namespace MirelModules::Analytics
