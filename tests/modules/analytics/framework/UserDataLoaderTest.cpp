/*
 * Checks how UserDataLoader gets a record from a preferences entry. Load reads the stored text and
 * returns a valid record silently; if the entry is empty, unreadable or holds an invalid record,
 * it makes a new one, initialises it and saves it before returning, with messages in the log.
 * CreateNew goes straight to the new record. Each fixture has its own in-memory store and log
 * capture, so the tests can check the returned record as well as what was stored or logged.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/UserDataLoader.h"

namespace MirelModules::Analytics {
namespace {

using engine::LogLevel;

// Valid while its level is not negative; a new record starts at level 1.
struct LevelRecord final : AUserData {
    std::int32_t level = 0;
    // Level 1 differs from the member default of 0, so a test can tell an initialised new record
    // from one that was merely constructed.
    void InitializeUserData() override { level = 1; }
    bool IsValid() const override { return level >= 0; }
    void Populate(ParameterMap& dictionary) const override { dictionary["level"] = level; }
    void VisitFields(FieldVisitor& fields) override {
        AUserData::VisitFields(fields);
        fields.Field("level", level);
    }
};

const std::string kCreatedMessage =
    std::string(AnalyticsDebug::PREFIX) +
    "Creating new user (Level_Key)\nMirelModules.Analytics.(anonymous namespace).LevelRecord";

class UserDataLoaderTest : public ::testing::Test {
protected:
    engine::ScopedMemoryPreferences m_prefs;
    engine::LogCapture m_log;
};

TEST_F(UserDataLoaderTest, EmptyEntryMakesANewRecordSavedAtOnceWithItsKey) {
    const LevelRecord record = UserDataLoader::Load<LevelRecord>("Level_Key");
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(record.prefsKey, "Level_Key");
    EXPECT_EQ(m_prefs.Store().GetString("Level_Key"), R"({"prefsKey":"Level_Key","level":1})");
    const auto entries = m_log.Entries();
    // A first start is no error: just the one Info entry is allowed.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[0].text, kCreatedMessage);
}

TEST_F(UserDataLoaderTest, ValidStoredRecordIsReturnedWithoutAnyMessage) {
    m_prefs.Store().SetString("Level_Key", R"({"prefsKey":"Level_Key","level":8})");
    EXPECT_EQ(UserDataLoader::Load<LevelRecord>("Level_Key").level, 8);
    EXPECT_TRUE(m_log.Entries().empty());
}

TEST_F(UserDataLoaderTest, UnreadableTextIsReplacedByANewRecord) {
    // Cut off before the value of level, so it fails in parsing, before validity matters.
    m_prefs.Store().SetString("Level_Key", R"({"prefsKey":"Level_Key","level":)");
    EXPECT_EQ(UserDataLoader::Load<LevelRecord>("Level_Key").level, 1);
    EXPECT_TRUE(m_log.Has(LogLevel::Error,
                          std::string(AnalyticsDebug::PREFIX) + "Old user, but serialization failed!"));
    EXPECT_TRUE(m_log.Has(LogLevel::Info, kCreatedMessage));
    EXPECT_EQ(m_prefs.Store().GetString("Level_Key"), R"({"prefsKey":"Level_Key","level":1})");
}

TEST_F(UserDataLoaderTest, InvalidRecordIsReportedAndTheReplacementSavedBeforeLoadReturns) {
    // This text parses, but -3 fails IsValid, so a different error is logged than for unreadable
    // text.
    m_prefs.Store().SetString("Level_Key", R"({"prefsKey":"Level_Key","level":-3})");
    EXPECT_EQ(UserDataLoader::Load<LevelRecord>("Level_Key").level, 1);
    EXPECT_TRUE(m_log.Has(LogLevel::Error, std::string(AnalyticsDebug::PREFIX) +
                                               "Old user, but data is not valid!\nuserData: "
                                               "MirelModules.Analytics.(anonymous namespace).LevelRecord"));
    EXPECT_EQ(m_prefs.Store().GetString("Level_Key"), R"({"prefsKey":"Level_Key","level":1})");
}

TEST_F(UserDataLoaderTest, StoredFormWithoutItsKeyStillSavesWhereItCameFrom) {
    // Without prefsKey in the text the loader has to fill it in from its argument, because Save
    // writes to the entry the record names.
    m_prefs.Store().SetString("Level_Key", R"({"level":4})");
    LevelRecord record = UserDataLoader::Load<LevelRecord>("Level_Key");
    record.level = 5;
    record.Save();
    EXPECT_EQ(m_prefs.Store().GetString("Level_Key"), R"({"prefsKey":"Level_Key","level":5})");
    EXPECT_FALSE(m_prefs.Store().HasKey(""));
}

TEST_F(UserDataLoaderTest, CreateNewOverwritesWhateverWasStored) {
    // This stored record is valid and Load would return its level 8; CreateNew must replace it all
    // the same.
    m_prefs.Store().SetString("Level_Key", R"({"prefsKey":"Level_Key","level":8})");
    EXPECT_EQ(UserDataLoader::CreateNew<LevelRecord>("Level_Key").level, 1);
    EXPECT_EQ(m_prefs.Store().GetString("Level_Key"), R"({"prefsKey":"Level_Key","level":1})");
}

TEST_F(UserDataLoaderTest, EmptyUserDataStoresOnlyItsKey) {
    const auto record = UserDataLoader::Load<EmptyUserData>("NO_USER_DATA");
    ParameterMap properties;
    record.Populate(properties);
    EXPECT_TRUE(properties.empty());
    EXPECT_EQ(m_prefs.Store().GetString("NO_USER_DATA"), R"({"prefsKey":"NO_USER_DATA"})");
}

}  // namespace
}  // namespace MirelModules::Analytics
