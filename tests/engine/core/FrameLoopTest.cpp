// The order of one frame, and the loop's run helpers.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "CoreFixture.h"
#include "engine/async/Awaitables.h"
#include "engine/async/MainThread.h"
#include "engine/core/Random.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Journals its per-frame hooks and, once, queues one piece of each kind of deferred work, so that
// the following frame shows where each kind runs.
class PhaseProbe : public Behaviour {
public:
    explicit PhaseProbe(Journal& journal) : m_journal(&journal) {}
    void FixedUpdate() override { m_journal->push_back("FixedUpdate"); }
    void Update() override { m_journal->push_back("Update"); }
    // The first frame queues a delayed call, a routine and posted work, all due in the next frame.
    void LateUpdate() override {
        m_journal->push_back("LateUpdate");
        // Without this guard each further frame would queue the work again and register the method
        // anew.
        if (m_queued) return;
        m_queued = true;
        RegisterMethod("Delayed", [this] { m_journal->push_back("delayed call"); });
        // Even with no delay the call waits for the next frame, because delayed calls come before
        // LateUpdate and this frame's turn has passed.
        Invoke("Delayed", 0.0);
        StartRoutine(Resume());
        MainThread::Post([this] { m_journal->push_back("posted work"); });
    }
    void OnDestroy() override { m_journal->push_back("OnDestroy"); }

private:
    Routine Resume() {
        // The entry is written only after the routine resumes, so it marks the point in the frame
        // where waiting routines go on.
        co_await NextFrame();
        m_journal->push_back("routine");
    }
    Journal* m_journal;
    bool m_queued = false;
};

TEST_F(CoreTest, OneFrameRunsItsPhasesInOrder) {
    m_loop.AddHook(FrameLoop::Phase::PhysicsStep, [&] { m_journal.push_back("physics step"); });
    m_loop.AddHook(FrameLoop::Phase::ContactDelivery, [&] { m_journal.push_back("contacts"); });
    m_loop.AddHook(FrameLoop::Phase::Input, [&] { m_journal.push_back("input"); });
    m_loop.AddHook(FrameLoop::Phase::Update, [&] { m_journal.push_back("update hook"); });
    m_loop.AddHook(FrameLoop::Phase::Render, [&] { m_journal.push_back("render"); });
    SceneObject& object = m_scene.CreateObject("Probe");
    object.AddBehaviour<PhaseProbe>(m_journal);

    m_loop.RunFrame(0.04);
    // The first frame only sets things up: its entries are dropped, and what it queued falls due
    // in the frame under test.
    m_journal.clear();
    // Destroyed before the frame, the object still runs all its hooks in it; OnDestroy follows
    // LateUpdate and comes ahead of rendering.
    m_scene.Destroy(object);
    m_loop.RunFrame(0.02);
    EXPECT_THAT(m_journal,
                ElementsAre("FixedUpdate", "physics step", "contacts", "input", "update hook", "Update",
                            "delayed call", "posted work", "routine", "LateUpdate", "OnDestroy", "render"));
}

TEST_F(CoreTest, FixedStepsComeBeforeInputAndEachStepRunsItsHooks) {
    m_loop.AddHook(FrameLoop::Phase::PhysicsStep, [&] { m_journal.push_back("step"); });
    m_loop.AddHook(FrameLoop::Phase::ContactDelivery, [&] { m_journal.push_back("contacts"); });
    m_loop.AddHook(FrameLoop::Phase::Input, [&] { m_journal.push_back("input"); });
    // 0.06 seconds hold three fixed steps of 0.02. Contacts are delivered after each physics step,
    // not gathered for the end, and input follows once.
    m_loop.RunFrame(0.06);
    EXPECT_THAT(m_journal, ElementsAre("step", "contacts", "step", "contacts", "step", "contacts", "input"));
}

class InfoLogger : public Behaviour {
public:
    void Update() override { Log::Info("logged in a frame"); }
};

