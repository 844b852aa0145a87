// The order of lifecycle hooks, injection before enabling, and deferred destruction.
#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(CoreTest, HooksRunInLifecycleOrderAcrossFrames) {
    // Filled in by the build callback while Instantiate runs, so it must not be read before that
    // call returns.
    Recorder* recorder = nullptr;
    Template recipe("Unit",
                    [&](SceneObject& root) { recorder = &root.AddBehaviour<Recorder>(m_journal, "u"); });
    SceneObject& unit = m_scene.Instantiate(recipe);
    // Start is missing here because it waits for the first frame.
    EXPECT_THAT(m_journal, ElementsAre("u.Inject", "u.Awake", "u.OnEnable"));

    m_journal.clear();
    Frames(2);
    EXPECT_THAT(m_journal, ElementsAre("u.Start", "u.Update", "u.LateUpdate", "u.Update", "u.LateUpdate"));
    // Recorder counts fixed updates instead of writing them to the journal, so they are checked
    // apart from the order above.
    EXPECT_EQ(recorder->fixedUpdates, 2);

    m_journal.clear();
    // A doomed object still gets its Update and LateUpdate for the frame, and only then OnDisable
    // and OnDestroy.
    m_scene.Destroy(unit);
    EXPECT_THAT(m_journal, IsEmpty()) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_THAT(m_journal, ElementsAre("u.Update", "u.LateUpdate", "u.OnDisable", "u.OnDestroy"));
}

TEST_F(CoreTest, StartRunsOnceBeforeTheFirstFixedUpdateAndWaitsWhileDisabled) {
    // Writes an extra journal entry if a fixed update comes before Start. The exact match on the
    // journal below would then fail.
    struct StartProbe : Recorder {
        using Recorder::Recorder;
        void FixedUpdate() override {
            if (!HasStarted()) Note("FixedUpdate before Start");
            Recorder::FixedUpdate();
        }
    };
    SceneObject& object = m_scene.CreateObject("Probe");
    auto& probe = object.AddBehaviour<StartProbe>(m_journal, "p");
    // Disabled before any frame has run, so Start has had no chance to happen yet.
    probe.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(probe.fixedUpdates, 0);
    EXPECT_FALSE(probe.HasStarted());

    // Drops the entries that adding and disabling the probe wrote.
    m_journal.clear();
    probe.SetEnabled(true);
    Frames(2);
    // Toggling between frames runs OnDisable and OnEnable at once, but must not bring a second
    // Start.
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    Frames(1);
    EXPECT_THAT(m_journal,
                ElementsAre("p.OnEnable", "p.Start", "p.Update", "p.LateUpdate", "p.Update", "p.LateUpdate",
                            "p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"));
    // Two frames before the toggle and one after it; the three disabled frames add nothing.
    EXPECT_EQ(probe.fixedUpdates, 3);
}

// A template with two objects: every behaviour of the subtree is injected before any is enabled, and a
// derived behaviour's injection runs its base's first.
struct Wallet {
    int coins = 0;
};

// Takes its Wallet by injection and writes the coins it sees when enabled, which ties the two
// steps together in the journal.
class BaseUnit : public Behaviour {
public:
    explicit BaseUnit(Journal& journal) : m_journal(&journal) {}
    void Inject(di::Container& container) override {
        // Resolve comes before the journal entry, so an injection that throws leaves no trace of
        // having run.
        m_wallet = &container.Resolve<Wallet>();
        m_journal->push_back(Owner().Name() + ".BaseUnit.Inject");
    }
    void OnEnable() override {
        // Without a wallet this writes coins=-1, so enabling before injection would show up in the
        // text.
        m_journal->push_back(Owner().Name() +
                             ".OnEnable coins=" + std::to_string(m_wallet ? m_wallet->coins : -1));
    }

protected:
    Journal* m_journal;
    Wallet* m_wallet = nullptr;
};

class Archer : public BaseUnit {
public:
    using BaseUnit::BaseUnit;
    void Inject(di::Container& container) override {
        // The base must run first, since it sets m_wallet. If it throws, the derived part is
        // skipped as well.
        BaseUnit::Inject(container);
        m_journal->push_back(Owner().Name() + ".Archer.Inject");
    }
};

TEST_F(CoreTest, TemplateObjectsAreInjectedBaseFirstBeforeAnyIsEnabled) {
    Wallet wallet{7};
    // Bound before Instantiate, because the injection takes place inside that call.
    m_scene.Container().BindInstance(wallet);
    Template squad("Squad", [&](SceneObject& root) {
        root.AddBehaviour<BaseUnit>(m_journal);
        root.CreateChild("Bow").AddBehaviour<Archer>(m_journal);
    });
    m_scene.Instantiate(squad);
    // Both objects finish all their injections before the first OnEnable. Enabling each object
    // right after its own injection would put the Squad.OnEnable entry ahead of the Bow ones.
    EXPECT_THAT(m_journal, ElementsAre("Squad.BaseUnit.Inject", "Bow.BaseUnit.Inject", "Bow.Archer.Inject",
                                       "Squad.OnEnable coins=7", "Bow.OnEnable coins=7"));
}

