#include <gtest/gtest.h>

#include "app/SiegeApp.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "tests/app/HeadlessOptions.h"
#include "units/ships/ShipComponent.h"

namespace game {
namespace {

// The authored scene's ships: an exploded one blasts for a moment and then sinks, so that it does
// not sail on as a lane of death for the rest of the level.
TEST(ShipWreck, AnExplodedShipSinksAMomentAfterItsBlastAndTheOtherSailsOn) {
    SiegeApp app(HeadlessOptions("wreck-test", 4));
    ASSERT_TRUE(app.Start()) << app.Error();
    ASSERT_FALSE(app.ShowsConfigurationError());

    auto ships = app.GetScene().FindAll<ShipComponent>(true);
    ASSERT_EQ(ships.size(), 2u);
    // The ships are shown by their unit icon; show them as the icon would.
    ships[0]->Owner().Parent()->SetActive(true);
    const engine::Ref<engine::SceneObject> exploded(ships[0]->Owner());
    const engine::Ref<engine::SceneObject> sailing(ships[1]->Owner());
    ASSERT_TRUE(exploded->ActiveInHierarchy());

    ships[0]->EventOnClick().Invoke();
    app.Loop().RunFor(0.6);
    ASSERT_TRUE(exploded);
    EXPECT_TRUE(exploded->ActiveSelf()) << "the blast lasts a moment";

    app.Loop().RunFor(0.6);
    ASSERT_TRUE(exploded);
    EXPECT_FALSE(exploded->ActiveSelf()) << "the wreck has sunk";
    ASSERT_TRUE(sailing);
    EXPECT_TRUE(sailing->ActiveInHierarchy());
}

}  // namespace
}  // namespace game