// What a frame logs is in the log file when the frame ends, not only when a warning comes.
TEST_F(CoreTest, TheLogFileHoldsEveryLineOfAFrameWhenItEnds) {
    // The process id keeps test processes running side by side from sharing a file.
    const auto path =
        std::filesystem::temp_directory_path() / ("frame-loop-log-" + std::to_string(::getpid()) + ".log");
    RouteLog(
        {.filePath = path.string(), .terminalLevel = LogLevel::Error, .terminal = stderr, .colour = false});
    m_scene.CreateObject("logger").AddBehaviour<InfoLogger>();
    Frames(1);
    // Read while the log is still routed to the file: rerouting first could write out held-back
    // lines and hide that the frame had not done so.
    std::ifstream file(path);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    // Back to the default routing before the file is removed, so that later tests do not log into
    // it.
    RouteLog(LogRouting{});
    std::filesystem::remove(path);
    EXPECT_NE(text.find(" info logged in a frame\n"), std::string::npos) << text;
}

TEST_F(CoreTest, HooksCanBeRemovedAndAFailingHookIsLogged) {
    int calls = 0;
    auto id = m_loop.AddHook(FrameLoop::Phase::Render, [&] { ++calls; });
    // The exception must stay inside the loop: RunFrame returns normally, and the text turns up in
    // the log at Exception level.
    m_loop.AddHook(FrameLoop::Phase::Render, [] { throw std::runtime_error("no canvas"); });
    m_loop.RunFrame(0.02);
    EXPECT_TRUE(m_loop.RemoveHook(id));
    // Removing an id a second time is harmless and reports false.
    EXPECT_FALSE(m_loop.RemoveHook(id));
    m_loop.RunFrame(0.02);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(m_log.Has(LogLevel::Exception, "no canvas"));
}

// Removal takes effect at once for hooks not yet reached, and the walk must not lose its place. If
// the list shrank under a walk by index, dropping the first two of five would move the third and
// fourth to positions 0 and 1, and going on at 2 would skip both.
TEST_F(CoreTest, HooksRemovedWhileTheirPhaseRunsNeitherRunNorMakeOthersBeSkipped) {
    std::vector<FrameLoop::HookId> ids;
    ids.push_back(m_loop.AddHook(FrameLoop::Phase::Input, [&] { m_journal.push_back("first"); }));
    // Captures ids by reference, since the ids it uses, its own among them, are stored only after
    // the lambda is made.
    ids.push_back(m_loop.AddHook(FrameLoop::Phase::Input, [&] {
        m_journal.push_back("second removes itself and the first");
        // The hook reads its capture again after removing itself, so the loop has to keep the
        // callable alive until it returns.
        m_loop.RemoveHook(ids[1]);
        m_loop.RemoveHook(ids[0]);
    }));
    ids.push_back(m_loop.AddHook(FrameLoop::Phase::Input, [&] {
        m_journal.push_back("third removes the fourth");
        m_loop.RemoveHook(ids[3]);
    }));
    ids.push_back(m_loop.AddHook(FrameLoop::Phase::Input, [&] { m_journal.push_back("fourth"); }));
    m_loop.AddHook(FrameLoop::Phase::Input, [&] { m_journal.push_back("fifth"); });
    m_loop.RunFrame(0.02);
    // In the second frame the third hook removes the fourth again, which changes nothing; only the
    // third and fifth are left to run.
    m_loop.RunFrame(0.02);
    EXPECT_THAT(m_journal,
                ElementsAre("first", "second removes itself and the first", "third removes the fourth",
                            "fifth", "third removes the fourth", "fifth"));
}

