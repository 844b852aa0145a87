// The frame loop walks a behaviour only for the per-frame hooks its type overrides, and keeps those
// walks right while behaviours are enabled, disabled, created and destroyed during them; behaviours
// of a registry type are listed with the scene exactly while they are active and enabled.
#include <gmock/gmock.h>

#include <algorithm>

#include "CoreFixture.h"
#include "engine/core/Ref.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

struct Plain : Behaviour {
    void Start() override {}
};
struct UpdateOnly : Behaviour {
    void Update() override {}
};
struct DerivedFromUpdateOnly : UpdateOnly {
    void OnEnable() override {}
};
class HiddenLateUpdate : public Behaviour {
    void LateUpdate() override {}
};

TEST(FrameHooksTest, OnlyTheHooksATypeOverridesAreWalked) {
    struct Case {
        const char* type;
        FrameHooks hooks;
        FrameHooks expected;
    };
    const Case cases[] = {
        {"Behaviour itself", FrameHooks::Of<Behaviour>(), {false, false, false}},
        {"lifecycle hooks only", FrameHooks::Of<Plain>(), {false, false, false}},
        {"Update", FrameHooks::Of<UpdateOnly>(), {false, true, false}},
        {"inherited Update", FrameHooks::Of<DerivedFromUpdateOnly>(), {false, true, false}},
        {"all three", FrameHooks::Of<Recorder>(), {true, true, true}},
        {"an override out of sight counts", FrameHooks::Of<HiddenLateUpdate>(), {false, false, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.type;
}

// Changes one behaviour of each kind from inside the Update walk, before the walk reaches them.
struct Meddler : Behaviour {
    Journal* journal = nullptr;
    Behaviour* toDisable = nullptr;
    Behaviour* toEnable = nullptr;
    Behaviour* toDestroy = nullptr;
    bool armed = false;
    void Update() override {
        journal->push_back("meddler.Update");
        if (!armed) return;
        armed = false;
        toDisable->SetEnabled(false);
        toEnable->SetEnabled(true);
        GetScene().Destroy(*toDestroy);
        GetScene().CreateObject("Newcomer").AddBehaviour<Recorder>(*journal, "new");
    }
};

TEST_F(CoreTest, WalksStayRightWhenBehavioursChangeDuringThem) {
    auto& meddler = m_scene.CreateObject("Meddler").AddBehaviour<Meddler>();
    auto& disabled = m_scene.CreateObject("A").AddBehaviour<Recorder>(m_journal, "disabled");
    auto& enabled = m_scene.CreateObject("B").AddBehaviour<Recorder>(m_journal, "enabled");
    auto& destroyed = m_scene.CreateObject("C").AddBehaviour<Recorder>(m_journal, "destroyed");
    meddler.journal = &m_journal;
    meddler.toDisable = &disabled;
    meddler.toEnable = &enabled;
    meddler.toDestroy = &destroyed;
    Frames(1);
    enabled.SetEnabled(false);
    meddler.armed = true;
    m_journal.clear();

    Frames(1);
    // Disabled mid-walk: skipped at once. Enabled mid-walk: runs, it has started. Destroyed: runs
    // to the end of the frame. Created: waits for its Start in the next frame.
    EXPECT_THAT(m_journal, ElementsAre("meddler.Update", "disabled.OnDisable", "enabled.OnEnable",
                                       "new.Inject", "new.Awake", "new.OnEnable", "enabled.Update",
                                       "destroyed.Update", "enabled.LateUpdate", "destroyed.LateUpdate",
                                       "destroyed.OnDisable", "destroyed.OnDestroy"));
    m_journal.clear();
    Frames(1);
    EXPECT_THAT(m_journal, ElementsAre("new.Start", "meddler.Update", "enabled.Update", "new.Update",
                                       "enabled.LateUpdate", "new.LateUpdate"));
}

TEST_F(CoreTest, ABehaviourWithoutFrameHooksStillGoesThroughItsLifecycle) {
    struct Quiet : Behaviour {
        Journal* journal = nullptr;
        void Start() override { journal->push_back("Start"); }
        void OnDisable() override { journal->push_back("OnDisable"); }
        void OnDestroy() override { journal->push_back("OnDestroy"); }
    };
    SceneObject& object = m_scene.CreateObject("Quiet");
    auto& quiet = object.AddBehaviour<Quiet>();
    quiet.journal = &m_journal;
    EXPECT_EQ(quiet.Hooks(), (FrameHooks{false, false, false}));
    Frames(2);
    m_scene.Destroy(object);
    Frames(1);
    EXPECT_THAT(m_journal, ElementsAre("Start", "OnDisable", "OnDestroy"));
}

// A registry type of its own, as Renderer2D is for the renderers.
struct Listed : Behaviour {
    using EnabledRegistry = Listed;
};
struct ListedKind : Listed {};

TEST_F(CoreTest, ARegistryListsExactlyTheActiveAndEnabledBehavioursOfItsType) {
    SceneObject& parent = m_scene.CreateObject("Parent");
    auto& a = m_scene.CreateObject("A", &parent).AddBehaviour<Listed>();
    auto& b = m_scene.CreateObject("B").AddBehaviour<ListedKind>();
    auto& c = m_scene.CreateObject("C").AddBehaviour<Listed>();
    m_scene.CreateObject("Other").AddBehaviour<Plain>();
    EXPECT_THAT(m_scene.Enabled<Listed>(), UnorderedElementsAre(&a, &b, &c));

    b.SetEnabled(false);
    parent.SetActive(false);
    EXPECT_THAT(m_scene.Enabled<Listed>(), ElementsAre(&c));
    b.SetEnabled(true);
    parent.SetActive(true);
    EXPECT_THAT(m_scene.Enabled<Listed>(), UnorderedElementsAre(&a, &b, &c));

    m_scene.Destroy(c.Owner());
    EXPECT_THAT(m_scene.Enabled<Listed>(), UnorderedElementsAre(&a, &b))
        << "left out once destruction is pending";
    Frames(1);
    EXPECT_THAT(m_scene.Enabled<Listed>(), UnorderedElementsAre(&a, &b));
    EXPECT_LT(a.CreationIndex(), b.CreationIndex());
}

}  // namespace
}  // namespace engine::testing
