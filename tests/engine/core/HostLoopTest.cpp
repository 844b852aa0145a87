// The engine's loop as a host without this engine drives it: module entries share one loop, one
// engine frame per host frame, and the last to leave takes the scene and the store with it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/FrameLoop.h"
#include "engine/core/HostLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "tests/engine/platform/ScratchDir.h"

namespace engine {
namespace {

TEST(HostLoop, EntriesSteppedInOneHostFrameShareOneEngineFrame) {
    const DeviceInfo previousDevice = Device();
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    HostLoop& loop = HostLoop::Join({});
    loop.StartSteps(first);
    int frames = 0;
    auto counting = loop.Loop().AddScopedHook(FrameLoop::Phase::Update, [&frames] { ++frames; });
    loop.Step(first);
    loop.Step(first);
    EXPECT_EQ(frames, 2);

    // A second entry joins late and is stepped beside the first from then on.
    EXPECT_EQ(&HostLoop::Join({}), &loop);
    loop.StartSteps(second);
    for (int hostFrame = 0; hostFrame < 3; ++hostFrame) {
        loop.Step(first);
        loop.Step(second);
    }
    EXPECT_EQ(frames, 5);
    // The first entry goes; the second alone still gets a frame per step.
    HostLoop::Leave();
    loop.Step(second);
    EXPECT_EQ(frames, 6);
    // Waiting frames are no host steps.
    EXPECT_TRUE(loop.RunUntil([&frames] { return frames >= 9; }, 5.0));
    loop.Step(second);
    EXPECT_EQ(frames, 10);
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 0.05));
    counting.Reset();
    HostLoop::Leave();
    EXPECT_EQ(HostLoop::Current(), nullptr);
    SetDevice(previousDevice);
}

TEST(HostLoop, TheHostsOptionsAreAppliedAndItsStoreLastsUntilTheLastLeaves) {
    const DeviceInfo previousDevice = Device();
    testing::ScratchDir dir;
    IPreferencesStore* before = &Preferences();
    HostOptions options;
    options.dataDirectory = (dir.Path() / "data").string();
    options.productName = "Snake";
    options.appVersion = "3.1";
    HostLoop::Join(options);
    EXPECT_EQ(Device().productName, "Snake");
    EXPECT_EQ(Device().appVersion, "3.1");
    EXPECT_FALSE(Device().deviceId.empty());
    ASSERT_NE(&Preferences(), before);
    Preferences().SetString("kept", "yes");
    HostLoop::Leave();
    EXPECT_EQ(&Preferences(), before) << "the host's store is put back";

    auto store = MakeSqlitePreferencesStore((dir.Path() / "data" / "preferences.sqlite").string());
    EXPECT_EQ(store->GetString("kept", ""), "yes");
    SetDevice(previousDevice);
}

}  // namespace
}  // namespace engine