TEST_F(CoreTest, AScopedHookLeavesTheLoopWithItsHandleAndMayOutliveTheLoop) {
    int calls = 0;
    {
        FrameLoop::ScopedHook hook = m_loop.AddScopedHook(FrameLoop::Phase::Update, [&] { ++calls; });
        EXPECT_TRUE(hook.IsAttached());
        m_loop.RunFrame(0.02);
        // Moving hands the registration over: the hook stays in the loop, runs once in the next
        // frame, and leaves when the new handle goes out of scope.
        FrameLoop::ScopedHook moved = std::move(hook);
        EXPECT_FALSE(hook.IsAttached());
        EXPECT_TRUE(moved.IsAttached());
        m_loop.RunFrame(0.02);
    }
    m_loop.RunFrame(0.02);
    EXPECT_EQ(calls, 2) << "the hook left with the handle";

    FrameLoop::ScopedHook survivor;
    {
        Time time;
        Scene scene;
        FrameLoop shortLived(scene, time);
        // Assigned to a handle from the outer scope, so the loop is destroyed first and the handle
        // has to notice it.
        survivor = shortLived.AddScopedHook(FrameLoop::Phase::Render, [&] { ++calls; });
        shortLived.RunFrame(0.02);
    }
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(survivor.IsAttached());
    survivor.Reset();  // the loop is gone: nothing to remove, no dangling access
}

TEST_F(CoreTest, RunHelpersAdvanceGameTimeAndStopOnQuit) {
    m_time.SetVirtualFrameStep(0.05);
    m_loop.RunFor(1.0);
    EXPECT_NEAR(m_time.GameTime(), 1.0, 1e-9);
    // 1.0 second in steps of 0.05 makes 20 frames.
    EXPECT_EQ(m_time.FrameCount(), 20);

    int frames = 0;
    m_loop.AddHook(FrameLoop::Phase::Render, [&] {
        // The quit comes during the third frame and ends the run of ten there.
        if (++frames == 3) m_loop.RequestQuit();
    });
    m_loop.RunFrames(10);
    EXPECT_EQ(frames, 3);

    // A quit request stays set until it is cleared, and would keep the next run from getting
    // anywhere.
    m_loop.ClearQuit();
    EXPECT_TRUE(m_loop.RunUntil([&] { return frames >= 6; }));
    // The condition is looked at between frames, so the run ends exactly at the sixth: three from
    // before and three more.
    EXPECT_EQ(frames, 6);
    EXPECT_FALSE(m_loop.RunUntil([] { return false; }, 0.5));
}

// A run bounded in seconds ends while the clock is paused too, counting the frames' own time.
TEST_F(CoreTest, RunHelpersEndWhileTheClockIsPaused) {
    m_time.SetVirtualFrameStep(0.05);
    m_time.SetPaused(true, Time::PauseHolder::Game);
    m_loop.RunFor(1.0);
    EXPECT_EQ(m_time.FrameCount(), 20);
    EXPECT_DOUBLE_EQ(m_time.GameTime(), 0.0);
    EXPECT_FALSE(m_loop.RunUntil([] { return false; }, 0.5));
    // The bound of 0.5 seconds at 0.05 a frame adds 10 frames to the earlier 20.
    EXPECT_EQ(m_time.FrameCount(), 30);
}

