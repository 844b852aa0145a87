/*
 * Pins down how typed lookups behave, both through AConfigData::TryGetValue and through GameConfig
 * values linked to a path. A test parses its text with Config::ReadConfig first, because a lookup
 * reads the configuration that was parsed last. A hit needs the exact stored type. The number of
 * Exception entries in the captured log then tells a logged failure from a quiet miss.
 */
#include <gtest/gtest.h>

#include "modules/game_configuration/Config.h"
#include "modules/game_configuration/DynamicValues.h"
#include "tests/modules/game_configuration/ConfigTestSupport.h"

namespace MirelModules::GameConfiguration {
namespace {

using testing::ConfigTest;
using testing::kTwoOfEach;

class TypedLookupTest : public ConfigTest {
protected:
    // Counts the entries since the last m_log.Clear(), so a test with several phases must clear in
    // between or expect a running total.
    std::size_t Exceptions() const { return m_log.Count(engine::LogLevel::Exception); }
};

TEST_F(TypedLookupTest, ReadsCellsWithTheirExactType) {
    Config::ReadConfig(kTwoOfEach, false);
    float levelTime = 0;
    EXPECT_TRUE(AConfigData::TryGetValue("Settings", "a", "levelTime", levelTime));
    EXPECT_FLOAT_EQ(levelTime, 60.0f);
    std::int32_t obstacles = 0;
    EXPECT_TRUE(AConfigData::TryGetValue("Settings.a.obstaclesMax", obstacles));
    EXPECT_EQ(obstacles, 5);
    bool bot = false;
    // Parts after the third are ignored, so this still reads botAiDrawPath of item a.
    EXPECT_TRUE(AConfigData::TryGetValue("Settings.a.botAiDrawPath.ignored.too", bot));
    EXPECT_TRUE(bot);
    std::string name;
    EXPECT_TRUE(AConfigData::TryGetValue("Weapons.w.name", name));
    EXPECT_EQ(name, "second");
    EXPECT_EQ(Exceptions(), 0u);
}

TEST_F(TypedLookupTest, MissesGiveTheDefaultAndLogOnlyWhereTheyShould) {
    Config::ReadConfig(kTwoOfEach, false);
    const struct {
        const char* path;
        bool logged;
    } floatCases[] = {
        {"settings.a.levelTime", false},      // tab names are the class names
        {"Castles.a.levelTime", false},       // no such tab
        {"Settings.nobody.levelTime", true},  // no such item
        {"Settings.a.noSuchField", true},     // a value type that is absent
        {"Settings.a.obstaclesMin", true},    // stored as an integer
        {"Settings..levelTime", true},        // the empty id
        {"Settings.a", false},                // too short a path
    };
    for (const auto& c : floatCases) {
        SCOPED_TRACE(c.path);
        m_log.Clear();
        // The start value differs from the default, so the check for 0 proves that a miss
        // overwrites the output instead of leaving it alone.
        float value = 99.0f;
        EXPECT_FALSE(AConfigData::TryGetValue(c.path, value));
        EXPECT_EQ(value, 0.0f);
        EXPECT_EQ(Exceptions(), c.logged ? 1u : 0u);
    }

    m_log.Clear();
    // levelTime is stored as a float. It is neither widened to double nor converted to an integer,
    // so each of the two reads fails and logs once, which makes 2.
    double asDouble = 1.0;
    EXPECT_FALSE(AConfigData::TryGetValue("Settings.a.levelTime", asDouble));
    std::int32_t asInt = 1;
    EXPECT_FALSE(AConfigData::TryGetValue("Settings.a.levelTime", asInt));
    EXPECT_EQ(Exceptions(), 2u);

    // Texts, lists and durations that are absent are a plain miss.
    m_log.Clear();
    std::string text = "x";
    EXPECT_FALSE(AConfigData::TryGetValue("Weapons.w.noSuchText", text));
    EXPECT_EQ(text, "");
    Duration duration(5.0f);
    EXPECT_FALSE(AConfigData::TryGetValue("Weapons.w.cooldown", duration));
    std::vector<float> list{1.0f};
    EXPECT_FALSE(AConfigData::TryGetValue("Weapons.w.steps", list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Exceptions(), 0u);
    // ...but one stored with another type is a logged failure.
    EXPECT_FALSE(AConfigData::TryGetValue("Weapons.w.radiusMin", text));
    // The absent lookups above added no entry, so this one comes from radiusMin alone.
    EXPECT_EQ(Exceptions(), 1u);
}

TEST_F(TypedLookupTest, NothingParsedYetGivesDefaults) {
    float value = 3.0f;
    // Without a parsed configuration the miss is quiet, but the output is still reset from 3 to 0.
    EXPECT_FALSE(AConfigData::TryGetValue("Settings.a.levelTime", value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(Exceptions(), 0u);
}

TEST_F(TypedLookupTest, ConfiguredValueIsReadOnceAndKept) {
    GameConfigFloat levelTime(7.0f);
    levelTime.Link("Settings", "a", "levelTime");
    EXPECT_FLOAT_EQ(levelTime.Value(), 7.0f);  // nothing parsed yet
    // The fallback must not be cached, or the read after the parse below would still give 7
    // instead of 60.
    EXPECT_FALSE(levelTime.HasCachedValue());

    Config::ReadConfig(kTwoOfEach, false);
    // Passing the object itself uses its conversion to float, which reads and caches just as
    // Value() does.
    EXPECT_FLOAT_EQ(levelTime, 60.0f);
    EXPECT_TRUE(levelTime.HasCachedValue());

    // The second parse sets levelTime to 15. The object that already cached 60 keeps it, while a
    // new object linked to the same path reads 15.
    Config::ReadConfig(R"({"settings":[{"id":"a","levelTime":15}]})", false);
    EXPECT_FLOAT_EQ(levelTime.Value(), 60.0f);
    GameConfigFloat fresh(7.0f);
    fresh.Link("Settings", "a", "levelTime");
    EXPECT_FLOAT_EQ(fresh.Value(), 15.0f);
}

TEST_F(TypedLookupTest, MismatchedValueIsRetriedAndLoggedOnEveryRead) {
    Config::ReadConfig(kTwoOfEach, false);
    GameConfigDouble asDouble(2.5);
    asDouble.Link("Settings", "a", "levelTime");
    // A failed read returns the fallback and is not cached, so the second call looks the value up
    // again and logs again: two reads, two entries.
    EXPECT_DOUBLE_EQ(asDouble.Value(), 2.5);
    EXPECT_DOUBLE_EQ(asDouble.Value(), 2.5);
    EXPECT_FALSE(asDouble.HasCachedValue());
    EXPECT_EQ(Exceptions(), 2u);
}

TEST_F(TypedLookupTest, TextValuesAndLinksThatAreOff) {
    Config::ReadConfig(kTwoOfEach, false);
    GameConfigString name(std::string("fallback"));
    name.Link("Weapons", "w", "name");
    EXPECT_EQ(name.Value(), "second");

    // An absent text is a quiet miss, and the caller gets the fallback of the object rather than
    // the empty text that TryGetValue writes.
    GameConfigString missing(std::string("fallback"));
    missing.Link("Weapons", "w", "title");
    EXPECT_EQ(missing.Value(), "fallback");
    EXPECT_EQ(Exceptions(), 0u);

    GameConfigFloat off(4.0f);
    off.Link("Settings", "a", "levelTime");
    // With this flag off the link is not followed: the result is the fallback 4 although the path
    // holds 60, and nothing is cached.
    off.m_isDynamicValid = false;
    EXPECT_FLOAT_EQ(off.Value(), 4.0f);
    EXPECT_FALSE(off.HasCachedValue());
}

}  // namespace
}  // namespace MirelModules::GameConfiguration
