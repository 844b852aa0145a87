/*
 * Checks which addresses are passed on to the system's opener, and what is logged when one is
 * refused or the opener fails. A scoped replacement opener takes the place of the real one, so the
 * tests start no browser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/OpenUrl.h"

namespace {

// Addresses come from settings files: only a web address reaches the opener, never a path, a
// script, an opener option or text with blanks or control characters in it.
TEST(OpenUrl, OnlyWebAddressesReachTheOpener) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://siegepath.example/terms", true},
        {"HTTP://siegepath.example/privacy?lang=en#top", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"https://a.example/ x", false},
        {"https://a.example/\nx", false},
        {"https://a.example/\x7f", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::vector<std::string> opened;
        // Records the address and reports success, so a false result from OpenUrl can only come
        // from its own check.
        engine::ScopedUrlOpener opener([&opened](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        engine::LogCapture log;
        EXPECT_EQ(engine::OpenUrl(c.url), c.opened);
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        // A refusal logs exactly one error, and an opened address logs none.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.opened ? 0u : 1u);
    }
}

TEST(OpenUrl, AnOpenerThatCannotStartIsAnError) {
    engine::ScopedUrlOpener opener([](const std::string&) { return false; });
    engine::LogCapture log;
    EXPECT_FALSE(engine::OpenUrl("https://siegepath.example/terms"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Could not open https://siegepath.example/terms"));
}

}  // namespace