// One Step per call is what a browser's animation callback drives; Run is the same steps in a row.
TEST_F(CoreTest, StepRunsOneFrameOfItsSourcesDeltaUntilTheSourceOrAQuitEndsTheRun) {
    std::vector<double> deltas{0.5, 0.01, 0.0};
    std::size_t next = 0;
    // An empty optional ends the run, whereas 0.0 is an ordinary step that still gets its frame.
    m_loop.SetDeltaSource([&]() -> std::optional<double> {
        if (next == deltas.size()) return std::nullopt;
        return deltas[next++];
    });
    std::vector<std::string> order;
    std::vector<double> asked;
    // Added before the render hook yet run after it: the phase decides the order, not the order of
    // adding.
    m_loop.AddHook(FrameLoop::Phase::FrameEnd, [&] {
        order.push_back("frame end");
        asked.push_back(m_loop.FrameDelta());
    });
    m_loop.AddHook(FrameLoop::Phase::Render, [&] { order.push_back("render"); });
    m_time.SetPaused(true);
    ASSERT_TRUE(m_loop.Step());
    EXPECT_THAT(order, ElementsAre("render", "frame end"));
    // Paused: the frame ran, game time stood still, and the step it was asked for is kept.
    EXPECT_DOUBLE_EQ(m_time.GameTime(), 0.0);
    m_time.SetPaused(false);
    // The paused Step used up 0.5, so Run takes the remaining 0.01 and 0.0 and returns when the
    // source has nothing more.
    m_loop.Run();
    // The first step is asked for in full although the clock caps a frame's delta.
    EXPECT_THAT(asked, ElementsAre(0.5, 0.01, 0.0));
    EXPECT_EQ(m_time.FrameCount(), 3);
    EXPECT_FALSE(m_loop.Step()) << "the source has no step left";

    // An empty function takes the source away again.
    m_loop.SetDeltaSource({});
    m_time.SetVirtualFrameStep(0.25);
    ASSERT_TRUE(m_loop.Step());
    EXPECT_DOUBLE_EQ(asked.back(), 0.25) << "without a source the clock gives the step";
    m_loop.RequestQuit();
    EXPECT_FALSE(m_loop.Step());
    // Three steps from the source and one from the clock; the Step refused after the quit adds
    // none.
    EXPECT_EQ(asked.size(), 4u) << "a quit runs no further frame";
}

// Wanders by random steps; the leader sometimes spawns a follower, so the outcome depends on every
// draw and on the order the loop runs things in.
class Wanderer : public Behaviour {
public:
    explicit Wanderer(bool leads) : m_leads(leads) {}
    void FixedUpdate() override {
        // The braces matter: list initialisation evaluates left to right, so x is drawn before y.
        // As plain function arguments the order would be up to the compiler.
        Owner().SetPosition(Owner().Position() +
                            Vec3{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0});
    }
    void Update() override {
        // The leader is tested first, so followers draw nothing here and never spawn others. Each
        // follower does draw in FixedUpdate, which shifts the numbers everyone gets after it.
        if (m_leads && Random::Range(0, 10) == 0)
            GetScene().CreateObject("Follower").AddBehaviour<Wanderer>(false);
    }

private:
    bool m_leads;
};

std::vector<Vec3> PlayWithSeed(std::uint32_t seed) {
    // The generator is shared, so it is seeded before anything can draw; clock, scene and loop are
    // new for each run and carry nothing over.
    Random::Seed(seed);
    Time time;
    Scene scene;
    FrameLoop loop(scene, time);
    scene.CreateObject("Leader").AddBehaviour<Wanderer>(true);
    // Uneven frames make the number of fixed steps per frame vary: three frames add up to 0.059
    // seconds, the whole run to 2.36.
    for (int frame = 0; frame < 120; ++frame) loop.RunFrame(frame % 3 == 0 ? 0.035 : 0.012);
    std::vector<Vec3> positions;
    // Wanderers are created without a parent, so the roots are all of them. Comparing the lists
    // checks their number, order and exact positions.
    for (const SceneObject* root : scene.Roots()) positions.push_back(root->Position());
    return positions;
}

TEST(FrameLoopDeterminismTest, TwoRunsWithTheSameSeedEndInTheSameState) {
    const auto first = PlayWithSeed(2024);
    // Makes sure that followers did appear, at least three beside the leader; otherwise the
    // comparison would cover little more than one walk.
    EXPECT_GT(first.size(), 3u);
    EXPECT_EQ(first, PlayWithSeed(2024));
    // A different seed must give a different end, or equal runs could merely mean that the seed
    // has no effect.
    EXPECT_NE(first, PlayWithSeed(2025));
}

}  // namespace
}  // namespace engine::testing
