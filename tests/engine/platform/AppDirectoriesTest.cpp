/*
 * Checks where per-user data goes under different environment settings, and which resource root is
 * used when none lies beside the binary. The first test walks a table: each row sets or clears
 * XDG_DATA_HOME and HOME through scope guards, asks for the directory, then lets the guards put
 * both back. The environment belongs to the whole process, so rows must not overlap.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/AppDirectories.h"

namespace {

// Sets (or clears) an environment variable for the test's lifetime.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        // Copied into a string because the setenv or unsetenv below may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    // Not copied: the name must outlive this object, which string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(AppDirectories, TheDataDirectoryFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"/data", "/home/player", "/data/siegepath"},
        {"", "/home/player", "/home/player/.local/share/siegepath"},
        {nullptr, "/home/player", "/home/player/.local/share/siegepath"},
        {nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        const auto directory = engine::DefaultDataDirectory("siegepath");
        // A mismatch ends the test here, so the dereference of c.expected below always finds a
        // value.
        ASSERT_EQ(directory.has_value(), c.expected.has_value()) << (c.xdg ? c.xdg : "(unset)");
        if (directory) {
            EXPECT_EQ(directory->string(), *c.expected);
        }
    }
}

TEST(AppDirectories, ResourcesFallBackWhenNoneLieBesideTheBinary) {
    // The test binary has no resources/ folder next to it.
    EXPECT_EQ(engine::ResourceRootBesideExecutable("/fallback/resources"), "/fallback/resources");
}

}  // namespace
