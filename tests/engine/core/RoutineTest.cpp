// Timed routines and delayed calls owned by a behaviour.
#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/async/Awaitables.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Starts an endless routine that counts a tick every 0.1 seconds. It also counts the routine
// frames still in existence, so a test can tell a destroyed routine from one that is merely
// suspended.
class Ticker : public Behaviour {
public:
    void Start() override { StartRoutine(Tick()); }
    int ticks = 0;
    int liveFrames = 0;  // routine frames not yet destroyed

private:
    // A local of the coroutine: its destructor runs when the frame is destroyed, even in mid-wait.
    // It writes through a pointer into the Ticker, so the frame must go before the Ticker does.
    struct Alive {
        explicit Alive(int& count) : m_count(&count) { ++*m_count; }
        ~Alive() { --*m_count; }
        int* m_count;
    };
    Routine Tick() {
        Alive alive(liveFrames);
        // The loop has no exit, so the routine ends only when its frame is destroyed from outside.
        for (;;) {
            co_await WaitSeconds(0.1);
            ++ticks;
        }
    }
};

TEST_F(CoreTest, RoutinesRunOnGameTimeAndStopWithTheirOwner) {
    struct Case {
        const char* name;
        std::function<void(Ticker&)> stop;
    };
    const std::vector<Case> cases = {
        {"behaviour disabled", [](Ticker& t) { t.SetEnabled(false); }},
        {"object deactivated", [](Ticker& t) { t.Owner().SetActive(false); }},
        {"parent deactivated", [](Ticker& t) { t.Owner().Parent()->SetActive(false); }},
        {"object destroyed", [this](Ticker& t) { m_scene.Destroy(t.Owner()); }},
    };
    for (const auto& c : cases) {
        SceneObject& parent = m_scene.CreateObject("Parent");
        Ticker& ticker = parent.CreateChild("Ticker").AddBehaviour<Ticker>();
        // Ticks fall at 0.1 to 0.5 seconds, which makes five. The extra 0.05 keeps the end of the
        // run away from a tick.
        m_loop.RunFor(0.55);
        EXPECT_EQ(ticker.ticks, 5) << c.name;
        EXPECT_EQ(ticker.RoutineCount(), 1u) << c.name;

        int ticks = ticker.ticks;
        const int* live = &ticker.liveFrames;
        c.stop(ticker);
        // The search includes inactive objects but not those waiting for destruction. In the
        // "object destroyed" case it finds nothing, which keeps the checks from reading a Ticker
        // that is gone or about to go.
        if (m_scene.FindFirst<Ticker>(true)) {
            EXPECT_EQ(*live, 0) << c.name << ": the routine frame is destroyed at once";
        }
        m_loop.RunFor(0.5);
        if (m_scene.FindFirst<Ticker>(true)) {
            EXPECT_EQ(ticker.ticks, ticks) << c.name;
            EXPECT_EQ(ticker.RoutineCount(), 0u) << c.name;
        }
        // Clears the scene for the next case; a leftover Ticker would be found by the searches
        // above.
        m_scene.Destroy(parent);
        m_loop.RunFrame(0.02);
    }
}

TEST_F(CoreTest, StartingARoutineOnAnInactiveBehaviourIsRefusedAndLogged) {
    SceneObject& object = m_scene.CreateObject("Idle");
    object.SetActive(false);
    auto& ticker = object.AddBehaviour<Ticker>();
    // The refusal comes back as an invalid handle and a log entry, not as an exception.
    auto handle = ticker.StartRoutine([]() -> Routine { co_return; }());
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(m_log.HasFragment("not active and enabled"));
}

class Caller : public Behaviour {
public:
    // Delayed calls look methods up by these names, so they are registered before anyone can call
    // Invoke.
    explicit Caller(Journal& journal) : m_journal(&journal) {
        RegisterMethod("ShowPopup", [this] { m_journal->push_back("ShowPopup@" + Stamp()); });
        RegisterMethod("Pulse", [this] { m_journal->push_back("Pulse@" + Stamp()); });
    }

private:
    // Gives the current game time with two decimals, so that each journal entry tells when the
    // call ran.
    static std::string Stamp() {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", Time::Current().GameTime());
        return text;
    }
    Journal* m_journal;
};

TEST_F(CoreTest, DelayedCallsRunByNameOnGameTime) {
    auto& caller = m_scene.CreateObject("Caller").AddBehaviour<Caller>(m_journal);
    caller.Invoke("ShowPopup", 0.5);
    caller.InvokeRepeating("Pulse", 0.2, 0.3);
    EXPECT_TRUE(caller.IsInvoking("ShowPopup"));
    // A fixed step of 0.1 makes the due times fall on frames, so the stamps are predictable.
    m_time.SetVirtualFrameStep(0.1);
    m_loop.RunFor(1.0);
    // Pulse runs at 0.2 and then every 0.3; its next turn, 1.1, lies beyond this run. At 0.5 both
    // calls are due and ShowPopup goes first.
    EXPECT_THAT(m_journal, ElementsAre("Pulse@0.20", "ShowPopup@0.50", "Pulse@0.50", "Pulse@0.80"));
    EXPECT_FALSE(caller.IsInvoking("ShowPopup"));

    // Without this, Pulse would be due at 1.10 together with the ShowPopup checked below.
    caller.CancelInvoke("Pulse");
    caller.SetEnabled(false);
    caller.Invoke("ShowPopup", 0.1);
    m_loop.RunFor(0.5);
    EXPECT_EQ(m_journal.back(), "ShowPopup@1.10") << "a disabled behaviour still gets its delayed calls";
    // An unknown name is refused at the call itself, not when the delay is over.
    EXPECT_THROW(caller.Invoke("Missing", 1.0), std::invalid_argument);
}

TEST_F(CoreTest, DelayedCallsAreDroppedWithTheirOwner) {
    auto& caller = m_scene.CreateObject("Caller").AddBehaviour<Caller>(m_journal);
    caller.Invoke("ShowPopup", 0.5);
    m_scene.Destroy(caller.Owner());
    // Runs well past the 0.5 at which the call was due.
    m_loop.RunFor(1.0);
    EXPECT_TRUE(m_journal.empty());

    SceneObject& later = m_scene.CreateObject("Later");
    Ref<SceneObject> laterRef(later);
    // Destruction with a delay: the object is still there after 0.2 seconds and gone after 0.4.
    m_scene.Destroy(later, 0.3);
    m_loop.RunFor(0.2);
    EXPECT_TRUE(laterRef);
    m_loop.RunFor(0.2);
    EXPECT_FALSE(laterRef);
}

}  // namespace
}  // namespace engine::testing
