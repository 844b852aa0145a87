// The game scene's data files are read at start-up: one that does not say what is expected stops
// the start with a message naming the file, the field and what was expected.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/SiegeApp.h"
#include "engine/platform/Log.h"
#include "tests/app/HeadlessOptions.h"

namespace game {
namespace {

TEST(SceneDataStartup, ABadSceneFileStopsTheStartAndSaysWhatToFix) {
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Scene/Battlefield.json", R"({"camera": {"centre": [0, 0.29], "halfHeight": "wide"}})",
         R"(Scene/Battlefield.json: field "camera.halfHeight": expected a number, found "wide")"},
        {"Scene/Effects.json", nullptr,
         "Scene/Effects.json: expected a file under the built-in resources, found none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const engine::Resources::ScopedOverride changed(
            c.file, c.text ? std::optional<std::string>(c.text) : std::nullopt);
        engine::LogCapture log;
        AppOptions options = HeadlessOptions("scene-data-startup");
        options.frames = 1;
        std::filesystem::remove_all(*options.dataDir);
        SiegeApp app(options);
        EXPECT_FALSE(app.Start());
        EXPECT_EQ(app.Error(), c.error);
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error));
        std::filesystem::remove_all(*options.dataDir);
    }
}

}  // namespace
}  // namespace game
