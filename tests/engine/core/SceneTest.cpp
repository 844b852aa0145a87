// Finding behaviours, scene loading with app-wide objects, and the scene's containers.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "CoreFixture.h"
#include "engine/core/Layers.h"
#include "engine/di/Container.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Carries a tag so that a lookup's result can be compared as a list of strings. SpecialMarker
// derives from it, so a search for Marker must return both types, while a search for SpecialMarker
// must pass over the plain ones.
struct Marker : Behaviour {
    explicit Marker(std::string tag_ = {}) : tag(std::move(tag_)) {}
    std::string tag;
};
struct SpecialMarker : Marker {
    using Marker::Marker;
};

// Keeps the order it is given, so an ElementsAre on the result checks the order of the lookup as
// well as its contents.
std::vector<std::string> Tags(const std::vector<Marker*>& markers) {
    std::vector<std::string> tags;
    for (const Marker* marker : markers) tags.push_back(marker->tag);
    return tags;
}

// Builds one marker for each reason to be found or skipped, then asks the scene and the objects
// themselves. Scene-wide results come in creation order, not tree order: "under hidden parent" was
// made before "special", so it stands between "root" and "special" although "special" sits under
// the first root.
TEST_F(CoreTest, FindAllSeesOnlyObjectsActiveInTheHierarchy) {
    SceneObject& root = m_scene.CreateObject("Root");
    root.AddBehaviour<Marker>("root");
    SceneObject& hiddenParent = m_scene.CreateObject("HiddenParent");
    hiddenParent.CreateChild("Child").AddBehaviour<Marker>("under hidden parent");
    hiddenParent.SetActive(false);
    root.CreateChild("Special").AddBehaviour<SpecialMarker>("special").SetEnabled(false);
    m_scene.CreateObject("Doomed").AddBehaviour<Marker>("doomed");
    // Only marks the object. No frame runs before the lookups below, so they show that a marked
    // object is skipped at once, even when inactive objects are asked for.
    m_scene.Destroy(*m_scene.FindObject("Doomed"));

    EXPECT_THAT(Tags(m_scene.FindAll<Marker>()), ElementsAre("root", "special"))
        << "disabled behaviours count, inactive objects and pending destruction do not";
    EXPECT_THAT(Tags(m_scene.FindAll<Marker>(true)), ElementsAre("root", "under hidden parent", "special"));
    EXPECT_EQ(m_scene.FindFirst<SpecialMarker>()->tag, "special");
    EXPECT_EQ(m_scene.FindObject("Child"), nullptr);
    EXPECT_NE(m_scene.FindObject("Child", true), nullptr);

    EXPECT_EQ(root.GetBehaviourInChildren<SpecialMarker>()->tag, "special");
    EXPECT_EQ(hiddenParent.GetBehaviourInChildren<Marker>(), nullptr);
    EXPECT_EQ(hiddenParent.GetBehaviourInChildren<Marker>(true)->tag, "under hidden parent");
    EXPECT_THAT(Tags(root.GetBehavioursInChildren<Marker>()), ElementsAre("root", "special"));
    // The search upwards starts at the object itself: "Special" has its own marker, so that one is
    // returned and not the "root" marker of its parent.
    EXPECT_EQ(root.FindChild("Special")->GetBehaviourInParent<Marker>()->tag, "special");

    // Found again after behaviours come and go, in creation order.
    auto& late = root.CreateChild("Late").AddBehaviour<SpecialMarker>("late");
    // Activating the parent is enough to bring the child's marker back into the default search, at
    // its old place in the order.
    hiddenParent.SetActive(true);
    EXPECT_THAT(Tags(m_scene.FindAll<Marker>()),
                ElementsAre("root", "under hidden parent", "special", "late"));
    // Destroys the behaviour alone, not its object. The lookup right after runs before the frame
    // ends, the ones after Frames(1) when the removal is done.
    m_scene.Destroy(late);
    EXPECT_EQ(m_scene.FindFirst<SpecialMarker>()->tag, "special");
    Frames(1);
    ASSERT_EQ(m_scene.FindAll<SpecialMarker>(true).size(), 1u);
    EXPECT_EQ(m_scene.FindAll<SpecialMarker>(true).front()->tag, "special");
}

