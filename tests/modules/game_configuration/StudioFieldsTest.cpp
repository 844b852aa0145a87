// A studio's own fields and tabs in the configuration text: the typed lookup finds them, and a
// studio's own record type reads them.
#include <gtest/gtest.h>

#include "modules/game_configuration/Config.h"
#include "modules/game_configuration/ConfigRecords.h"
#include "tests/modules/game_configuration/ConfigTestSupport.h"

namespace MirelModules::GameConfiguration {
namespace {

using testing::ConfigTest;

// This game's settings item with a studio's field beside its own, and a tab of the studio's.
constexpr const char* kStudioText = R"({
  "settings": [{"id": "main", "levelTime": 60, "snakeTickMs": 120, "snakeName": "Ka", "wrap": true}],
  "snake": [
    {"id": "easy", "tickMs": 150, "speedUp": 0.5, "huge": 5000000000, "nested": {"a": 1}},
    {"id": "hard", "tickMs": 80, "speedUp": 1.5}
  ],
  "notATab": [1, 2],
  "alsoNotATab": 7
})";

class StudioFieldsTest : public ConfigTest {
protected:
    std::size_t Exceptions() const { return m_log.Count(engine::LogLevel::Exception); }
};

TEST_F(StudioFieldsTest, LookupFindsFieldsAndTabsTheRecordsDoNotKnow) {
    Config::ReadConfig(kStudioText, false);
    std::int32_t tick = 0;
    EXPECT_TRUE(AConfigData::TryGetValue("Settings.main.snakeTickMs", tick));
    EXPECT_EQ(tick, 120);
    std::string name;
    EXPECT_TRUE(AConfigData::TryGetValue("Settings.main.snakeName", name));
    EXPECT_EQ(name, "Ka");
    bool wrap = false;
    EXPECT_TRUE(AConfigData::TryGetValue("Settings.main.wrap", wrap));
    EXPECT_TRUE(wrap);

    EXPECT_TRUE(AConfigData::TryGetValue("Snake.hard.tickMs", tick));
    EXPECT_EQ(tick, 80);
    float speedUp = 0;
    EXPECT_TRUE(AConfigData::TryGetValue("Snake.easy.speedUp", speedUp));
    EXPECT_FLOAT_EQ(speedUp, 0.5f);
    float huge = 0;  // too large for a 32-bit integer: kept as a float
    EXPECT_TRUE(AConfigData::TryGetValue("Snake.easy.huge", huge));
    EXPECT_FLOAT_EQ(huge, 5.0e9f);
    EXPECT_EQ(Exceptions(), 0u);

    // The game's own field keeps its record's type.
    float levelTime = 0;
    EXPECT_TRUE(AConfigData::TryGetValue("Settings.main.levelTime", levelTime));
    EXPECT_FLOAT_EQ(levelTime, 60.0f);
}

TEST_F(StudioFieldsTest, MissesInAStudioTabAreTheLookupsUsualOnes) {
    Config::ReadConfig(kStudioText, false);
    const struct {
        const char* path;
        bool logged;
    } cases[] = {
        {"snake.easy.tickMs", false},   // lookup names are capitalised
        {"NotATab.x.y", false},         // an array of numbers is no tab
        {"AlsoNotATab.x.y", false},     // nor is a number
        {"Snake.nobody.tickMs", true},  // no such item
        {"Snake.easy.nested", true},    // an object is no cell
        {"Snake.easy.missing", true},   // a value type that is absent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        m_log.Clear();
        std::int32_t value = 9;
        EXPECT_FALSE(AConfigData::TryGetValue(c.path, value));
        EXPECT_EQ(value, 0);
        EXPECT_EQ(Exceptions(), c.logged ? 1u : 0u);
    }
}

TEST_F(StudioFieldsTest, AWrongTypeNamesTheFieldTheTypeAskedAndTheValueFound) {
    Config::ReadConfig(kStudioText, false);
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"Settings.main.levelTime",
         "'levelTime' was asked for as a 32-bit integer but holds the 32-bit float 60"},
        {"Snake.easy.speedUp", "'speedUp' was asked for as a 32-bit integer but holds the 32-bit float 0.5"},
        {"Settings.main.snakeName",
         "'snakeName' was asked for as a 32-bit integer but holds the text \"Ka\""},
        {"Settings.main.wrap", "'wrap' was asked for as a 32-bit integer but holds the bool true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        m_log.Clear();
        std::int32_t value = 0;
        EXPECT_FALSE(AConfigData::TryGetValue(c.path, value));
        EXPECT_TRUE(m_log.HasFragment(c.message));
    }
}

// A studio's record over its own tab, with a range on one field.
class SnakeLevel final : public ABaseConfigClass {
public:
    std::int32_t tickMs = 200;
    float speedUp = 0.0f;
    float growth = 1.0f;  // absent in the text: keeps its initial value

    template <typename Self, typename Visit>
    static void VisitFields(Self& s, Visit&& visit) {
        visit("tickMs", s.tickMs, Ranges::Count);
        visit("speedUp", s.speedUp);
        visit("growth", s.growth);
    }

protected:
    void OnAfterDeserialize() override { FillDict(*this); }
};

TEST_F(StudioFieldsTest, AStudiosRecordTypeReadsItsTab) {
    auto config = Config::ReadConfig(kStudioText, false);
    const std::vector<SnakeLevel> levels = ReadRecords<SnakeLevel>(*config, "Snake");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].id, "easy");
    EXPECT_EQ(levels[0].tickMs, 150);
    EXPECT_FLOAT_EQ(levels[0].speedUp, 0.5f);
    EXPECT_FLOAT_EQ(levels[0].growth, 1.0f);
    EXPECT_EQ(levels[1].tickMs, 80);
    // The record's dictionary holds its fields with its own types.
    EXPECT_TRUE(std::holds_alternative<float>(levels[1].Dict().at("growth")));
    EXPECT_TRUE(ReadRecords<SnakeLevel>(*config, "Ladders").empty());
}

TEST_F(StudioFieldsTest, AStudiosRecordRefusesValuesItsFieldsCannotHold) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"snake":[{"tickMs": "fast"}]})",
         "The value of 'tickMs' is not a number: it is the text \"fast\""},
        {R"({"snake":[{"tickMs": 1.5}]})", "The value of 'tickMs' is not a 32-bit integer"},
        {R"({"snake":[{"tickMs": 20000}]})", "The value of 'tickMs' (20000) is not a count"},
        {R"({"snake":[{"speedUp": true}]})", "The value of 'speedUp' is not a number: it is the bool true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto config = Config::ReadConfig(c.text, false);
        try {
            ReadRecords<SnakeLevel>(*config, "Snake");
            ADD_FAILURE() << "read";
        } catch (const ConfigFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace MirelModules::GameConfiguration
