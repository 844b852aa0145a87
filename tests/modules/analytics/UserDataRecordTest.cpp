/*
 * Pins down how the analytics user record is dated, classified, written out and validated. The
 * first two tests cover the date helpers on their own, because the record's cohort fields are
 * expected to agree with them. The later tests create a record under an environment set to a known
 * moment, so dates can be compared as literals. The last test sends a spoiled record through Save
 * and lets a tracker load it, which shows both the logged reason and the fresh record that takes
 * its place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AnalyticsTestSupport.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/AnalyticsUserData.h"
#include "modules/analytics/framework/UserDataLoader.h"
#include "modules/analytics/internal/DateTimeBinary.h"

namespace MirelModules::Analytics {
namespace {

using testing::AnalyticsEnvironment;
using testing::Utc;
namespace dt = DateTimeBinary;

// A tick is 100 ns, so the 123456 microseconds added here become the last seven digits, 1234560,
// of the expected tick count.
TEST(DateTimeBinary, RoundTripsThroughTheUtcBinaryForm) {
    const engine::UtcTime moment = Utc(2024, 3, 4, 10, 30, 15) + std::chrono::microseconds(123456);
    const std::int64_t binary = dt::ToBinary(moment);
    // The cast to unsigned makes the shift bring in zeros; a signed shift would copy the top bit
    // and spoil the comparison for a negative value.
    EXPECT_EQ(static_cast<std::uint64_t>(binary) >> 62, 1u);  // top bits 01: UTC
    EXPECT_EQ(dt::TicksFromBinary(binary), 638451450151234560);
    EXPECT_EQ(dt::TicksFromBinary(binary), dt::TicksOf(moment));
    EXPECT_EQ(dt::DateTimeText(dt::TicksFromBinary(binary)), "03/04/2024 10:30:15");
    // 0 means never set and reads as the first day of year 1.
    EXPECT_EQ(dt::TicksFromBinary(0), 0);
    EXPECT_EQ(dt::DayText(0), "0001-01-01");
    // Weekdays run from 1 for Monday to 7 for Sunday, and 1 January of year 1 is a Monday.
    EXPECT_EQ(dt::Weekday(0), 1);
}

TEST(DateTimeBinary, CalendarValuesOfTheUtcDate) {
    struct Case {
        engine::UtcTime when;
        const char* day;
        std::int32_t dayOfYear, weekday, week;
    };
    // Weeks start on Monday, and the one holding 1 January is week 1 however short it is. In 2024
    // that gives (366 - 1) / 7 + 1 = 53 for 31 December.
    const Case cases[] = {
        // 1 January 2023 is a Sunday: it is week 1 on its own, 2 January starts week 2.
        {Utc(2023, 1, 1, 12), "2023-01-01", 1, 7, 1},
        {Utc(2023, 1, 2), "2023-01-02", 2, 1, 2},
        {Utc(2023, 1, 8, 23, 59, 59), "2023-01-08", 8, 7, 2},
        // 1 January 2024 is a Monday: the first seven days are week 1.
        {Utc(2024, 1, 1), "2024-01-01", 1, 1, 1},
        {Utc(2024, 1, 7), "2024-01-07", 7, 7, 1},
        {Utc(2024, 1, 8), "2024-01-08", 8, 1, 2},
        {Utc(2024, 12, 31, 23), "2024-12-31", 366, 2, 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        const auto ticks = dt::TicksOf(c.when);
        EXPECT_EQ(dt::DayText(ticks), c.day);
        EXPECT_EQ(dt::DayOfYear(ticks), c.dayOfYear);
        EXPECT_EQ(dt::Weekday(ticks), c.weekday);
        EXPECT_EQ(dt::WeekOfYear(ticks), c.week);
    }
}

TEST(AnalyticsUserDataRecord, DeviceTypeFromTheScreenDiagonal) {
    struct Case {
        int width, height;
        float dpi;
        const char* type;
    };
    // The limit is a strict "over 7". 420 by 560 has a diagonal of exactly 700 pixels, so at 100
    // dpi the division gives 7 without rounding and tells > from >=.
    const Case cases[] = {
        {540, 960, 160.0f, "phone"},  // 6.9 inches
        {1200, 1920, 160.0f, "tab"},  // 14.2 inches
        {420, 560, 100.0f, "phone"},  // exactly 7 inches is not over 7
        {540, 960, 0.0f, "tab"},      // density 0: infinite diagonal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << "@" << c.dpi);
        EXPECT_EQ(AnalyticsUserData::DeviceType(c.width, c.height, c.dpi), c.type);
    }
}

TEST(AnalyticsUserDataRecord, StoredFormListsEveryFieldInOrder) {
    // The environment comes first because the new record takes its dates and device values from
    // it.
    AnalyticsEnvironment env(Utc(2024, 3, 4, 10));
    AnalyticsUserData record = UserDataLoader::CreateNew<AnalyticsUserData>("AnalyticsModule_User_Data");
    const std::int64_t now = dt::ToBinary(Utc(2024, 3, 4, 10));
    const std::string n = std::to_string(now);
    // Comparing the whole text makes a renamed, moved or added field fail here. The day number is
    // 31 + 29 + 4 = 64, and the week is (64 - 1) / 7 + 1 = 10.
    EXPECT_EQ(
        record.ToJson(),
        "{\"prefsKey\":\"AnalyticsModule_User_Data\",\"appName\":\"Siegepath\",\"deviceId\":\"device-1\","
        "\"deviceType\":\"phone\",\"idfa_gaid\":\"\",\"cohortDateTime\":" +
            n +
            ",\"cohortDay\":\"2024-03-04\",\"cohortDayNumber\":64,\"cohortYearNumber\":2024,"
            "\"cohortWeekday\":1,\"cohortWeekNumber\":10,\"startVersion\":\"1.0.0\",\"appVersion\":\"1.0.0\","
            "\"sessionCount\":0,\"sessionDuringDayCount\":0,\"daysAfterInstall\":0,"
            "\"activeDaysAfterInstall\":0,\"timeSpentInGame\":0,\"installParamChanged\":\"\","
            "\"isNewUser\":true,\"lastSessionDateTime\":" +
            n +
            ",\"pauseSessionDateTime\":0,\"hasOpenSession\":false,\"lastSeen\":0,\"hasPausedTime\":false}");
    // The expected first line is 49 characters long, line break included.
    EXPECT_EQ(record.DebugText().substr(0, 49), "[UserData] lastLoginDateTime:03/04/2024 10:00:00\n");
}

TEST(AnalyticsUserDataRecord, TheFirstFailingCheckIsLoggedAndTheRecordReplaced) {
    struct Case {
        void (*spoil)(AnalyticsUserData&);
        const char* message;
    };
    // Blank text counts as missing, as the space and the tab show. The row that clears two fields
    // fixes the order: cohortDay is reported and appVersion is not.
    const Case cases[] = {
        {[](AnalyticsUserData& r) { r.appName = " "; }, "appName is invalid"},
        {[](AnalyticsUserData& r) { r.deviceId.clear(); }, "deviceId is invalid"},
        {[](AnalyticsUserData& r) {
             r.cohortDay.clear();
             r.appVersion.clear();
         },
         "cohortDay is invalid"},
        {[](AnalyticsUserData& r) { r.startVersion = "\t"; }, "startVersion is invalid"},
        {[](AnalyticsUserData& r) { r.cohortDayNumber = 0; }, "cohortDayNumber is invalid"},
        {[](AnalyticsUserData& r) { r.cohortYearNumber = -1; }, "cohortYearNumber is invalid"},
        {[](AnalyticsUserData& r) { r.appVersion.clear(); }, "appVersion is invalid"},
        {[](AnalyticsUserData& r) { r.deviceType.clear(); }, "deviceType is invalid"},
        {[](AnalyticsUserData& r) { r.sessionCount = -2; }, "session is invalid :: -2"},
        {[](AnalyticsUserData& r) { r.timeSpentInGame = -5; }, "timeSpentInGame is invalid :: -5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        AnalyticsEnvironment env(Utc(2024, 3, 4, 10));
        AnalyticsUserData stored = UserDataLoader::CreateNew<AnalyticsUserData>("AnalyticsModule_User_Data");
        // These two values differ from those of a new record, so finding the new ones after
        // loading proves the stored record was dropped and not repaired.
        stored.isNewUser = false;
        stored.cohortDay = "2020-01-01";
        c.spoil(stored);
        stored.Save();
        // Capturing starts after the save, so the error count below covers the tracker's load
        // alone.
        engine::LogCapture log;
        AnalyticsModuleTracker tracker;
        const AnalyticsUserData& loaded = tracker.UserData();
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, std::string(AnalyticsDebug::PREFIX) + c.message));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);  // the reason, then "data is not valid"
        EXPECT_TRUE(loaded.isNewUser);
        EXPECT_EQ(loaded.cohortDay, "2024-03-04");
    }
}

}  // namespace
}  // namespace MirelModules::Analytics