// A scene's builder works as its installer: it creates the objects, then binds what it finds.
struct Referee : Behaviour {};
struct Settings {
    int level = 1;
};
// Stores what injection resolved, so a test can compare addresses and tell which container
// supplied each object.
struct Client : Behaviour {
    Referee* referee = nullptr;
    Settings* settings = nullptr;
    void Inject(di::Container& container) override {
        referee = &container.Resolve<Referee>();
        settings = &container.Resolve<Settings>();
    }
};

// Sets up an app-wide "App" object with its own recorder and binding, and registers scene 0
// without loading it. Each test decides when the load happens, so LoadCount() is still 0 when a
// test body starts.
class SceneLoadTest : public CoreTest {
protected:
    SceneLoadTest() {
        // Runs once per load. The load count is already raised when it runs, so the recorders are
        // named "scene1", "scene2" and so on, and the journal tells the old scene's calls from the
        // new one's.
        m_scene.RegisterScene(0, [this](Scene& scene) {
            scene.CreateObject("Referee").AddBehaviour<Recorder>(m_journal,
                                                                 "scene" + std::to_string(scene.LoadCount()));
            scene.FindObject("Referee", true)->AddBehaviour<Referee>();
            scene.CreateObject("Client").AddBehaviour<Client>();
            // Comes after the Client was created, yet the Client still resolves the Referee:
            // injection waits until the whole builder has run. The true lets the lookup count
            // inactive objects too.
            scene.Container().BindInstance(*scene.FindFirst<Referee>(true));
        });
        m_scene.Build([this] {
            SceneObject& app = m_scene.CreateObject("App");
            app.SetAppWide(true);
            app.AddBehaviour<Recorder>(m_journal, "app");
            m_scene.AppContainer().BindInstance(m_settings);
        });
    }
    // The app container hands out this very object, not a copy, which the tests check by address.
    Settings m_settings;
};

TEST_F(SceneLoadTest, LoadingDestroysTheOldSceneAtTheEndOfTheFrameAndKeepsAppWideObjects) {
    m_scene.LoadSceneNow(0);
    // These handles turn false once their object is destroyed, so they can be tested after the
    // load where a plain pointer could not.
    Ref<SceneObject> app(m_scene.FindObject("App"));
    Ref<SceneObject> firstReferee(m_scene.FindObject("Referee"));
    Client* firstClient = m_scene.FindFirst<Client>();
    ASSERT_NE(firstClient, nullptr);
    EXPECT_EQ(firstClient->referee, m_scene.FindFirst<Referee>())
        << "scene bindings are made before injection";
    EXPECT_EQ(firstClient->settings, &m_settings) << "the scene container falls back to the app-wide one";
    Frames(1);

    // Drops the entries of the first load and frame, so the list below holds the loading frame
    // alone.
    m_journal.clear();
    m_scene.LoadScene(0);
    EXPECT_TRUE(firstReferee) << "the load waits for the end of the frame";
    Frames(1);
    EXPECT_FALSE(firstReferee);
    EXPECT_TRUE(app);
    EXPECT_EQ(m_scene.LoadCount(), 2);
    EXPECT_EQ(m_scene.FindAll<Client>().size(), 1u);
    // The old scene gets its full Update and LateUpdate, then is torn down before the new one is
    // injected and woken. The new scene has no Update in this frame, and the app's recorder shows
    // neither teardown nor a second injection.
    EXPECT_THAT(m_journal, ElementsAre("app.Update", "scene1.Update", "app.LateUpdate", "scene1.LateUpdate",
                                       "scene1.OnDisable", "scene1.OnDestroy", "scene2.Inject",
                                       "scene2.Awake", "scene2.OnEnable"));
    EXPECT_EQ(m_scene.FindFirst<Client>()->referee, m_scene.FindFirst<Referee>());
}

