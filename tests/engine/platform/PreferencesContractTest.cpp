// Behaviour every preferences store shares, run against the in-memory and the SQLite store.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/platform/Preferences.h"
#include "tests/engine/platform/ScratchDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct StoreKind {
    const char* name;
    // Builds a new store. The directory matters only to kinds that keep a file; the memory store
    // ignores it.
    std::function<std::unique_ptr<IPreferencesStore>(const fs::path& dir)> make;
};

class PreferencesContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { m_store = GetParam().make(m_scratch.Path()); }
    // Closes the store while the scratch directory still exists, since the SQLite one keeps its
    // database file there.
    void TearDown() override { m_store.reset(); }

    testing::ScratchDir m_scratch;
    std::unique_ptr<IPreferencesStore> m_store;
};

TEST_P(PreferencesContract, StoresTextAndIntegersByKey) {
    IPreferencesStore& store = *m_store;
    // An unset key is not an error: reads give back the default passed in.
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(store.GetString("name", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("count", 7), 7);

    store.SetString("name", "Blue");
    store.SetInt("count", -3);
    // The empty string is a key like others.
    store.SetString("", "empty key");
    EXPECT_TRUE(store.HasKey("name"));
    EXPECT_EQ(store.GetString("name"), "Blue");
    EXPECT_EQ(store.GetInt("count"), -3);
    EXPECT_EQ(store.GetString(""), "empty key");

    store.SetString("name", "Red");
    EXPECT_EQ(store.GetString("name"), "Red");
}

TEST_P(PreferencesContract, ReadingTheOtherKindAnswersTheDefault) {
    IPreferencesStore& store = *m_store;
    // Text that looks like a number is still text: GetInt answers -1 here, not 12.
    store.SetString("text", "12");
    store.SetInt("number", 12);
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetString("number", "none"), "none");

    store.SetInt("text", 5);  // a set of the other kind replaces the value and its kind
    EXPECT_EQ(store.GetInt("text"), 5);
    EXPECT_EQ(store.GetString("text", "none"), "none");
}

TEST_P(PreferencesContract, KeepsEveryTextExactly) {
    IPreferencesStore& store = *m_store;
    // Keys and values with quotes and SQL in them must be stored as plain data. The "nul" value is
    // built with an explicit length of 3, because a plain literal would end at the zero byte and
    // store only "a".
    const std::vector<std::pair<std::string, std::string>> values = {
        {"x'); DROP TABLE preferences; --", "quoted ' \" text"},
        {"MIREL_CACHED_GAME_CONFIG ", "{\"a\": [1, 2, 3]}"},
        {"unicode", "Bl\xc3\xa5 \xe2\x9c\x93"},
        {"nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'z')},
        {"blank", ""},
    };
    for (const auto& [key, value] : values) store.SetString(key, value);
    // Read back in a second loop, after all the writes, so a key that overwrote another would show
    // up.
    for (const auto& [key, value] : values) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        // The default differs from every stored value, so the blank text cannot be confused with a
        // missing key.
        EXPECT_EQ(store.GetString(key, "default"), value) << key;
    }
    EXPECT_FALSE(store.HasKey("MIREL_CACHED_GAME_CONFIG")) << "the trailing blank is part of the key";
}

TEST_P(PreferencesContract, DeletesOneKeyOrAll) {
    IPreferencesStore& store = *m_store;
    store.SetString("a", "1");
    store.SetInt("b", 2);
    store.DeleteKey("a");
    // Deleting a key that does not exist must do nothing and not fail.
    store.DeleteKey("never set");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    // The store must still accept values after DeleteAll, and Save must leave them readable.
    store.SetInt("b", 3);
    store.Save();
    EXPECT_EQ(store.GetInt("b"), 3);
}

// Runs every contract test once for each kind, with the kind's name as the end of the test name. A
// new store kind joins the contract by adding an entry here.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesContract,
    ::testing::Values(StoreKind{"Memory", [](const fs::path&) { return MakeMemoryPreferencesStore(); }},
                      StoreKind{"Sqlite",
                                [](const fs::path& dir) {
                                    return MakeSqlitePreferencesStore((dir / "prefs.db").string());
                                }}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(ScopedMemoryPreferences, InstallsAFreshStoreAndRestoresThePrevious) {
    IPreferencesStore& before = Preferences();
    {
        ScopedMemoryPreferences outer;
        EXPECT_EQ(&Preferences(), &outer.Store());
        Preferences().SetInt("k", 1);
        {
            ScopedMemoryPreferences inner;
            // The inner store starts empty and hides the outer one, whose value is back once the
            // inner scope ends.
            EXPECT_FALSE(Preferences().HasKey("k"));
        }
        EXPECT_EQ(Preferences().GetInt("k"), 1);
    }
    EXPECT_EQ(&Preferences(), &before);

    auto installed = MakeMemoryPreferencesStore();
    // Only a raw pointer is handed over, so the test keeps ownership and must uninstall the store
    // before it is destroyed.
    SetPreferences(installed.get());
    EXPECT_EQ(&Preferences(), installed.get());
    // Null brings back the store that was active at the start of the test.
    SetPreferences(nullptr);
    EXPECT_EQ(&Preferences(), &before);
}

}  // namespace
}  // namespace engine
