/*
 * Tests reading the game configuration from JSON and the scene behaviour that holds it. The first
 * group calls ReadConfig directly and follows a text through parsing, range checks, lookups by id,
 * the digest and the shared current configuration. The second group puts a holder in a scene,
 * where the text comes from a resource path and a failed read shows up as missing settings. In
 * ReadConfig the second argument decides how bad text is reported: true logs it and returns null,
 * false throws ConfigFormatError.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "modules/game_configuration/Config.h"
#include "tests/modules/game_configuration/ConfigTestSupport.h"

namespace MirelModules::GameConfiguration {
namespace {

using testing::ConfigTest;
using testing::kMirelPrefix;
using testing::kTwoOfEach;

// Gives the direct reading tests their own suite name; setup and the log capture come from the
// base fixture.
class ConfigDataTest : public ConfigTest {};

TEST_F(ConfigDataTest, ReadsFieldsFirstItemsAndLookupsById) {
    auto config = Config::ReadConfig(kTwoOfEach, false);
    // Has to be an ASSERT, because the lines after it dereference the pointer.
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->variant, "v1");
    ASSERT_EQ(config->settings.size(), 2u);
    const Settings& a = config->settings[0];
    EXPECT_EQ(a.id, "a");
    EXPECT_FLOAT_EQ(a.levelTime, 60.0f);
    EXPECT_FLOAT_EQ(a.troopDurationPath, 12.5f);
    EXPECT_EQ(a.obstaclesMin, 2);
    EXPECT_EQ(a.obstaclesMax, 5);
    EXPECT_TRUE(a.botAiDrawPath);
    EXPECT_FALSE(a.canControlRedWeapons);

    // Missing keys keep what construction made.
    const Settings& b = config->settings[1];
    EXPECT_FLOAT_EQ(b.levelTime, 30.0f);
    EXPECT_EQ(b.obstaclesMax, 0);
    EXPECT_FALSE(b.botAiDrawPath);

    // Comparing addresses shows that the accessors point into the configuration's own vectors and
    // make no copies, so such a pointer is good only as long as the configuration.
    EXPECT_EQ(config->Settings(), &config->settings[0]);
    EXPECT_EQ(config->GetSettings("b"), &config->settings[1]);
    // Ids are matched with their case: "b" exists, "B" does not.
    EXPECT_EQ(config->GetSettings("B"), nullptr);
    EXPECT_EQ(config->GetSettings("nobody"), nullptr);

    // Repeated ids: the map keeps the later item, the first-item property the earlier one.
    ASSERT_NE(config->GetWeapons("w"), nullptr);
    EXPECT_EQ(config->GetWeapons("w")->name, "second");
    EXPECT_EQ(config->Weapons()->name, "first");
}

// The dictionary leaves out the id and keeps each value in the type of its field, so a reader must
// ask the variant for exactly that type.
TEST_F(ConfigDataTest, DictHoldsEveryFieldButTheIdWithItsType) {
    auto config = Config::ReadConfig(kTwoOfEach, false);
    const ConfigDict& dict = config->settings[0].Dict();
    // The keys are expected in alphabetical order, not in the order the fields are declared or
    // written.
    std::vector<std::string> keys;
    for (const auto& [key, value] : dict) keys.emplace_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"botAiDrawPath", "canControlRedWeapons", "levelTime",
                                              "obstaclesMax", "obstaclesMin", "shipDamageRadius", "shipSpeed",
                                              "troopDurationPath", "waitFinishedLevelPopup"}));
    EXPECT_TRUE(std::holds_alternative<float>(dict.at("levelTime")));
    EXPECT_TRUE(std::holds_alternative<std::int32_t>(dict.at("obstaclesMin")));
    EXPECT_TRUE(std::holds_alternative<bool>(dict.at("botAiDrawPath")));
    EXPECT_EQ(std::get<std::string>(config->weapons[0].Dict().at("name")), "first");
    EXPECT_EQ(config->weapons[0].Dict().size(), 10u);
}

TEST_F(ConfigDataTest, ItemWithoutIdReadsButIsNeverFound) {
    // The item has no id and the text has a key the reader does not know; neither stops the read.
    auto config = Config::ReadConfig(R"({"settings":[{"levelTime":5}], "unknown": 3})", false);
    ASSERT_EQ(config->settings.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<float>(config->settings[0].Dict().at("levelTime")), 5.0f);
    // A missing id does not turn into an entry under the empty text, so looking up "" finds
    // nothing.
    EXPECT_EQ(config->GetSettings(""), nullptr);
    EXPECT_TRUE(config->weapons.empty());
    EXPECT_EQ(config->Weapons(), nullptr);
}

// Current is shared beyond a single read, so the first check holds only if nothing from an earlier
// test is left behind.
TEST_F(ConfigDataTest, EveryParseBecomesCurrent) {
    EXPECT_FALSE(AConfigData::HasCurrent());
    auto first = Config::ReadConfig(kTwoOfEach, false);
    EXPECT_EQ(AConfigData::Current(), first);
    auto second = Config::ReadConfig(R"({"variant":"v2"})", false);
    EXPECT_EQ(AConfigData::Current(), second);
    EXPECT_EQ(first->variant, "v1");  // the earlier holder's copy is untouched
    // A failed read does not clear the current configuration.
    EXPECT_EQ(Config::ReadConfig("{", true), nullptr);
    // The failed read above returned null, yet the second configuration stays current. A holder
    // behaves differently: its own data is replaced by null.
    EXPECT_EQ(AConfigData::Current(), second);
}

TEST_F(ConfigDataTest, DigestIsTheSha256OfTheTextRead) {
    const auto config = Config::ReadConfig(R"({"variant":"v2"})", false);
    ASSERT_NE(config, nullptr);
    // sha256sum of the same 16 bytes
    EXPECT_EQ(config->TextDigest(), "ae36d9599a69391dab3d6534bf969e407249f3d7b88623acc3197895a52ab8c3");
    // Equal addresses mean that both calls return the same stored string.
    EXPECT_EQ(&config->TextDigest(), &config->TextDigest());  // worked out once
    // Two separate reads of equal text give equal digests, and changing one character gives
    // another.
    EXPECT_EQ(Config::ReadConfig(R"({"variant":"v2"})", false)->TextDigest(), config->TextDigest());
    EXPECT_NE(Config::ReadConfig(R"({"variant":"v3"})", false)->TextDigest(), config->TextDigest());
    EXPECT_EQ(ConfigData().TextDigest(), "");  // built in code, read from no text
}

TEST_F(ConfigDataTest, FailedReadsAreLoggedOrThrown) {
    EXPECT_EQ(Config::ReadConfig("", true), nullptr);
    EXPECT_TRUE(m_log.Has(engine::LogLevel::Error, kMirelPrefix + "Config is empty"));
    // Empty text is not a format error: even with false as second argument the result is null and
    // nothing is thrown, so callers must check for null in both modes.
    EXPECT_EQ(Config::ReadConfig("", false), nullptr);

    EXPECT_EQ(Config::ReadConfig("{", true), nullptr);
    // Matches a fragment, since the details of the parse error follow this text.
    EXPECT_TRUE(m_log.HasFragment(kMirelPrefix + "Update config exception "));
    EXPECT_THROW(Config::ReadConfig("{", false), ConfigFormatError);

    // Values of the wrong kind do not read either.
    for (const char* text :
         {R"({"settings":[{"levelTime":"long"}]})", R"({"settings":[{"obstaclesMin":2.5}]})",
          R"({"settings":[{"obstaclesMin":3000000000}]})", R"({"settings":{"id":"a"}})",
          R"({"weapons":[{"dragAndDrop":1}]})", R"({"weapons":[3]})", "[1,2]"}) {
        // The rows cover text for a number, a fraction for an integer, 3000000000 above the 32-bit
        // maximum of 2147483647, an object for a list, a number for a bool, a number for an item,
        // and a list as the root.
        SCOPED_TRACE(text);
        EXPECT_THROW(Config::ReadConfig(text, false), ConfigFormatError);
    }
}

// Numbers the game cannot use are refused where they are read, with the field and the value named,
// before any conversion: they would otherwise reach the timer, the physics or a cast as they are.
TEST_F(ConfigDataTest, NumbersOutsideTheirFieldsRangeAreRefused) {
    // Each message is a fragment of the expected error. 1e39 is beyond the largest float, about
    // 3.4e38. 9223372036854775807.0 becomes 2^63 as a double, one past the largest 64-bit signed
    // integer, and 18446744073709551615 would turn into -1 in a signed type of that size.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"settings":[{"levelTime":3e9}]})",
         "The value of 'levelTime' (3000000000.0) is not a time in seconds from 0 to 86400"},
        {R"({"settings":[{"levelTime":1e39}]})", "The value of 'levelTime' (1e+39) is not a time"},
        {R"({"settings":[{"waitFinishedLevelPopup":-0.5}]})",
         "'waitFinishedLevelPopup' (-0.5) is not a time"},
        {R"({"settings":[{"shipDamageRadius":1e20}]})", "'shipDamageRadius' (1e+20) is not a distance"},
        {R"({"settings":[{"obstaclesMax":-1}]})", "'obstaclesMax' (-1) is not a count from 0 to 10000"},
        {R"({"settings":[{"obstaclesMin":1e20}]})", "The value of 'obstaclesMin' is not a 32-bit integer"},
        {R"({"settings":[{"obstaclesMin":9223372036854775807.0}]})",
         "'obstaclesMin' is not a 32-bit integer"},
        {R"({"settings":[{"obstaclesMin":18446744073709551615}]})", "'obstaclesMin' is not a 32-bit integer"},
        {R"({"weapons":[{"damageRadius":1e19}]})", "'damageRadius' (1e+19) is not a distance"},
        {R"({"weapons":[{"reloadTime":-2}]})", "'reloadTime' (-2) is not a time"},
        {R"({"weapons":[{"force":1e300}]})", "'force' (1e+300) is not a force"},
        {"[", "nests arrays and objects deeper than 100 levels"},
    };
    // 100000 levels are far past the limit of 100, so the reader must refuse the text without
    // recursing all the way down.
    const std::string deep = R"({"settings":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The row "[" is only a marker: it is swapped for the deep text, which would be too
            // long to show in the trace.
            Config::ReadConfig(std::string_view(c.text) == "[" ? deep : std::string(c.text), false);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "read without complaint";
        } catch (const ConfigFormatError& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.message), std::string::npos) << refused.what();
        }
    }
    // The ends of each range still read, and a whole number written as 3.0 is still an integer.
    auto edges = Config::ReadConfig(
        R"({"settings":[{"levelTime":86400,"shipDamageRadius":0,"obstaclesMax":3.0,"shipSpeed":1000}]})",
        false);
    ASSERT_NE(edges, nullptr);
    // Exact comparison works because 86400 is a whole number that a float holds without rounding.
    EXPECT_EQ(edges->Settings()->levelTime, 86400.0f);
    EXPECT_EQ(edges->Settings()->obstaclesMax, 3);
}

// A least above its most is refused with both fields named: a weapon's aim would clamp into an
// empty range, and the obstacle draw would take a range that runs backwards.
TEST_F(ConfigDataTest, FieldsThatBoundEachOtherAreCheckedTogether) {
    // The last row gives no radiusMax, so the default of 0.0 takes part in the check and a least
    // of 1 is already too high. A configuration that raises a least value must therefore also give
    // its most.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"settings":[{"id":"s","obstaclesMin":5,"obstaclesMax":2}]})",
         "The value of 'obstaclesMin' (5) is above the value of 'obstaclesMax' (2) in the item 's'"},
        {R"({"weapons":[{"id":"catapult","radiusMin":6.5,"radiusMax":5}]})",
         "The value of 'radiusMin' (6.5) is above the value of 'radiusMax' (5) in the item 'catapult'"},
        {R"({"weapons":[{"radiusMin":1}]})",
         "The value of 'radiusMin' (1) is above the value of 'radiusMax' (0.0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Config::ReadConfig(c.text, false);
            ADD_FAILURE() << "read without complaint";
        } catch (const ConfigFormatError& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.message), std::string::npos) << refused.what();
        }
    }
    // Equal bounds are a range of one value.
    auto equal = Config::ReadConfig(
        R"({"settings":[{"obstaclesMin":3,"obstaclesMax":3}],"weapons":[{"radiusMin":2,"radiusMax":2}]})",
        false);
    ASSERT_NE(equal, nullptr);
    EXPECT_EQ(equal->Settings()->obstaclesMin, 3);
}

// Adds what a behaviour needs to live in: a clock and a scene. The clock is declared first, so it
// is built before the scene and destroyed after it.
class ConfigHolderTest : public ConfigTest {
protected:
    // The holder reads its configuration while it is being added, so a resource override must be
    // in place before this call. The reference belongs to the scene's object.
    Config& AddHolder(const std::string& path) {
        return m_scene.CreateObject("Config").AddBehaviour<Config>(path);
    }

    // Virtual mode keeps the tests independent of real time.
    engine::Time m_time{engine::Time::Mode::Virtual};
    engine::Scene m_scene;
};

TEST_F(ConfigHolderTest, ReadsWhenEnabledAndHandsOutCopies) {
    engine::Resources::ScopedOverride text("Tests/Config", std::string(kTwoOfEach));
    Config& holder = AddHolder("Tests/Config");
    ASSERT_TRUE(holder.HasSettings());
    EXPECT_EQ(holder.Settings().id, "a");

    // This is a copy of the list: renaming an item and clearing it must leave the holder's own two
    // weapons as they were.
    auto weapons = holder.Weapons();
    ASSERT_EQ(weapons.size(), 2u);
    EXPECT_EQ(weapons[0].name, "first");
    weapons[0].name = "changed";
    weapons.clear();
    EXPECT_EQ(holder.Weapons().size(), 2u);
    EXPECT_EQ(holder.Weapons()[0].name, "first");
}

TEST_F(ConfigHolderTest, FailedReloadReplacesTheEarlierConfiguration) {
    // Optional, so that the good text can be withdrawn in the middle of the test, before the
    // broken one takes over the same path.
    std::optional<engine::Resources::ScopedOverride> text;
    text.emplace("Tests/Config", std::string(kTwoOfEach));
    Config& holder = AddHolder("Tests/Config");
    ASSERT_TRUE(holder.HasSettings());

    text.reset();
    engine::Resources::ScopedOverride broken("Tests/Config", std::string("{"));
    // Loading again is an explicit call; the holder is not expected to notice the changed resource
    // by itself.
    holder.LoadConfig();
    EXPECT_EQ(holder.GetConfigData(), nullptr);
    EXPECT_FALSE(holder.HasSettings());
    // With no configuration the two accessors differ: Settings has nothing to refer to and throws,
    // while Weapons returns an empty list. HasSettings is the check to make before calling
    // Settings.
    EXPECT_THROW((void)holder.Settings(), ConfigMissingError);
    EXPECT_TRUE(holder.Weapons().empty());
}

TEST_F(ConfigHolderTest, MissingResourceCountsAsEmpty) {
    // An override of nullopt makes the path look absent, and the log then shows the same message
    // as for empty text.
    engine::Resources::ScopedOverride hidden("Tests/Nothing", std::nullopt);
    Config& holder = AddHolder("Tests/Nothing");
    EXPECT_FALSE(holder.HasSettings());
    EXPECT_TRUE(m_log.Has(engine::LogLevel::Error, kMirelPrefix + "Config is empty"));
}

// Guards the real data and not the code. Its demands are stricter than the reader's: zero speed or
// equal radii would read, but fail here.
TEST_F(ConfigHolderTest, ShippedConfigurationIsPlayable) {
    Config& holder = AddHolder(Config::DEFAULT_CONFIG_PATH);
    ASSERT_TRUE(holder.HasSettings());
    const Settings& s = holder.Settings();
    EXPECT_GE(s.levelTime, 30.0f);
    EXPECT_GT(s.shipSpeed, 0.0f);
    EXPECT_GT(s.shipDamageRadius, 0.0f);
    EXPECT_GT(s.troopDurationPath, 0.0f);
    EXPECT_LE(s.obstaclesMin, s.obstaclesMax);
    for (const char* id : {"ballista", "catapult"}) {
        SCOPED_TRACE(id);
        // Both ids must exist in the shipped data, so renaming or removing one of these weapons
        // there breaks this test.
        const auto* weapon = holder.GetConfigData()->GetWeapons(id);
        ASSERT_NE(weapon, nullptr);
        // Strictly less, because a weapon with equal radii could reach just one distance.
        EXPECT_LT(weapon->radiusMin, weapon->radiusMax);
        EXPECT_GT(weapon->reloadTime, 0.0f);
        EXPECT_GT(weapon->force, 0.0f);
    }
}

}  // namespace
}  // namespace MirelModules::GameConfiguration
