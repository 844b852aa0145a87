// The data-asset forms of durations, vectors and dynamic values, read and written with nlohmann-json.
#include <gtest/gtest.h>

#include "modules/game_configuration/Config.h"
#include "modules/game_configuration/ConfigAssetJson.h"
#include "tests/modules/game_configuration/ConfigTestSupport.h"

namespace MirelModules::GameConfiguration {
namespace {

using Json = nlohmann::json;

class AssetJsonTest : public testing::ConfigTest {};

TEST(AssetJson, DurationIsItsSeconds) {
    // Two hours become 2 * 3600 = 7200 seconds. The object with its single numeric key is the
    // whole asset form, and the unit words do not survive it.
    EXPECT_EQ(Json(Duration(std::string_view("2 hours"))), Json::parse(R"({"secondsValue": 7200.0})"));
    EXPECT_EQ(Json::parse(R"({"secondsValue": 90})").get<Duration>(), Duration(90.0f));
    // An object without the key is accepted and gives a default-made Duration, unlike the
    // malformed forms further down.
    EXPECT_EQ(Json::parse("{}").get<Duration>(), Duration());
    const std::vector<Duration> list{Duration(1.0f), Duration(60.0f)};
    EXPECT_EQ(Json(list).get<std::vector<Duration>>(), list);
    // Refused in turn: the text form, a number written as a string, a number beyond float's
    // largest value (about 3.4e38), and a bare number where an object is expected.
    for (const char* bad :
         {R"("2 hours")", R"({"secondsValue": "90"})", R"({"secondsValue": 1e39})", "7200"}) {
        EXPECT_THROW(Json::parse(bad).get<Duration>(), ConfigFormatError) << bad;
    }
}

TEST_F(AssetJsonTest, DynamicValuesRoundTripTheirAssetFormAndStartUncached) {
    GameConfigFloat levelTime(30.0f);
    // The arguments are tab, id and field in that order, as the form below shows. The dotted
    // m_dynamicId is assigned separately here.
    levelTime.Link("Settings", "a", "levelTime");
    levelTime.m_dynamicId = "Settings.a.levelTime";
    const Json form = levelTime;
    EXPECT_EQ(form, Json::parse(R"({"m_defaultValue": 30.0, "m_dynamicId": "Settings.a.levelTime",
        "m_isDynamicValid": true, "m_isDynamic": false, "m_tab": "Settings", "m_id": "a",
        "m_field": "levelTime"})"));

    auto read = form.get<GameConfigFloat>();
    EXPECT_FALSE(read.HasCachedValue());
    EXPECT_EQ(read.Value(), 30.0f);  // no configuration yet: the default
    // The read above returned the default 30 while nothing was loaded. That answer must not stick,
    // or the linked cell's 60 would not show once a configuration is current.
    Config::ReadConfig(testing::kTwoOfEach, false);
    EXPECT_EQ(read.Value(), 60.0f);  // the linked cell
    EXPECT_TRUE(read.HasCachedValue());
    EXPECT_EQ(Json(read), form) << "the cache is not part of the form";

    // Every value type has its form.
    GameConfigDuration wait(Duration(std::string_view("5 min")));
    EXPECT_EQ(Json(wait).at("m_defaultValue"), Json::parse(R"({"secondsValue": 300.0})"));
    EXPECT_EQ(Json(wait).get<GameConfigDuration>().m_defaultValue, Duration(300.0f));
    GameConfigVector3List points(std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(Json(points).get<GameConfigVector3List>().m_defaultValue, points.m_defaultValue);
    // 2^40 is 1099511627776, far above the 32-bit limit of 2147483647, so narrowing on the way out
    // or back would change it.
    GameConfigLong big(std::int64_t{1} << 40);
    EXPECT_EQ(Json(big).get<GameConfigLong>().m_defaultValue, std::int64_t{1} << 40);
    GameConfigStringList names(std::vector<std::string>{"a", "b"});
    EXPECT_EQ(Json(names).get<GameConfigStringList>().m_defaultValue, names.m_defaultValue);

    // Missing keys keep what the value had; wrong kinds and out-of-range numbers are refused.
    EXPECT_EQ(Json::parse(R"({"m_tab": "Weapons"})").get<GameConfigInt>().m_tab, "Weapons");
    const struct {
        const char* form;
        const char* what;
    } refused[] = {
        {R"({"m_defaultValue": 2.5})", "m_defaultValue"},
        {R"({"m_defaultValue": 3000000000})", "m_defaultValue"},
        {R"({"m_isDynamicValid": 1})", "m_isDynamicValid"},
        {R"({"m_tab": 5})", "m_tab"},
        {"[]", "dynamic value"},
    };
    // Each refusal has to name the offending key, or "dynamic value" when the form is no object at
    // all. 3000000000 fails because it exceeds 2147483647, and 1 is not taken as a boolean.
    for (const auto& entry : refused) {
        try {
            (void)Json::parse(entry.form).get<GameConfigInt>();
            ADD_FAILURE() << entry.form << " was read";
        } catch (const ConfigFormatError& failure) {
            EXPECT_NE(std::string(failure.what()).find(entry.what), std::string::npos) << failure.what();
        }
    }
    // One bad element refuses the whole value, and the failure inside the nested list or vector
    // still surfaces as ConfigFormatError.
    EXPECT_THROW(Json::parse(R"({"m_defaultValue": [1, "2"]})").get<GameConfigIntList>(), ConfigFormatError);
    EXPECT_THROW(Json::parse(R"({"m_defaultValue": {"x": 1, "y": "2"}})").get<GameConfigVector2>(),
                 ConfigFormatError);
}

}  // namespace
}  // namespace MirelModules::GameConfiguration
