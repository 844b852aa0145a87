/*
 * Checks how a configuration variant is chosen by weight, remembered and loaded offline. The
 * selector reads the variant list from the resources, asks a draw function for a number and stores
 * the chosen name in the preferences. The loader then reads the GameConfig file of that variant
 * and passes the name found inside it to the tracker. Resource overrides and fixed draws make the
 * outcome predictable. A name already stored wins over a draw, so a test that needs a draw must
 * start without one. The last tests cover settings validation and the user properties of the
 * tracker.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/game_configuration/ConfigData.h"
#include "modules/game_configuration/OfflineConfigDataLoader.h"
#include "tests/modules/game_configuration/ConfigTestSupport.h"

namespace MirelModules::GameConfiguration {
namespace {

using testing::ConfigTest;

constexpr const char* kVariantFile = "Configs/VariantConfig";
constexpr const char* kKey = OfflineVariantSelector::PREFS_KEY;

class VariantsTest : public ConfigTest {
protected:
    // Builds a draw that ignores the weight sum it is offered, so the caller must pick a value
    // that fits the weights in its own list.
    static OfflineVariantSelector::Draw Fixed(float value) {
        return [value](float) { return value; };
    }
    std::shared_ptr<GameConfigurationTracker> m_tracker = std::make_shared<GameConfigurationTracker>();
};

TEST_F(VariantsTest, WeightedChoiceFollowsTheDraw) {
    engine::Resources::ScopedOverride file(
        kVariantFile, std::string(R"({"Variants":[{"variant":"A","weight":1},{"variant":"B","weight":3}]})"));
    // Weights 1 and 3 give A the range from 0 up to but not including 1, and B the range from 1 up
    // to but not including 4. A draw of 0.99 is thus still A and 1.0 is already B. A draw equal to
    // the sum, 4, lies past the last range and chooses nothing.
    const struct {
        float draw;
        const char* chosen;
    } cases[] = {{0.0f, "A"}, {0.99f, "A"}, {1.0f, "B"}, {3.99f, "B"}, {4.0f, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        // The choice stored by the previous row would win over this row's draw, so the store is
        // emptied first.
        m_prefs.Store().DeleteAll();
        // No sum of these weights is negative, so the later check for 4 also proves that the draw
        // function was called.
        float offeredSum = -1.0f;
        OfflineVariantSelector selector(nullptr, [&](float sum) {
            offeredSum = sum;
            return c.draw;
        });
        EXPECT_EQ(selector.Select(), c.chosen);
        EXPECT_FLOAT_EQ(offeredSum, 4.0f);
        // A draw that chooses nothing must leave the key absent. GetString with a default could
        // not show this, so the key is checked on its own.
        EXPECT_EQ(m_prefs.Store().HasKey(kKey), std::string(c.chosen) != "");
        EXPECT_EQ(m_prefs.Store().GetString(kKey, ""), c.chosen);
    }
}

TEST_F(VariantsTest, StoredChoiceWinsAndZeroWeightsChooseNothing) {
    engine::Resources::ScopedOverride file(
        kVariantFile, std::string(R"({"Variants":[{"variant":"A","weight":0},{"variant":"B","weight":0}]})"));
    // With both weights 0 the sum is 0 and no variant has a range, so even the lowest draw hits
    // nothing.
    OfflineVariantSelector selector(nullptr, Fixed(0.0f));
    EXPECT_EQ(selector.Select(), "");
    EXPECT_FALSE(m_prefs.Store().HasKey(kKey));

    // This name is not in the variant list, yet it is returned as it stands: Select does not
    // compare a stored name with the list.
    m_prefs.Store().SetString(kKey, "Gone");
    // An override without content makes the file count as missing, and it hides the earlier
    // override of the same path.
    engine::Resources::ScopedOverride hidden(kVariantFile, std::nullopt);
    m_log.Clear();
    EXPECT_EQ(selector.Select(), "Gone");
    EXPECT_TRUE(m_log.Entries().empty());  // the file was not even looked for
}

TEST_F(VariantsTest, ListsVariantNames) {
    // Names are joined with a bar in file order, and a variant without a weight is still listed.
    // An empty list and an absent one give the same result.
    const struct {
        const char* file;
        const char* joined;
    } cases[] = {
        {R"({"Variants":[{"variant":"A","weight":1},{"variant":"B"},{"variant":"C"}]})", "A|B|C"},
        {R"({"Variants":[{"variant":"A","weight":1}]})", "A"},
        {R"({"Variants":[]})", ""},
        {R"({})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        engine::Resources::ScopedOverride file(kVariantFile, std::string(c.file));
        EXPECT_EQ(OfflineVariantSelector(nullptr).GetAllVariantsInString(), c.joined);
    }

    // A missing list is an error in the log with empty results, whereas a list that is present but
    // malformed throws, as the loop below shows.
    engine::Resources::ScopedOverride hidden(kVariantFile, std::nullopt);
    OfflineVariantSelector selector(nullptr);
    EXPECT_TRUE(selector.GetAllVariants().empty());
    EXPECT_EQ(selector.Select(), "");
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Error,
                             "Couldn't find 'Configs/VariantConfig' file on a Resource folder"));

    // The three texts are cut-off JSON, a negative weight, and a weight of 1e39, which is beyond
    // the largest float of about 3.4e38.
    for (const char* broken : {"{", R"({"Variants":[{"variant":"A","weight":-1}]})",
                               R"({"Variants":[{"variant":"A","weight":1e39}]})"}) {
        SCOPED_TRACE(broken);
        engine::Resources::ScopedOverride file(kVariantFile, std::string(broken));
        EXPECT_THROW(selector.GetAllVariants(), ConfigFormatError);
    }
}

TEST_F(VariantsTest, LoadReadsTheChosenVariantAndReportsItsOwnName) {
    engine::Resources::ScopedOverride file(kVariantFile,
                                           std::string(R"({"Variants":[{"variant":"B","weight":1}]})"));
    // The name inside the file differs from the B in its path, so the checks can tell which of the
    // two reaches the tracker.
    engine::Resources::ScopedOverride variant(
        "Configs/GameConfig_B", std::string(R"({"variant":"b-inside","settings":[{"id":"x"}]})"));
    OfflineConfigDataLoader loader(m_tracker);
    // B has weight 1 and is alone, so it owns the range from 0 to 1 and a draw of 0.5 selects it.
    loader.draw = Fixed(0.5f);
    auto config = loader.Load<ConfigData>();
    ASSERT_NE(config, nullptr);
    // Load also installs its result as the current configuration, which the static lookups then
    // share.
    EXPECT_EQ(AConfigData::Current(), config);
    EXPECT_EQ(m_tracker->UserData().config, "b-inside");
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info, "Loading Variant: B,force? (False)"));
    // The tracker saves its data as JSON text under its own key. The default of an empty object
    // turns an absent key into a failed comparison rather than a parse exception.
    const auto stored =
        nlohmann::json::parse(m_prefs.Store().GetString(GameConfigurationTracker::PREFS_KEY, "{}"));
    EXPECT_EQ(stored.value("config", ""), "b-inside");
    EXPECT_EQ(stored.value("prefsKey", ""), GameConfigurationTracker::PREFS_KEY);
}

TEST_F(VariantsTest, LoadFailuresAreLoggedAndTheTrackerIsNotTold) {
    OfflineConfigDataLoader loader(m_tracker);
    m_prefs.Store().SetString(kKey, "");
    EXPECT_EQ(loader.Load<ConfigData>(), nullptr);
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Error,
                             "Bad variant selection. Variant is null or empty :: variant = "));

    // A chosen variant whose file is missing fails, and tells the tracker nothing.
    engine::Resources::ScopedOverride onlyZ(kVariantFile,
                                            std::string(R"({"Variants":[{"variant":"Z","weight":1}]})"));
    loader.draw = Fixed(0.5f);
    // Clears the name stored at the start of the test, which would otherwise win over the draw.
    m_prefs.Store().DeleteAll();
    EXPECT_EQ(loader.Load<ConfigData>(), nullptr);
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Error,
                             "Couldn't find 'Configs/GameConfig_Z' file on a Resource folder. Variant = Z"));
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info, "Loading Variant: Z,force? (False)"));
    // The tracker writes this key when it is told of a configuration, so its absence shows that it
    // was not told.
    EXPECT_FALSE(m_prefs.Store().HasKey(GameConfigurationTracker::PREFS_KEY));

    // The file now exists but does not parse. That throws to the caller, unlike a missing file,
    // which is logged and gives null.
    engine::Resources::ScopedOverride broken("Configs/GameConfig_Z", std::string("{"));
    EXPECT_THROW(loader.Load<ConfigData>(), ConfigFormatError);
}

// A stored variant whose file an update removed: an error, then a fresh weighted choice that is
// stored in its place, instead of failing every start.
TEST_F(VariantsTest, AStoredVariantWhoseFileIsGoneIsChosenAgain) {
    engine::Resources::ScopedOverride file(
        kVariantFile, std::string(R"({"Variants":[{"variant":"A","weight":1},{"variant":"B","weight":1}]})"));
    m_prefs.Store().SetString(kKey, "Retired");
    OfflineConfigDataLoader loader(m_tracker);
    // Two weights of 1 give A the range from 0 to 1 and B the range from 1 to 2, so 1.5 selects B.
    loader.draw = Fixed(1.5f);
    const auto config = loader.Load<ConfigData>();
    ASSERT_NE(config, nullptr);
    // Only the variant list is overridden here, so the file for B comes from the real resources
    // and has to name itself B.
    EXPECT_EQ(config->variant, "B");
    EXPECT_EQ(loader.LoadedVariant(), "B");
    EXPECT_EQ(m_prefs.Store().GetString(kKey, ""), "B");
    EXPECT_EQ(m_tracker->UserData().config, "B");
    EXPECT_TRUE(LoggedConfig(
        engine::LogLevel::Error,
        "Couldn't find 'Configs/GameConfig_Retired' file on a Resource folder. Variant = Retired"));
    EXPECT_TRUE(
        LoggedConfig(engine::LogLevel::Error,
                     "The stored variant 'Retired' has no configuration file; a new variant is chosen"));

    // The new choice holds on the next start, without another draw.
    loader.draw = [](float) -> float { throw std::logic_error("no draw expected"); };
    EXPECT_EQ(loader.Load<ConfigData>()->variant, "B");
}

// Runs on the real resource files without overrides. LoadVariant takes the name directly, so
// neither a stored choice nor a draw plays a part.
TEST_F(VariantsTest, ShippedVariantsAllLoad) {
    OfflineVariantSelector selector(nullptr);
    const auto names = selector.GetAllVariants();
    // The assertion stops the test here, because the loop below would pass without checking
    // anything if the list were empty.
    ASSERT_GE(names.size(), 2u);
    OfflineConfigDataLoader loader(m_tracker);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto config = loader.LoadVariant<ConfigData>(name);
        ASSERT_NE(config, nullptr);
        EXPECT_FALSE(config->settings.empty());
        // Both weapon ids must stay present in each listed variant, so removing one from a single
        // file fails this test.
        EXPECT_NE(config->GetWeapons("ballista"), nullptr);
        EXPECT_NE(config->GetWeapons("catapult"), nullptr);
    }
}

TEST_F(VariantsTest, ValidationTexts) {
    GeneratedFileSettings settings;
    settings.m_outputFolder.Path = "Assets/Generated";
    // The list is purely an output: IsValid discards what it held, so the old entry must be gone
    // after a successful check.
    std::vector<std::string> errors{"stale"};
    EXPECT_TRUE(settings.IsValid(errors));
    EXPECT_TRUE(errors.empty());

    // The configuration name was left at its default, GameConfig, so the same text as variant name
    // collides with it.
    settings.m_variantName = "GameConfig";
    EXPECT_FALSE(settings.IsValid(errors));
    EXPECT_EQ(errors, std::vector<std::string>{"Variant Name cannot be the same as Config Name"});

    GeneratedFileSettings bad;
    bad.m_masterClassName = "Config Data";
    bad.m_configName = " ";
    bad.m_nameSeparator = "";
    bad.m_variantName = "";
    EXPECT_FALSE(bad.IsValid(errors));
    // The check does not stop at the first problem but collects all five. The comparison is exact,
    // so the order of the messages matters as well.
    EXPECT_EQ(errors,
              (std::vector<std::string>{"Master Class Name cannot contain spaces", "Please set Output folder",
                                        "Config Name cannot be empty", "Name separator cannot be empty",
                                        "Variant Name cannot be empty"}));

    OfflineConfigDataLoader loader(m_tracker);
    EXPECT_FALSE(loader.IsValid(errors));
    EXPECT_EQ(errors, std::vector<std::string>{"Invalid File settings"});
    // The copied settings still carry the rejected variant name, so the loader now has settings
    // but fails on their content.
    loader.fileSettings = std::make_shared<GeneratedFileSettings>(settings);
    EXPECT_FALSE(loader.IsValid(errors));

    // The name is built from configuration name, separator and variant, and the resource path puts
    // the Configs folder in front of it.
    EXPECT_EQ(GeneratedFileSettings().GetNameForVariant("B"), "GameConfig_B");
    EXPECT_EQ(GeneratedFileSettings::GetResourcePath("GameConfig_B"), "Configs/GameConfig_B");
}

TEST_F(VariantsTest, TrackerAddsItsTwoUserProperties) {
    Analytics::ParameterMap properties;
    m_tracker->UserData().Populate(properties);
    EXPECT_EQ(properties.size(), 2u);
    // No configuration has been loaded in this test, so the tracker still reports its placeholder.
    EXPECT_EQ(std::get<std::string>(properties.at("config")), "UNDEFINED");
    // This literal has to change together with the version that the tracker reports.
    EXPECT_EQ(std::get<std::string>(properties.at("game_configuration_module_version")), "1.6.8");

    // The asset the analytics settings name is this tracker.
    GameConfigurationTracker::Register();
    // Drops the instances already made, so the next Get has to go through the registration above.
    Analytics::TrackerRegistry::ForgetInstances();
    EXPECT_NE(std::dynamic_pointer_cast<GameConfigurationTracker>(
                  Analytics::TrackerRegistry::Get("GameConfigurationTracker")),
              nullptr);
    // Both ways of reaching the tracker must give the same object, or user data set through one
    // would not be seen through the other.
    EXPECT_EQ(GameConfigurationTracker::Instance(),
              Analytics::TrackerRegistry::Get("GameConfigurationTracker"));
    // Leaves no instance behind for tests that run later in the same process.
    Analytics::TrackerRegistry::ForgetInstances();
}

}  // namespace
}  // namespace MirelModules::GameConfiguration
