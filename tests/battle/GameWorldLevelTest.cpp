/*
 * Checks how GameWorld places obstacles, spawns troop formations and shows icon objects. Each test
 * builds its own BattleScene, loads it and runs a frame, then acts as the screens would by firing
 * a signal on the bus or starting the level. Results are read back from the scene: spawned objects
 * by their marker's kind, icons by their active flag. Hooks and counts have to be set before the
 * scene is loaded.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/di/SignalBus.h"
#include "tests/battle/BattleScene.h"

namespace game::testing {
namespace {

using Status = GameWorld::ELevelStatus;

// A set drops repeated positions, so a result smaller than the input means that two objects stand
// on the same spot. Exact float comparison works because the markers have small whole coordinates
// and an obstacle must match one exactly.
std::set<std::pair<float, float>> Positions(const std::vector<engine::SceneObject*>& objects) {
    std::set<std::pair<float, float>> positions;
    for (auto* object : objects) positions.insert({object->Position().x, object->Position().y});
    return positions;
}

TEST(GameWorldObstacles, EachObstacleStandsOnItsOwnMarker) {
    struct Case {
        int min;
        int max;
        int markers;
        int templates;
        std::set<int> allowedCounts;
    };
    // The upper bound is exclusive when it differs from the lower one: 2 to 5 allows 2, 3 or 4,
    // with 6 markers so that running out cannot hide a wrong draw. Equal bounds give exactly that
    // number, so 3 and 3 give 3.
    const Case cases[] = {
        {3, 3, 5, 2, {3}},       {3, 3, 3, 1, {3}},
        {2, 5, 6, 2, {2, 3, 4}}, {4, 4, 2, 2, {2}},  // more drawn than markers: stops when none is left
        {3, 3, 5, 0, {0}},                           // no templates: nothing
        {0, 0, 5, 2, {0}},
    };
    for (const auto& c : cases) {
        // Several seeds per case make it likelier that a shared marker or a count out of range
        // shows up; the seed in the trace lets a failing run be repeated.
        for (unsigned seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(::testing::Message() << "min " << c.min << " max " << c.max << " markers "
                                              << c.markers << " seed " << seed);
            BattleSettings settings;
            settings.obstaclesMin = c.min;
            settings.obstaclesMax = c.max;
            BattleScene scene(settings, c.markers);
            scene.obstacleTemplateCount = c.templates;
            // Seeding comes after the scene is constructed and before it loads, so the draws for
            // the obstacles start from this seed whatever construction did to the generator.
            engine::Random::Seed(seed);
            scene.Load();
            scene.RunFrames(1);

            auto obstacles = scene.Spawned("Obstacle");
            EXPECT_TRUE(c.allowedCounts.count(static_cast<int>(obstacles.size()))) << obstacles.size();
            const auto placed = Positions(obstacles);
            EXPECT_EQ(placed.size(), obstacles.size()) << "two obstacles share a marker";
            const auto markers = Positions(scene.Markers());
            for (const auto& p : placed) EXPECT_TRUE(markers.count(p)) << "obstacle off the markers";
            for (auto* obstacle : obstacles) {
                EXPECT_EQ(obstacle->Parent()->Name(), "Obstacles");
                EXPECT_EQ(obstacle->Rotation(), 0.0f);
            }
        }
    }
}

// The signal's index picks the blue formation, here 1 and therefore "FormationBlue1". Which red
// one appears is left open: the test adds up both kinds and asks for a total of one.
TEST(GameWorldFormations, SpawnsTheChosenBlueAndOneRedUnderTheirRoots) {
    BattleScene scene;
    scene.Load();
    scene.RunFrames(1);

    scene.Bus().Fire(TroopFormationSelectedPopupSignal{1});

    auto blue = scene.Spawned("FormationBlue1");
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_EQ(blue[0]->Parent()->Name(), "BlueSpawn");
    EXPECT_TRUE(scene.Spawned("FormationBlue0").empty());
    const auto red = scene.Spawned("FormationRed0").size() + scene.Spawned("FormationRed1").size();
    EXPECT_EQ(red, 1u);
}

// There are two blue templates, so 0 and 1 are valid; 2 is the first index past the end and -1
// lies below the start.
TEST(GameWorldFormations, IndexOutsideTheBlueListSpawnsNothing) {
    BattleScene scene;
    scene.Load();
    scene.RunFrames(1);

    scene.Bus().Fire(TroopFormationSelectedPopupSignal{2});
    scene.Bus().Fire(TroopFormationSelectedPopupSignal{-1});

    EXPECT_TRUE(scene.Spawned("FormationBlue0").empty());
    EXPECT_TRUE(scene.Spawned("FormationBlue1").empty());
    EXPECT_TRUE(scene.Spawned("FormationRed0").empty()) << "no red army without a blue one";
    EXPECT_TRUE(scene.Spawned("FormationRed1").empty());
}

// Records the level status at the moment a formation spawned during the selection phase hears
// that the level has started.
class StatusProbe final : public engine::Behaviour {
public:
    void Inject(engine::di::Container& container) override {
        m_bus = &container.Resolve<engine::di::SignalBus>();
        m_world = &container.Resolve<GameWorld>();
    }
    // Subscribing happens in Start, so a probe has to live through a frame before it can hear the
    // level start.
    void Start() override { m_bus->Subscribe(this, &StatusProbe::OnLevelStarted); }
    // Without this the bus would keep a subscription to a destroyed probe.
    void OnDestroy() override { m_bus->Unsubscribe(this, &StatusProbe::OnLevelStarted); }
    void OnLevelStarted(const LevelStartedSignal&) { seen.push_back(m_world->LevelStatus()); }

    std::vector<Status> seen;

private:
    engine::di::SignalBus* m_bus = nullptr;
    GameWorld* m_world = nullptr;
};

TEST(GameWorldFormations, SpawnedFormationsHearLevelStartedAfterTheWorld) {
    BattleScene scene;
    scene.formationContent = [](engine::SceneObject& root) { root.AddBehaviour<StatusProbe>(); };
    scene.Load();
    scene.RunFrames(1);
    scene.Bus().Fire(TroopFormationSelectedPopupSignal{0});
    // Gives the freshly spawned probes their frame, in which Start subscribes them, before
    // StartLevel is called.
    scene.RunFrames(1);

    scene.World().StartLevel();

    auto probes = scene.Scene().FindAll<StatusProbe>();
    // One blue and one red formation were spawned, and formationContent put a probe on each.
    ASSERT_EQ(probes.size(), 2u);
    // Comparing with a list of one entry checks two things: the signal was heard once, and the
    // world had already changed its status by then.
    for (auto* probe : probes) EXPECT_EQ(probe->seen, std::vector<Status>{Status::LevelStarted});
}

// Stops short of starting the level, so that a test can also look at selections made before the
// battle.
struct IconFixture {
    explicit IconFixture(BattleSettings settings = {}) : scene(settings) {
        scene.Load();
        scene.RunFrames(1);
    }
    void Select(EIconUnitType type) { scene.Bus().Fire(IconUnitSelectedSignal{type}); }
    // Dereferences the icon object, so it may be asked only about the four types that have one.
    bool Shown(EIconUnitType type) const { return scene.IconObject(type)->ActiveSelf(); }
    BattleScene scene;
};

TEST(GameWorldIcons, SelectionBeforeTheBattleDoesNothing) {
    IconFixture f;
    f.Select(EIconUnitType::Ballista);
    EXPECT_FALSE(f.Shown(EIconUnitType::Ballista));
}

// The rule is one-sided. Choosing the petard man hides the ship, but later choices leave the
// petard man visible. The shown set goes from ship, to petard man, to ballista and petard man, to
// catapult and petard man.
TEST(GameWorldIcons, OneKindShownAtATimeExceptPetardMen) {
    IconFixture f;
    f.scene.World().StartLevel();

    f.Select(EIconUnitType::Ship);
    EXPECT_TRUE(f.Shown(EIconUnitType::Ship));
    f.Select(EIconUnitType::PetardMan);
    EXPECT_TRUE(f.Shown(EIconUnitType::PetardMan));
    EXPECT_FALSE(f.Shown(EIconUnitType::Ship));
    f.Select(EIconUnitType::Ballista);
    EXPECT_TRUE(f.Shown(EIconUnitType::Ballista));
    EXPECT_TRUE(f.Shown(EIconUnitType::PetardMan));
    f.Select(EIconUnitType::Catapult);
    EXPECT_TRUE(f.Shown(EIconUnitType::Catapult));
    EXPECT_FALSE(f.Shown(EIconUnitType::Ballista));
    EXPECT_TRUE(f.Shown(EIconUnitType::PetardMan));
}

// The ship is shown first so that the test can tell "ignored" from "hide everything, then find
// nothing to show".
TEST(GameWorldIcons, KindsWithoutAnObjectLeaveEverythingAsItWas) {
    IconFixture f;
    f.scene.World().StartLevel();
    f.Select(EIconUnitType::Ship);

    f.Select(EIconUnitType::Molotov);
    f.Select(EIconUnitType::Locked);

    EXPECT_TRUE(f.Shown(EIconUnitType::Ship));
}

TEST(GameWorldIcons, DragAndDropWeaponsAreIgnored) {
    // Each pass turns drag and drop on for one weapon and off for the other, so both weapons are
    // seen in both roles.
    for (bool catapult : {true, false}) {
        SCOPED_TRACE(catapult ? "catapult" : "ballista");
        BattleSettings settings;
        settings.catapultDragAndDrop = catapult;
        settings.ballistaDragAndDrop = !catapult;
        IconFixture f(settings);
        f.scene.World().StartLevel();
        f.Select(EIconUnitType::Ship);

        f.Select(catapult ? EIconUnitType::Catapult : EIconUnitType::Ballista);
        EXPECT_TRUE(f.Shown(EIconUnitType::Ship));
        EXPECT_FALSE(f.Shown(EIconUnitType::Catapult));
        EXPECT_FALSE(f.Shown(EIconUnitType::Ballista));

        // The weapon without the flag still replaces the ship, which shows that the flag, not the
        // weapon type, made the earlier selection count for nothing.
        f.Select(catapult ? EIconUnitType::Ballista : EIconUnitType::Catapult);
        EXPECT_FALSE(f.Shown(EIconUnitType::Ship));
    }
}

TEST(GameWorldIcons, WeaponRecordsAreFoundByExactId) {
    IconFixture f;
    // The assertion guards the next line, which dereferences the optional. The expected ids are
    // those written by MakeConfigText.
    ASSERT_TRUE(f.scene.World().WeaponBallistaConfig().has_value());
    EXPECT_EQ(f.scene.World().WeaponBallistaConfig()->id, "ballista");
    ASSERT_TRUE(f.scene.World().WeaponCatapultConfig().has_value());
    EXPECT_EQ(f.scene.World().WeaponCatapultConfig()->id, "catapult");
}

}  // namespace
}  // namespace game::testing
