/*
 * Checks by table that the raw text is cut at each line feed and that nothing is trimmed, dropped
 * or merged.
 */
#include <gtest/gtest.h>

#include "screens/BotSettingsCollection.h"

namespace game {
namespace {

TEST(BotSettingsCollection, SplitsAtLineFeedsKeepingEverythingElse) {
    struct Case {
        std::string raw;
        std::vector<std::string> names;
    };
    // N line feeds give N + 1 names, so even empty text yields one empty name.
    const std::vector<Case> cases = {
        {"Ada\nBrom\nCato", {"Ada", "Brom", "Cato"}},
        {"Solo", {"Solo"}},
        {"", {""}},
        {"Ada\r\nBrom", {"Ada\r", "Brom"}},
        {"Ada\n\nBrom\n", {"Ada", "", "Brom", ""}},
        {" Ada \n", {" Ada ", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BotSettingsCollection(c.raw).GetNames(), c.names) << "raw: " << c.raw;
    }
}

}  // namespace
}  // namespace game