TEST_F(CoreTest, ABehaviourWhoseInjectionFailsIsLoggedAndLeftDisabled) {
    Template squad("Squad", [&](SceneObject& root) { root.AddBehaviour<Archer>(m_journal); });
    // The failed injection does not throw out of Instantiate: the object is still returned, with
    // the behaviour on it but disabled.
    SceneObject& object = m_scene.Instantiate(squad);  // nothing binds a Wallet
    auto* archer = object.GetBehaviour<Archer>();
    EXPECT_FALSE(archer->Enabled());
    EXPECT_FALSE(archer->IsActiveAndEnabled());
    EXPECT_TRUE(m_log.HasFragment("Wallet"));
    EXPECT_TRUE(m_log.HasFragment("stays disabled"));
    // A frame must pass here, because Start would not have run before it in any case.
    Frames(1);
    EXPECT_FALSE(archer->HasStarted());
}

TEST_F(CoreTest, InstantiateKeepsTheLocalPlacementOrPlacesTheRootInTheWorld) {
    SceneObject& holder = m_scene.CreateObject("Holder");
    holder.SetPosition({10, 0, 0});
    holder.SetRotation(90);
    Template marker("Marker", [](SceneObject& root) { root.SetLocalPosition({1, 0, 0}); });

    // Without a placement, the template's local position is applied under the holder. The holder's
    // 90 degree turn takes (1, 0, 0) to (0, 1, 0), and adding its position gives (10, 1, 0).
    SceneObject& kept = m_scene.Instantiate(marker, &holder);
    EXPECT_EQ(kept.Parent(), &holder);
    EXPECT_NEAR(kept.Position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(kept.Position().y, 1.0f, 1e-5f);

    // The position and angle given here are in world space and replace the template's own. The
    // local rotation becomes 45 - 90 = -45 degrees.
    SceneObject& placed = m_scene.Instantiate(marker, Vec3{3, 4, 0}, 45.0f, &holder);
    EXPECT_NEAR(placed.Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(placed.Position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(placed.Rotation(), 45.0f, 1e-4f);
    EXPECT_NEAR(placed.LocalRotation(), -45.0f, 1e-4f);

    // A template made without a name and build function is refused.
    EXPECT_THROW(m_scene.Instantiate(Template()), std::invalid_argument);
}

TEST_F(CoreTest, TemplateRootLeftInactiveStaysInactiveAndIsNotEnabled) {
    Template hidden("Hidden", [&](SceneObject& root) {
        root.AddBehaviour<Recorder>(m_journal, "h");
        root.SetActive(false);
    });
    SceneObject& object = m_scene.Instantiate(hidden);
    // Injection does not wait for activation, but Awake and OnEnable do.
    EXPECT_THAT(m_journal, ElementsAre("h.Inject"));
    m_journal.clear();
    object.SetActive(true);
    EXPECT_THAT(m_journal, ElementsAre("h.Awake", "h.OnEnable"));
}

TEST_F(CoreTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    SceneObject& parent = m_scene.CreateObject("Parent");
    parent.AddBehaviour<Recorder>(m_journal, "parent");
    SceneObject& child = parent.CreateChild("Child");
    child.AddBehaviour<Recorder>(m_journal, "child");
    auto& disabled = child.AddBehaviour<Recorder>(m_journal, "off");
    // Its own switch is off, so neither change of the parent may call its hooks. No "off" entry is
    // expected below.
    disabled.SetEnabled(false);
    m_journal.clear();

    parent.SetActive(false);
    // Only the state derived from the parents changes; the child's own flag stays set, which is
    // why it comes back with the parent.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(true);
    // The parent goes before the child in both directions.
    EXPECT_THAT(m_journal,
                ElementsAre("parent.OnDisable", "child.OnDisable", "parent.OnEnable", "child.OnEnable"));
}

TEST_F(CoreTest, DestructionIsDeferredAndRefsEmptyOnceSwept) {
    SceneObject& parent = m_scene.CreateObject("Parent");
    SceneObject& child = parent.CreateChild("Child");
    auto& recorder = child.AddBehaviour<Recorder>(m_journal, "child");
    Ref<SceneObject> parentRef(parent);
    Ref<SceneObject> childRef(child);
    Ref<Recorder> recorderRef(recorder);
    // A reference to the base type made from one to the derived type must empty together with it.
    Ref<Behaviour> asBase = recorderRef;

    m_scene.Destroy(parent);
    EXPECT_TRUE(parentRef && childRef && recorderRef) << "alive until the end of the frame";
    // Destroying the parent marks the child at once. From then on searches skip the subtree,
    // although references to it still work until the sweep.
    EXPECT_TRUE(child.IsDestroyPending());
    EXPECT_TRUE(m_scene.FindAll<Recorder>().empty());
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(recorderRef.Get(), nullptr);
    EXPECT_TRUE(asBase.IsEmpty());
    EXPECT_TRUE(m_scene.Roots().empty());
    EXPECT_EQ(m_scene.BehaviourCount(), 0u);
}

TEST_F(CoreTest, DestroyingOneBehaviourKeepsItsObject) {
    SceneObject& object = m_scene.CreateObject("Object");
    auto& doomed = object.AddBehaviour<Recorder>(m_journal, "doomed");
    auto& kept = object.AddBehaviour<Recorder>(m_journal, "kept");
    Ref<Recorder> doomedRef(doomed);
    m_journal.clear();
    // Destroyed before its first frame, it still gets Start and both updates, because removal
    // waits for the end of the frame.
    m_scene.Destroy(doomed);
    Frames(1);
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(object.GetBehaviour<Recorder>(), &kept);
    EXPECT_THAT(m_journal,
                ElementsAre("doomed.Start", "kept.Start", "doomed.Update", "kept.Update", "doomed.LateUpdate",
                            "kept.LateUpdate", "doomed.OnDisable", "doomed.OnDestroy"));
}

TEST_F(CoreTest, BehavioursAddedDuringTheFrameWaitForTheirStart) {
    // Creates one object in its first Update and does nothing after that, so the journal holds the
    // hooks of a single newcomer.
    struct Spawner : Behaviour {
        Journal* journal = nullptr;
        void Update() override {
            if (spawned) return;
            spawned = true;
            GetScene().CreateObject("Spawned").AddBehaviour<Recorder>(*journal, "new");
        }
        bool spawned = false;
    };
    // The journal is set after the behaviour was added, which is early enough because only Update
    // uses it.
    m_scene.CreateObject("Spawner").AddBehaviour<Spawner>().journal = &m_journal;
    Frames(2);
    // Inject, Awake and OnEnable run inside the first frame's Update. Start and the updates come
    // in the second frame; a newcomer that joined the first would show two rounds of updates.
    EXPECT_THAT(m_journal, ElementsAre("new.Inject", "new.Awake", "new.OnEnable", "new.Start", "new.Update",
                                       "new.LateUpdate"));
}

TEST_F(CoreTest, OnDestroyMayDestroyFurtherObjectsInTheSameSweep) {
    // Asks for another object's destruction from within its own OnDestroy, that is, while the
    // sweep is under way.
    struct Chain : Behaviour {
        Ref<SceneObject> next;
        void OnDestroy() override {
            if (next) GetScene().Destroy(*next);
        }
    };
    SceneObject& first = m_scene.CreateObject("First");
    SceneObject& second = m_scene.CreateObject("Second");
    first.AddBehaviour<Chain>().next = second;
    Ref<SceneObject> secondRef(second);
    m_scene.Destroy(first);
    Frames(1);
    // Only one frame has run, so the request was handled in the same sweep and not left for the
    // next.
    EXPECT_FALSE(secondRef);
}

TEST_F(CoreTest, AnExceptionInAHookIsLoggedAndTheOthersStillRun) {
    struct Faulty : Behaviour {
        void Update() override { throw std::runtime_error("broken gear"); }
    };
    m_scene.CreateObject("Faulty").AddBehaviour<Faulty>();
    m_scene.CreateObject("Healthy").AddBehaviour<Recorder>(m_journal, "ok");
    // Drops what adding the recorder wrote, leaving only the hooks of the frame with the
    // exception.
    m_journal.clear();
    Frames(1);
    EXPECT_TRUE(m_log.Has(LogLevel::Exception, "broken gear"));
    // The log entry also says which hook failed.
    EXPECT_TRUE(m_log.HasFragment("Update of"));
    EXPECT_THAT(m_journal, ElementsAre("ok.Start", "ok.Update", "ok.LateUpdate"));
}

TEST_F(CoreTest, TreeChangesDuringActivationAreRefusedWithAWayOut) {
    // Catches the refusal inside the hook and keeps its text, as an exception leaving the hook
    // would be logged instead of reaching the test.
    struct Toggler : Behaviour {
        std::string error;
        void OnEnable() override {
            try {
                Owner().SetActive(false);
            } catch (const std::logic_error& e) {
                error = e.what();
            }
        }
    };
    SceneObject& object = m_scene.CreateObject("Object");
    // Inactive while the behaviour is added, so that OnEnable runs from SetActive(true) below, in
    // the middle of the activation.
    object.SetActive(false);
    auto& toggler = object.AddBehaviour<Toggler>();
    object.SetActive(true);
    // The refused call changed nothing: the object is still active.
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_NE(toggler.error.find("'Object'"), std::string::npos) << toggler.error;
    EXPECT_NE(toggler.error.find("afterwards"), std::string::npos) << toggler.error;

    SceneObject& other = m_scene.CreateObject("Other");
    m_scene.Destroy(other);
    // An object waiting for destruction takes no new behaviours, even though it still exists.
    EXPECT_THROW(other.AddBehaviour<Recorder>(m_journal, "late"), std::logic_error);
}

}  // namespace
}  // namespace engine::testing