TEST_F(SceneLoadTest, EachLoadHasItsOwnContainerUnderTheAppWideOne) {
    m_scene.LoadSceneNow(0);
    di::Container* first = &m_scene.Container();
    EXPECT_EQ(first->Parent(), &m_scene.AppContainer());
    EXPECT_TRUE(first->HasBinding<Referee>());
    // The pointer taken above belongs to the first load, so from here on the container is asked
    // for again.
    m_scene.LoadSceneNow(0);
    EXPECT_EQ(m_scene.Container().Parent(), &m_scene.AppContainer());
    EXPECT_TRUE(m_scene.Container().HasBinding<Referee>()) << "bound afresh, not left over";
    EXPECT_EQ(m_scene.ActiveSceneIndex(), 0);
}

// The same behaviour type is added under the app-wide object and to a scene object. Both are
// injected as soon as they are added, since no frame runs before the checks. The child "Reader"
// counts as app-wide through its parent.
TEST_F(SceneLoadTest, AppWideBehavioursAreInjectedFromTheAppWideContainer) {
    struct SettingsReader : Behaviour {
        Settings* settings = nullptr;
        void Inject(di::Container& container) override { settings = &container.Resolve<Settings>(); }
    };
    m_scene.LoadSceneNow(0);
    Settings sceneSettings{2};
    m_scene.Container().BindInstance(sceneSettings);  // shadows the app-wide one for scene objects
    SceneObject& app = *m_scene.FindObject("App");
    auto& appReader = app.CreateChild("Reader").AddBehaviour<SettingsReader>();
    auto& sceneReader = m_scene.CreateObject("Reader").AddBehaviour<SettingsReader>();
    EXPECT_EQ(appReader.settings, &m_settings);
    EXPECT_EQ(sceneReader.settings, &sceneSettings);
}

TEST_F(SceneLoadTest, LoadingIsRefusedOrDeferredWhereItWouldBreakTheFrame) {
    // Tries the immediate load from inside Update, where it is refused with a logic_error, and
    // falls back to the deferred one. It would ask again on each further frame, so the test runs
    // just one.
    struct EagerLoader : Behaviour {
        std::string error;
        void Update() override {
            try {
                GetScene().LoadSceneNow(0);
            } catch (const std::logic_error& e) {
                error = e.what();
                GetScene().LoadScene(0);
            }
        }
    };
    auto& loader = m_scene.CreateObject("Loader").AddBehaviour<EagerLoader>();
    // Under the app-wide object the loader outlives the load it asks for. As a scene object it
    // would be destroyed with the old scene, and reading loader.error afterwards would touch a
    // dead object.
    loader.Owner().SetParent(m_scene.FindObject("App"));
    Frames(1);
    EXPECT_NE(loader.error.find("LoadScene(index)"), std::string::npos) << loader.error;
    EXPECT_EQ(m_scene.LoadCount(), 1) << "the deferred load ran at the end of the frame";
    EXPECT_THROW(m_scene.LoadScene(5), std::out_of_range);
    EXPECT_THROW(m_scene.LoadSceneNow(5), std::out_of_range);
    // The loader is now a child of "App", and the app-wide mark cannot be set on it there.
    EXPECT_THROW(m_scene.FindObject("App")->FindChild("Loader")->SetAppWide(true), std::logic_error);
}

// The builder throws after it has already added a behaviour. The exception reaches the caller of
// Instantiate, and after a frame neither the half-built root nor a journal entry remains.
TEST_F(CoreTest, ABuildThatFailsLeavesNothingBehind) {
    Template broken("Broken", [&](SceneObject& root) {
        root.AddBehaviour<Recorder>(m_journal, "half");
        throw std::runtime_error("missing part");
    });
    EXPECT_THROW(m_scene.Instantiate(broken), std::runtime_error);
    Frames(1);
    EXPECT_TRUE(m_scene.Roots().empty());
    EXPECT_TRUE(m_journal.empty()) << "never injected, never enabled";
}

