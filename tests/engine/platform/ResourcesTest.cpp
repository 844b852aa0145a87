/*
 * Checks how resource names are resolved to files below a root folder, which names are refused,
 * and how scoped overrides take the place of files. The fixture writes a small tree into a scratch
 * folder and points the global root at it, then puts the previous root back. Lookups go through
 * static functions, so the root and the overrides are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "tests/engine/platform/ScratchDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Binary mode writes the text byte for byte. The stream closes at the end of the statement, so
    // the file is complete when a test reads it.
    std::ofstream(file, std::ios::binary) << text;
}

// A resource root with a secret file beside it, so a path that escapes the root would find it.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = m_base / "resources";
        WriteFile(m_root / "Configs" / "Game.json", "{\"a\":1}");
        WriteFile(m_root / "Configs" / "Game.txt", "text form");
        WriteFile(m_root / "Notes.txt", "notes");
        WriteFile(m_root / "Exact.name", "exact");
        WriteFile(m_base / "secret.json", "outside");
        // Read before SetRoot replaces it, so that TearDown can restore it.
        m_previousRoot = Resources::Root();
        Resources::SetRoot(m_root);
    }
    void TearDown() override { Resources::SetRoot(m_previousRoot); }

    testing::ScratchDir m_scratch;
    // Refers into m_scratch, so it must stay declared after it.
    const fs::path& m_base = m_scratch.Path();
    fs::path m_root;
    fs::path m_previousRoot;
};

TEST_F(ResourcesTest, FindsExactThenJsonThenTxt) {
    // Both Game.json and Game.txt exist, and the JSON file wins. The text file is reached only by
    // its full name, as below.
    EXPECT_EQ(Resources::LoadText("Configs/Game"), "{\"a\":1}");
    EXPECT_EQ(Resources::LoadText("Notes"), "notes");
    EXPECT_EQ(Resources::LoadText("Exact.name"), "exact");
    EXPECT_EQ(Resources::LoadText("Configs/Game.txt"), "text form");
    EXPECT_TRUE(Resources::Exists("Configs/Game"));
    EXPECT_FALSE(Resources::Exists("Configs/Missing"));
    EXPECT_EQ(Resources::LoadText("Configs/Missing"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("Configs"), std::nullopt) << "a folder is not a resource";
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    LogCapture capture;
    const std::string absoluteSecret = (m_base / "secret").string();
    // The secret is named without its extension, since the lookup would add ".json" and find it if
    // the path were let through. "Configs/../../secret" starts inside the root but climbs out of
    // it. The length of 14 keeps the zero byte and the ".png" after it in the string; without it
    // the name would be plain "Notes.txt", which exists.
    const std::vector<std::string> refused = {"../secret",
                                              "Configs/../../secret",
                                              absoluteSecret,
                                              "/etc/hostname",
                                              std::string("Notes.txt\0.png", 14),
                                              ""};
    for (const std::string& path : refused) {
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        EXPECT_FALSE(Resources::Exists(path)) << path;
    }
    EXPECT_TRUE(capture.HasFragment("Refused resource path"));
}

TEST_F(ResourcesTest, OverridesReplaceOrHideAndNest) {
    {
        Resources::ScopedOverride replaced("Configs/Game", std::string("override"));
        EXPECT_EQ(Resources::LoadText("Configs/Game"), "override");
        {
            // An override without text hides the resource, even though the file and the outer
            // override both exist.
            Resources::ScopedOverride hidden("Configs/Game", std::nullopt);
            EXPECT_EQ(Resources::LoadText("Configs/Game"), std::nullopt);
            EXPECT_FALSE(Resources::Exists("Configs/Game"));
        }
        EXPECT_EQ(Resources::LoadText("Configs/Game"), "override");
        // An override needs no file behind it, and it disappears with its scope.
        Resources::ScopedOverride added("Only/In/Memory", std::string("new"));
        EXPECT_TRUE(Resources::Exists("Only/In/Memory"));
    }
    EXPECT_EQ(Resources::LoadText("Configs/Game"), "{\"a\":1}");
    EXPECT_FALSE(Resources::Exists("Only/In/Memory"));
}

TEST(BuiltInResources, AreReadableFromTheSourceTree) {
    const fs::path previous = Resources::Root();
    // The path is a macro set outside this code, and it must name the source tree's resource
    // folder.
    Resources::SetRoot(SIEGE_RESOURCE_DIR);
    EXPECT_EQ(Resources::Root(), fs::path(SIEGE_RESOURCE_DIR));
    EXPECT_FALSE(Resources::Exists("No/Such/Resource"));
    // Restored by hand, since this test has no fixture to do it.
    Resources::SetRoot(previous);
}

}  // namespace
}  // namespace engine
