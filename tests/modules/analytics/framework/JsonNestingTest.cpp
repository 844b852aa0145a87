#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "modules/analytics/framework/JsonNesting.h"
#include "modules/analytics/framework/JsonNestingParse.h"

namespace {

using namespace MirelModules::Analytics;

std::string Nested(int depth) {
    const auto count = static_cast<std::size_t>(depth);
    return std::string(count, '[') + std::string(count, ']');
}

// The scan and the counting parse draw the line at the same depth, so texts refused or read by one
// reader are refused or read by the other.
TEST(JsonNesting, TheScanAndTheParseAgreeOnTheLimit) {
    const struct {
        std::string text;
        bool tooDeep;
    } cases[] = {
        {Nested(JsonNesting::kMaxDepth), false},
        {Nested(JsonNesting::kMaxDepth + 1), true},
        {"{\"a\":" + Nested(JsonNesting::kMaxDepth - 1) + "}", false},
        {"{\"a\":" + Nested(JsonNesting::kMaxDepth) + "}", true},
        // Levels closed again do not add up.
        {"[" + Nested(60) + "," + Nested(60) + "]", false},
        // Brackets inside texts are no nesting.
        {"[\"" + std::string(500, '[') + "\"]", false},
        {"[\"\\\"" + std::string(500, '{') + "\"]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(JsonNesting::TooDeep(c.text), c.tooDeep);
        const auto parsed = JsonNesting::ParseWithinDepth(c.text);
        EXPECT_EQ(!parsed.has_value(), c.tooDeep);
    }
}

TEST(JsonNesting, TheParseReadsTheValueAndThrowsOnWhatDoesNotParse) {
    const auto parsed = JsonNesting::ParseWithinDepth(R"({"a":[1,{"b":"c"}]})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["a"][1]["b"], "c");
    for (const char* text : {"", "{", "[1,]", "{} {}", "nul"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(JsonNesting::ParseWithinDepth(text), nlohmann::json::parse_error);
    }
    // Far past the limit the parse stops where it crosses it, long before the text ends.
    EXPECT_FALSE(JsonNesting::ParseWithinDepth(std::string(1000000, '[')).has_value());
}

}  // namespace
