// The dependency container: single and id bindings, parent fallback, and clear resolution errors.
#include <gmock/gmock.h>

#include "engine/di/Container.h"

namespace engine::di {
namespace {

using ::testing::HasSubstr;

struct Castle {
    std::string side;
};
struct Referee {};
struct Ledger {
    explicit Ledger(int start) : entries(start) {}
    int entries;
};

// Lookup goes from child to parent only, and a binding with an id is kept apart from the single
// binding of the same type.
TEST(ContainerTest, ResolvesSingleAndIdBindingsAndFallsBackToItsParent) {
    Castle blue{"blue"};
    Castle red{"red"};
    Referee referee;
    Container app;
    // BindNew builds the object from the given arguments, keeps ownership and returns a reference.
    // BindInstance below only refers to objects that live in this test.
    Ledger& ledger = app.BindNew<Ledger>(3);
    // Declared after its parent, so it is destroyed first and does not outlive the container it
    // falls back to.
    Container scene(&app);
    scene.BindInstance(referee);
    scene.BindInstance("CastleBlue", blue);
    scene.BindInstance<Castle>("CastleRed", &red);

    EXPECT_EQ(&scene.Resolve<Referee>(), &referee);
    EXPECT_EQ(scene.Resolve<Castle>("CastleBlue").side, "blue");
    EXPECT_EQ(scene.Resolve<Castle>("CastleRed").side, "red");
    EXPECT_EQ(&scene.Resolve<Ledger>(), &ledger) << "found in the parent";
    EXPECT_EQ(scene.Resolve<Ledger>().entries, 3);
    EXPECT_EQ(app.TryResolve<Referee>(), nullptr) << "a parent does not see its children's bindings";
    EXPECT_FALSE(scene.HasBinding<Castle>()) << "an id binding is not the single instance";
}

TEST(ContainerTest, AMissingBindingNamesTheTypeAndTheIdsThatExist) {
    Castle blue;
    Container container;
    container.BindInstance("CastleBlue", blue);
    try {
        container.Resolve<Castle>("CastleRed");
        FAIL() << "expected a ResolveError";
    } catch (const ResolveError& error) {
        // The readable type name includes its namespaces, so moving Castle to another namespace
        // changes this text.
        EXPECT_THAT(error.what(), HasSubstr("engine::di::(anonymous namespace)::Castle"));
        EXPECT_THAT(error.what(), HasSubstr("\"CastleRed\""));
        EXPECT_THAT(error.what(), HasSubstr("\"CastleBlue\""));
    }
    EXPECT_THROW(container.Resolve<Referee>(), ResolveError);
}

// Uniqueness holds per container: the same type may be bound once in the parent and once in the
// child, and the nearest binding wins.
TEST(ContainerTest, RefusesDoubleAndNullBindings) {
    Referee first;
    Referee second;
    Container parent;
    parent.BindInstance(first);
    Container child(&parent);
    child.BindInstance(second);  // a child may shadow its parent
    EXPECT_EQ(&child.Resolve<Referee>(), &second);
    EXPECT_THROW(child.BindInstance(first), std::logic_error);
    // Castle is bound in neither container, so this exception can only come from the null pointer,
    // not from a duplicate.
    EXPECT_THROW(child.BindInstance<Castle>(nullptr), std::invalid_argument);
}

TEST(ContainerTest, OwnedObjectsLiveAsLongAsTheContainer) {
    // Reports its lifetime through a flag outside the container, which can still be read after the
    // object is gone.
    struct Probe {
        explicit Probe(bool& alive) : m_alive(&alive) { *m_alive = true; }
        ~Probe() { *m_alive = false; }
        bool* m_alive;
    };
    bool alive = false;
    {
        Container container;
        // The flag has to be forwarded as a reference. If BindNew passed a copy on, Probe would
        // point at the copy and the outer flag would stay false.
        container.BindNew<Probe>(alive);
        EXPECT_TRUE(alive);
    }
    EXPECT_FALSE(alive);
}

TEST(ContainerTest, InjectIntoHandsItselfToTheRoot) {
    // Root has no base class. Having an InjectSubtree(Container&) method is enough for InjectInto.
    struct Root {
        Container* injectedWith = nullptr;
        void InjectSubtree(Container& container) { injectedWith = &container; }
    };
    Container container;
    Root root;
    container.InjectInto(root);
    EXPECT_EQ(root.injectedWith, &container);
}

}  // namespace
}  // namespace engine::di