TEST_F(CoreTest, WorldPlacementFollowsParentsAndSurvivesReparenting) {
    SceneObject& base = m_scene.CreateObject("Base");
    base.SetPosition({2, 0, 0});
    base.SetRotation(90);
    base.SetLocalScale({2, 2, 1});
    SceneObject& arm = base.CreateChild("Arm");
    arm.SetLocalPosition({1, 0, 0});
    // From the inside out: (1, 0) scaled by 2 is (2, 0), turned by 90 degrees is (0, 2), and moved
    // by the base's (2, 0) is (2, 2).
    const Vec3 armWorld = arm.Position();
    EXPECT_NEAR(armWorld.x, 2.0f, 1e-5f);
    EXPECT_NEAR(armWorld.y, 2.0f, 1e-5f);
    EXPECT_NEAR(arm.LossyScale().x, 2.0f, 1e-6f);
    const Vec3 back = arm.InverseTransformPoint(arm.TransformPoint({0.5f, -0.25f, 0}));
    EXPECT_NEAR(back.x, 0.5f, 1e-5f);
    EXPECT_NEAR(back.y, -0.25f, 1e-5f);

    arm.SetParent(nullptr);  // keeps the world placement
    EXPECT_NEAR(arm.Position().x, armWorld.x, 1e-5f);
    EXPECT_NEAR(arm.Position().y, armWorld.y, 1e-5f);
    EXPECT_NEAR(arm.Rotation(), 90.0f, 1e-4f);
    EXPECT_NEAR(arm.LocalScale().x, 2.0f, 1e-6f);
    EXPECT_EQ(base.ChildCount(), 0u);

    // The local position stays at the (2, 2) it had as a root, so the arm's place in the world
    // changes this time.
    arm.SetParent(&base, false);  // keeps the local values
    EXPECT_NEAR(arm.LocalPosition().x, 2.0f, 1e-5f);
    // A parent cannot go under its own child, as that would close a loop. The refused call leaves
    // the tree as it was.
    EXPECT_THROW(base.SetParent(&arm), std::invalid_argument);
    EXPECT_EQ(base.FindChild("Arm"), &arm);
}

// The world placement is kept between changes: each change to an ancestor must show in a child, and
// what is kept must be bit for bit what a fresh tree of the same values gives.
TEST_F(CoreTest, KeptWorldPlacementFollowsEveryChangeUpTheTree) {
    SceneObject& top = m_scene.CreateObject("Top");
    SceneObject& middle = top.CreateChild("Middle");
    SceneObject& leaf = middle.CreateChild("Leaf");
    leaf.SetLocalPosition({1, 0, 0});
    SceneObject& other = m_scene.CreateObject("Other");
    other.SetPosition({0, 5, 0});
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other: each one starts from the tree the previous ones left, so
    // their order is part of the test.
    const Step steps[] = {
        {"top moves",
         [&] {
             top.SetLocalPosition({3, 1, 0});
         }},
        {"middle turns", [&] { middle.SetLocalRotation(90); }},
        {"top grows",
         [&] {
             top.SetLocalScale({2, 2, 1});
         }},
        {"leaf placed in the world",
         [&] {
             // Setting a world position stores local values. The check compares with a fresh tree
             // of those local values and not with zero, so rounding in the conversion does not
             // matter.
             leaf.SetPosition({0, 0, 0});
         }},
        {"top turns back", [&] { top.SetRotation(-30); }},
        {"middle to another parent", [&] { middle.SetParent(&other, false); }},
        {"the new parent moves",
         [&] {
             other.SetLocalPosition({-2, 0, 0});
         }},
        {"middle turns to 0", [&] { middle.SetLocalRotation(0.0f); }},
        {"a turn of -0", [&] { middle.SetLocalRotation(-0.0f); }},
    };
    for (const Step& step : steps) {
        // Asked before the change, so a kept placement is there to go stale.
        (void)leaf.Position();
        (void)leaf.Right();
        step.change();
        // The same chain of values, built afresh.
        SceneObject* fresh = nullptr;
        // Walks from the root down, so each copy can be made as a child of the one before. The
        // chain has three levels throughout: top or other, then middle, then leaf.
        for (const SceneObject* at : {&leaf.Root(), leaf.Parent(), &leaf}) {
            SceneObject& copy = m_scene.CreateObject("Fresh", fresh);
            copy.SetLocalPosition(at->LocalPosition());
            copy.SetLocalRotation(at->LocalRotation());
            copy.SetLocalScale(at->LocalScale());
            fresh = &copy;
        }
        SCOPED_TRACE(step.what);
        EXPECT_EQ(leaf.Position(), fresh->Position());
        EXPECT_EQ(leaf.Rotation(), fresh->Rotation());
        EXPECT_EQ(leaf.LossyScale(), fresh->LossyScale());
        EXPECT_EQ(leaf.Right(), fresh->Right());
        EXPECT_EQ(leaf.Up(), fresh->Up());
    }
    // 0 and -0 compare equal, so the checks in the loop cannot tell them apart, and a setter that
    // skipped equal values would keep the sign of the step before.
    EXPECT_TRUE(std::signbit(middle.LocalRotation())) << "-0 is a value of its own";
}

