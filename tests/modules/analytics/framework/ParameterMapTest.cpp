/*
 * Checks two ways of filling a ParameterMap: AssignUnion, which turns an existing map into the
 * union of two others, and OrderedPut, which sets single keys. Both are compared with maps built
 * by plain means.
 */
#include <gtest/gtest.h>

#include <string>

#include "modules/analytics/framework/ParameterMap.h"

namespace MirelModules::Analytics {
namespace {

// Builds the std::string explicitly, so the value holds text and not something a char pointer
// might convert to.
ParameterValue Text(const char* text) { return ParameterValue(std::string(text)); }

// The map refilled in place must end up exactly as a new map holding both inputs would.
TEST(ParameterMap, AssignUnionLeavesExactlyBothMapsWithTheSecondWinning) {
    struct Case {
        const char* name;
        ParameterMap target;
        ParameterMap first;
        ParameterMap second;
    };
    // Each case begins with what the target already holds. In the third, the keys 0, aa and zz are
    // in neither input and must go, leaving a = 2 and b = 3.
    const Case cases[] = {
        {"into an empty map", {}, {{"b", 1}, {"d", Text("x")}}, {{"a", true}, {"c", 2.5}}},
        {"the same keys with new values", {{"a", 1}, {"b", Text("old")}}, {{"a", 2}}, {{"b", Text("new")}}},
        {"keys of neither are dropped, before, between and after",
         {{"0", 1}, {"a", 1}, {"aa", 1}, {"b", 1}, {"zz", 1}},
         {{"a", 2}},
         {{"b", 3}}},
        {"both have a key", {{"k", 0}}, {{"k", Text("first")}, {"m", 1}}, {{"k", Text("second")}}},
        {"a value of none and a change of kind",
         {{"k", Text("text")}},
         {{"k", ParameterValue{}}},
         {{"n", 1.5f}}},
        {"both empty", {{"stale", 1}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParameterMap expected = c.second;
        expected.insert(c.first.begin(), c.first.end());  // keeps second's value under a shared key
        // A copy, because the cases are const and AssignUnion changes its target.
        ParameterMap target = c.target;
        AssignUnion(target, c.first, c.second);
        EXPECT_EQ(target, expected);
        // Refilling from the result changes nothing.
        AssignUnion(target, c.first, c.second);
        EXPECT_EQ(target, expected);
    }
}

TEST(ParameterMap, OrderedPutGivesTheSameMapInAnyOrder) {
    ParameterMap ascending{{"z", 0}};
    // Works on the map it is given, which already has z = 0, so the put must also replace a value.
    OrderedPut put(ascending);
    put(std::string("a"), 1);
    put(std::string("m"), Text("m"));
    put(std::string("z"), 26);
    ParameterMap shuffled{{"z", 0}};
    OrderedPut other(shuffled);
    // Starting with the last key makes the next put go backwards, so a position kept from the
    // previous put cannot be relied on.
    other(std::string("z"), 26);
    other(std::string("a"), 1);
    other(std::string("m"), Text("m"));
    const ParameterMap expected{{"a", 1}, {"m", Text("m")}, {"z", 26}};
    EXPECT_EQ(ascending, expected);
    EXPECT_EQ(shuffled, expected);
}

}  // namespace
}  // namespace MirelModules::Analytics