TEST_F(CoreTest, BehaviourLookupsFollowAddsDestructionAndEnabling) {
    SceneObject& object = m_scene.CreateObject("Object");
    EXPECT_EQ(object.GetBehaviour<Marker>(), nullptr);
    auto& plain = object.AddBehaviour<Marker>("plain");
    EXPECT_EQ(object.GetBehaviour<Marker>(), &plain);
    EXPECT_EQ(object.GetBehaviour<SpecialMarker>(), nullptr);
    auto& special = object.AddBehaviour<SpecialMarker>("special");
    EXPECT_EQ(object.GetBehaviour<SpecialMarker>(), &special);
    EXPECT_THAT(Tags(object.GetBehaviours<Marker>()), ElementsAre("plain", "special"));

    plain.SetEnabled(false);
    Behaviour* base = nullptr;
    // The out parameter gets the same behaviour as a plain Behaviour pointer. When nothing enabled
    // is found it is set back to null, as the later call shows, and does not keep its old value.
    EXPECT_EQ(object.GetEnabledBehaviour<Marker>(&base), &special);
    EXPECT_EQ(base, &special);
    EXPECT_EQ(object.GetBehaviour<Marker>(), &plain) << "disabled, but there";

    m_scene.Destroy(special);
    EXPECT_EQ(object.GetBehaviour<SpecialMarker>(), nullptr) << "gone once marked";
    EXPECT_EQ(object.GetEnabledBehaviour<Marker>(&base), nullptr);
    EXPECT_EQ(base, nullptr);
    Frames(1);
    EXPECT_THAT(Tags(object.GetBehaviours<Marker>()), ElementsAre("plain"));
}

TEST_F(CoreTest, ChildrenKeepTheirOrderAndPathsFindThem) {
    SceneObject& root = m_scene.CreateObject("Root");
    for (const char* name : {"A", "B", "C"}) root.CreateChild(name);
    root.FindChild("B")->CreateChild("Leaf");
    std::vector<std::string> names;
    for (const SceneObject* child : root.Children()) names.push_back(child->Name());
    EXPECT_THAT(names, ElementsAre("A", "B", "C"));
    EXPECT_EQ(root.FindChild("B/Leaf")->Name(), "Leaf");
    // Each part of a path is looked up under the part before it, so a "Leaf" under B is not found
    // by way of A.
    EXPECT_EQ(root.FindChild("A/Leaf"), nullptr);
    EXPECT_EQ(root.FindChild("B/Leaf")->Root().Name(), "Root");
}

TEST_F(CoreTest, LayersAreNamedAndCheckedOnAssignment) {
    // Layer names are shared by the whole process and not kept per scene, so the test clears them
    // at both ends to stay independent of its neighbours.
    Layers::ResetNames();
    Layers::Define(8, "Soldiers");
    SceneObject& object = m_scene.CreateObject("Soldier");
    EXPECT_EQ(object.LayerName(), "Default");
    object.SetLayer("Soldiers");
    EXPECT_EQ(object.Layer(), 8);
    EXPECT_EQ(object.LayerName(), "Soldiers");
    EXPECT_THROW(object.SetLayer("Nobody"), std::out_of_range);
    EXPECT_THROW(object.SetLayer(32), std::out_of_range);
    EXPECT_EQ(Layers::IndexOf("Soldiers"), 8);
    Layers::ResetNames();
    EXPECT_FALSE(Layers::IndexOf("Soldiers"));
}

}  // namespace
}  // namespace engine::testing
