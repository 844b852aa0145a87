// The match as a player meets it, on the authored scene: what reaches a castle, how the bot keeps
// firing, what the popups do when they go.
#include <gtest/gtest.h>

#include <filesystem>

#include "battle/LevelTimer.h"
#include "battle/scene/FirstLevelHints.h"
#include "engine/core/Time.h"
#include "engine/di/SignalBus.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/ui/ArtImage.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "input/DrawPath.h"
#include "screens/TimedPopups.h"
#include "tests/app/MatchDriver.h"
#include "units/CastleComponent.h"
#include "units/SoldierComponent.h"
#include "units/icons/DragWeapon.h"
#include "units/icons/IconUnit.h"
#include "units/projectiles/ProjectileComponent.h"
#include "units/ships/ShipComponent.h"
#include "units/weapons/WeaponComponent.h"
#include "vocabulary/Signals.h"

namespace game {
namespace {

using testing::Match;
using Status = GameWorld::ELevelStatus;

// Takes the first match in the order FindAll returns and gives null when the side has nobody left,
// so callers assert on the result before using it. Death is tested first, so a dead soldier's
// Soldier() is not read at all.
SoldierComponent* FirstLiving(engine::Scene& scene, ETeamSide side) {
    for (SoldierComponent* soldier : scene.FindAll<SoldierComponent>()) {
        if (!soldier->WasDied() && soldier->Soldier()->TeamSide() == side) return soldier;
    }
    return nullptr;
}

// Returns a reference because the tests cannot go on without the castle. When the side has none it
// throws, which gtest reports as a failure of the running test.
CastleComponent& CastleOf(engine::Scene& scene, ETeamSide side) {
    for (CastleComponent* castle : scene.FindAll<CastleComponent>()) {
        if (castle->Castle()->TeamSide() == side) return *castle;
    }
    throw std::logic_error("no castle");
}

TEST(PlayFlowCastles, AnEnemySoldierThatReachesACastleDiesThereAndBringsItDown) {
    struct Case {
        ETeamSide soldierSide;
        ETeamSide castleSide;
        bool victory;
    };
    // Each case needs a match of its own, since the first fallen castle finishes the level. Up
    // reaching Down's castle is a defeat, Down reaching Up's a victory.
    for (const Case c :
         {Case{ETeamSide::Up, ETeamSide::Down, false}, Case{ETeamSide::Down, ETeamSide::Up, true}}) {
        Match m(testing::MatchConfig(), "castle-reached");
        m.ToBattle();
        SoldierComponent* soldier = FirstLiving(m.Scene(), c.soldierSide);
        ASSERT_NE(soldier, nullptr);
        CastleComponent& castle = CastleOf(m.Scene(), c.castleSide);
        // The soldier is set down 0.7 units from the castle's position, on the side facing the
        // field. y grows from the blue castle towards the red one, so the offset is +0.7 at the
        // blue castle and -0.7 at the red one.
        const float towardsField = c.castleSide == ETeamSide::Down ? 0.7f : -0.7f;
        const engine::Vec3 at = castle.Owner().Position();
        soldier->Owner().SetPosition({at.x, at.y + towardsField, 0.0f});
        m.RunFor(0.1);

        EXPECT_TRUE(castle.HasFallen());
        EXPECT_TRUE(soldier->WasDied()) << "the enemy soldier dies at the castle it reached";
        EXPECT_EQ(m.Status(), Status::LevelFinished);
        // The status is already LevelFinished after the 0.1 s above, but the end popup may come
        // later, so it is waited for, up to 3 s.
        ASSERT_TRUE(m.RunUntil(
            [&] {
                return m.PopupShown(c.victory ? UIViewsController::VictoryPopupName
                                              : UIViewsController::DefeatPopupName);
            },
            3.0));
    }
}

TEST(PlayFlowBot, TheRedWeaponsKeepFiringAtTheBlueTroop) {
    Match m(testing::MatchConfig(), "bot-target");
    m.ToBattle();
    int shots = 0;
    // The connection is kept in a local declared after the counter and the match, so it goes
    // before both when the test ends, and the lambda's reference to shots stays valid for as long
    // as the connection exists.
    auto counting = m.Scene().Container().Resolve<engine::di::SignalBus>().Connect<WeaponShootSignal>(
        [&shots](const WeaponShootSignal&) { ++shots; });
    for (WeaponComponent* weapon : m.Scene().FindAll<WeaponComponent>()) {
        // Only the red weapons are the bot's, so a blue one without a target is no failure.
        if (weapon->TeamSide() != ETeamSide::Up) continue;
        ASSERT_NE(weapon->BotTarget(), nullptr) << weapon->Owner().Name() << " has no target";
        EXPECT_NE(weapon->BotTarget()->Name().find("Blue"), std::string::npos);
    }
    // No player input: every shot is the bot's. Ballista every 2.6 s, catapult every 4.1 s.
    m.RunFor(9.0);
    // With a full interval before each first shot, 9 s holds three ballista shots (2.6, 5.2, 7.8)
    // and two catapult shots (4.1, 8.2), five in all. Asking for four leaves one to spare, yet is
    // more than the two that would come if each weapon fired just once.
    EXPECT_GE(shots, 4) << "the bot goes on firing after its first shots";
}

// The exit popup, called up just before a timed popup's step falls due, stays up: the popup it
// replaced stops acting at once instead of going on through its fade.
TEST(PlayFlowPopups, AnExitPressedJustBeforeATimedStepIsNotOverriddenByIt) {
    using Popups = UIViewsController;
    // Only FormationTimeOut alters the course of the test: it leaves the formation popup untouched
    // and expects no soldiers. The other steps lie beyond that popup, so for them a formation is
    // tapped first.
    enum class Step { FormationTimeOut, DrawPathTimeOut, WaitBeforeCountDown, CountDownEnd };
    struct Case {
        const char* what;
        Step step;
        const char* popup;
        // Game seconds from the popup's first showing to the moment its step falls due. The
        // draw-path popup is listed with two: the default path at 9.0 and the count-down one
        // second later, at 10.0.
        double dueAfterShown;
    };
    const Case cases[] = {
        {"formation chosen at time-out", Step::FormationTimeOut, Popups::TroopFormationPopupName, 9.0},
        {"default path at time-out", Step::DrawPathTimeOut, Popups::DrawPathPopupName, 9.0},
        {"count-down one second after the path", Step::WaitBeforeCountDown, Popups::DrawPathPopupName, 10.0},
        {"level start after the count-down", Step::CountDownEnd, Popups::CountDownPopupName, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Match m(testing::MatchConfig(), "exit-before-step");
        // A negative value means the popup has not been shown yet. The listener writes only while
        // it is negative, so a later showing cannot move the moment the press is timed from.
        double shownAt = -1.0;
        // Added before ToFormationPopup, because the formation popup is itself one of the cases
        // and its first showing would otherwise be missed.
        m.Manager().OnPopupShown().AddListener([&](const std::string& name) {
            if (name == c.popup && shownAt < 0) shownAt = m.Loop().GetTime().GameTime();
        });
        m.ToFormationPopup();
        if (c.step != Step::FormationTimeOut) m.TapPopupButton(Popups::TroopFormationPopupName, "Formation0");
        ASSERT_TRUE(m.RunUntil([&] { return shownAt >= 0; }, 20.0));
        // For a step due 9.0 s after showing, pressAt is 8.9 s and the wait below ends at 8.85 s.
        // The tap therefore begins about 0.15 s ahead of the step, close to it but still in front.
        const double pressAt = shownAt + c.dueAfterShown - 0.1;
        ASSERT_TRUE(m.RunUntil([&] { return m.Loop().GetTime().GameTime() >= pressAt - 0.05; }, 20.0));
        m.TapExitButton();
        // Runs well past the moment the step was due, so a popup that was still acting would have
        // shown its effect by the checks below.
        m.RunFor(1.5);

        EXPECT_TRUE(m.PopupShown(Popups::ExitPopupName));
        for (const char* other :
             {Popups::TroopFormationPopupName, Popups::DrawPathPopupName, Popups::CountDownPopupName}) {
            EXPECT_FALSE(m.PopupShown(other)) << other;
        }
        EXPECT_EQ(m.Status(), GameWorld::ELevelStatus::Initial);
        // The other cases tapped a formation themselves, so only this one can expect a field
        // without soldiers.
        if (c.step == Step::FormationTimeOut) {
            EXPECT_TRUE(m.Scene().FindAll<SoldierComponent>().empty()) << "no formation was chosen";
        }
    }
}

// False both when there is no exit popup and when its back button is switched off, so callers
// assert first that the popup is shown. The popup must have a child named BackButton, as the
// result of FindChild is used unchecked.
bool BackOffered(Match& m) {
    engine::SceneObject* popup = m.Manager().GetPopup(UIViewsController::ExitPopupName);
    return popup != nullptr && popup->FindChild("BackButton")->ActiveSelf();
}

// Sends just the release of the key at the current input frame, then runs three frames so that
// callers can check the outcome straight away.
void PressEscape(Match& m) {
    m.Input().ReleaseKey(m.Input().Frame(), engine::Key::Escape);
    m.RunFrames(3);
}

// Before the battle the way back is never offered, however often the exit button is pressed: the
// match popup's step cannot be taken up again.
TEST(PlayFlowExitPopup, BeforeTheBattleThereIsNoWayBack) {
    Match m(testing::MatchConfig(), "exit-before-battle");
    m.ToFormationPopup();
    // The second press comes while the exit popup is already up, which must not turn the way back
    // on.
    for (int press = 0; press < 2; ++press) {
        m.TapExitButton();
        ASSERT_TRUE(m.PopupShown(UIViewsController::ExitPopupName));
        EXPECT_FALSE(BackOffered(m)) << "press " << press;
    }
    PressEscape(m);
    EXPECT_TRUE(m.PopupShown(UIViewsController::ExitPopupName)) << "Escape cannot leave the match stuck";
}

// In the battle the exit popup holds everything still, and Escape, the back button and a second
// exit press all leave it with the way back.
TEST(PlayFlowExitPopup, TheBattleStandsStillUnderItAndGoesOnAfterIt) {
    Match m(testing::MatchConfig(), "exit-in-battle");
    m.ToBattle();
    m.RunFor(1.0);
    SoldierComponent* soldier = FirstLiving(m.Scene(), ETeamSide::Down);
    ASSERT_NE(soldier, nullptr);
    PressEscape(m);
    ASSERT_TRUE(m.PopupShown(UIViewsController::ExitPopupName));
    // Pressed while the exit popup is already open. The popup must not forget that it was opened
    // from a running battle.
    m.TapExitButton();
    EXPECT_TRUE(BackOffered(m)) << "a second exit press keeps the way back";

    // Both values are read once the popup is up. RunFor(2.0) still runs its frames while game time
    // stands still, so anything that moved without the game clock would show in the comparison.
    const double gameTime = m.Loop().GetTime().GameTime();
    const engine::Vec3 at = soldier->Owner().Position();
    m.RunFor(2.0);
    EXPECT_DOUBLE_EQ(m.Loop().GetTime().GameTime(), gameTime);
    EXPECT_EQ(soldier->Owner().Position().y, at.y) << "the soldiers wait";

    // Reloading the scene would raise this count, so an equal count after BackButton means the
    // same battle went on and not a fresh one.
    const int loads = m.Scene().LoadCount();
    m.TapPopupButton(UIViewsController::ExitPopupName, "BackButton");
    EXPECT_FALSE(m.PopupShown(UIViewsController::ExitPopupName));
    EXPECT_EQ(m.Scene().LoadCount(), loads) << "back to the same battle";
    m.RunFor(0.5);
    EXPECT_GT(m.Loop().GetTime().GameTime(), gameTime);
    EXPECT_EQ(m.Status(), Status::LevelStarted);

    // The same key works both ways: the first release opens the popup, the second closes it and
    // must also lift the pause from the clock.
    PressEscape(m);
    ASSERT_TRUE(m.PopupShown(UIViewsController::ExitPopupName));
    PressEscape(m);
    EXPECT_FALSE(m.PopupShown(UIViewsController::ExitPopupName)) << "Escape closes it again";
    EXPECT_FALSE(m.Loop().GetTime().IsPaused());
}

TEST(PlayFlowExitPopup, OverTheEndPopupTheWayBackBringsItBack) {
    Match m(testing::MatchConfig(), "exit-over-end");
    m.ToBattle();
    // The victory is declared directly on the world, so the test need not play a battle out. The
    // popup follows within the 3 s wait.
    m.World().OnVictory(ELevelEndCause::ArmyBeaten);
    ASSERT_TRUE(m.RunUntil([&] { return m.PopupShown(UIViewsController::VictoryPopupName); }, 3.0));
    m.TapExitButton();
    ASSERT_TRUE(m.PopupShown(UIViewsController::ExitPopupName));
    // The exit popup replaces the victory popup and does not merely cover it, so the way back has
    // to show it again.
    EXPECT_FALSE(m.PopupShown(UIViewsController::VictoryPopupName));
    ASSERT_TRUE(BackOffered(m));
    m.TapPopupButton(UIViewsController::ExitPopupName, "BackButton");
    m.RunFor(0.5);
    EXPECT_TRUE(m.PopupShown(UIViewsController::VictoryPopupName)) << "not left with no popup at all";
}

TEST(PlayFlowWeapons, AShotInFlightFliesOnWhenTheIconStripPutsItsWeaponAway) {
    Match m(testing::MatchConfig(), "shot-in-flight");
    m.ToBattle();
    WeaponComponent* ballista = nullptr;
    for (WeaponComponent* weapon : m.Scene().FindAll<WeaponComponent>()) {
        if (weapon->TeamSide() == ETeamSide::Down && weapon->Weapon()->WeaponType() == EWeaponType::Ballista)
            ballista = weapon;
    }
    ASSERT_NE(ballista, nullptr);
    // Fired straight along x, so that the flight can be read from one coordinate below.
    ballista->CallShootRoutine({1.0f, 0.0f});
    m.RunFor(0.05);
    const auto shots = m.Scene().FindAll<ProjectileComponent>();
    // Exactly one projectile also shows that no bot weapon has fired yet, so the front one must be
    // the ballista's.
    ASSERT_EQ(shots.size(), 1u);
    // Held through a Ref and not a plain pointer, because the shot could be destroyed while frames
    // run. It is tested again before each later use.
    const engine::Ref<engine::SceneObject> shot(shots.front()->Owner());

    // The signal is fired directly, in place of swiping the strip until the ship icon is selected.
    m.Scene().Container().Resolve<engine::di::SignalBus>().Fire(IconUnitSelectedSignal{EIconUnitType::Ship});
    ASSERT_FALSE(ballista->Owner().ActiveInHierarchy()) << "the ship icon puts the ballista away";
    ASSERT_TRUE(shot);
    ASSERT_TRUE(shot->ActiveInHierarchy()) << "its shot is not put away with it";
    const float before = shot->Position().x;
    m.RunFor(0.1);
    ASSERT_TRUE(shot);
    // More than 0.1 units in 0.1 s, that is, over one unit a second. A shot that merely stayed
    // active without moving would fail.
    EXPECT_GT(shot->Position().x, before + 0.1f) << "and keeps flying";
}

// A tap on an icon of the strip, not only a drag of the strip, brings it to the centre and
// selects its kind.
TEST(PlayFlowIcons, ATappedIconGlidesToTheCentreAndIsSelected) {
    Match m(testing::MatchConfig(), "icon-tap");
    m.ToBattle();
    // An icon off the centre that the strip shows (the tap lands on it, not on what lies behind).
    const IconUnit* tapped = nullptr;
    engine::Vec2 at;
    for (const IconUnit* icon : m.Scene().FindAll<IconUnit>()) {
        const engine::Vec2 centre = icon->Owner().GetBehaviour<engine::RectTransform>()->Rect().Center();
        // Asks the event system what a touch at the icon's centre would meet. The answer may be
        // the icon itself or one of its children, and both count as the icon; an icon outside the
        // strip's window gives something else or null.
        const engine::SceneObject* hit = engine::EventSystem::RaycastTarget(centre);
        const bool onIcon = hit != nullptr && (hit == &icon->Owner() || hit->IsChildOf(icon->Owner()));
        // The loop does not stop at the first match, so the last suitable icon is used. The
        // position is stored with it, since the icon will glide away once tapped.
        if (!icon->IsAtCentre() && onIcon) {
            tapped = icon;
            at = centre;
        }
    }
    ASSERT_NE(tapped, nullptr);
    // Were this kind already selected, the wait below would succeed at once without the tap having
    // done anything.
    ASSERT_NE(IconUnit::LastSelectedType(), tapped->Type());
    m.TapScreen(at);
    EXPECT_TRUE(m.RunUntil([&] { return IconUnit::LastSelectedType() == tapped->Type(); }, 2.0));
    EXPECT_TRUE(tapped->IsAtCentre());
}

// With dragAndDrop on the catapult's record, its icon in the strip is pulled onto the field: the
// weapon placed there is the player's to aim and fire.
TEST(PlayFlowWeapons, ACatapultDraggedFromItsIconOntoTheFieldIsAimedAndFired) {
    Match m(testing::MatchConfig(60.0f, true), "drag-catapult");
    m.ToBattle();
    const auto drags = m.Scene().FindAll<DragWeapon>();
    // Exactly one, so that front() below is certain to be the catapult's icon.
    ASSERT_EQ(drags.size(), 1u) << "only the catapult's icon is dragged";
    for (WeaponComponent* weapon : m.Scene().FindAll<WeaponComponent>()) {
        EXPECT_FALSE(weapon->TeamSide() == ETeamSide::Down &&
                     weapon->Weapon()->WeaponType() == EWeaponType::Catapult)
            << "the pre-placed blue catapult stays hidden";
    }

    const engine::Vec2 from = drags.front()->Owner().GetBehaviour<engine::RectTransform>()->Rect().Center();
    // Open ground between the castle's towers and the river.
    const engine::Vec2 dropAt{0.5f, -3.2f};
    m.Input().Drag(m.Input().Frame(), from, Match::ToScreen(dropAt), 10);
    // The drag is spread over 10 frames and only 5 have run, so the finger is still down and the
    // dragged picture can be looked at.
    m.Loop().RunFrames(5);
    const engine::SceneObject* dragged = drags.front()->DraggingIcon();
    ASSERT_NE(dragged, nullptr);
    const auto* picture = dragged->GetBehaviour<engine::ArtImage>();
    ASSERT_NE(picture, nullptr) << "the finger carries the weapon's drawing, not a plain box";
    EXPECT_EQ(picture->ArtName(), "Art/Icons/Catapult");
    // Together with the 5 frames above this makes 14, enough for the 10 frames of the drag with a
    // few left for the drop to be handled.
    m.Loop().RunFrames(9);
    // The loop before the drag found no blue catapult, so one that is found now came from the
    // drop.
    WeaponComponent* placed = nullptr;
    for (WeaponComponent* weapon : m.Scene().FindAll<WeaponComponent>()) {
        if (weapon->TeamSide() == ETeamSide::Down && weapon->Weapon()->WeaponType() == EWeaponType::Catapult)
            placed = weapon;
    }
    ASSERT_NE(placed, nullptr) << "the drop placed a catapult";
    // The drop point went from world to screen for the touch and back again for the placing, so it
    // is compared with a small tolerance.
    EXPECT_NEAR(placed->Owner().Position().x, dropAt.x, 0.1f);
    EXPECT_NEAR(placed->Owner().Position().y, dropAt.y, 0.1f);

    // A slingshot pull straight back fires it up the field.
    m.Input().Drag(m.Input().Frame(), Match::ToScreen(dropAt),
                   Match::ToScreen(dropAt + engine::Vec2{0.0f, -2.0f}), 10);
    m.Loop().RunFrames(14);
    // Stones are told apart by name, so that shots of the bot's weapons in flight at the same time
    // do not count. Each match adds one, as true converts to 1.
    int blueStones = 0;
    for (const ProjectileComponent* shot : m.Scene().FindAll<ProjectileComponent>())
        blueStones += shot->Owner().Name().find("BlueStone") != std::string::npos;
    EXPECT_EQ(blueStones, 1);
}

// A catapult put down near the middle would fell the red castle with its first stone. Each drop is
// followed by the pull that would land a stone on the castle from there.
TEST(PlayFlowWeapons, NoCatapultGoesDownWhereOnePullFellsTheRedCastle) {
    struct Case {
        const char* name;
        engine::Vec2 at;
    };
    for (const Case c : {Case{"on the enemy's half", {0.0f, 2.0f}}, Case{"by the middle", {2.5f, -0.5f}}}) {
        SCOPED_TRACE(c.name);
        Match m(testing::MatchConfig(60.0f, true), "drop-near-castle");
        m.ToBattle();
        const auto drags = m.Scene().FindAll<DragWeapon>();
        // The asserted size protects front() below: without a draggable icon the drop would never
        // be tried and the test would prove nothing.
        ASSERT_EQ(drags.size(), 1u);
        const engine::Vec2 icon =
            drags.front()->Owner().GetBehaviour<engine::RectTransform>()->Rect().Center();
        m.Input().Drag(m.Input().Frame(), icon, Match::ToScreen(c.at), 10);
        m.RunFor(1.0);

        engine::Vec2 castle;
        for (const CastleComponent* each : m.Scene().FindAll<CastleComponent>())
            if (each->Castle()->TeamSide() == ETeamSide::Up) castle = each->Owner().Position().XY();
        // The pull goes the opposite way from the castle and is shorter by the flight factor. With
        // the castle 7 units up the field, the finger is drawn 2 units down, and 2 times 3.5 gives
        // the 7 units again.
        const engine::Vec2 towards = castle - c.at;
        // A stone flies 3.5 times its pull.
        const engine::Vec2 pulledTo = c.at - towards * (1.0f / 3.5f);
        m.Input().Drag(m.Input().Frame(), Match::ToScreen(c.at), Match::ToScreen(pulledTo), 10);
        // Long enough for a stone to be thrown and come down, so that a hit on the castle would
        // already have changed the status.
        m.RunFor(4.0);
        EXPECT_EQ(m.Status(), GameWorld::ELevelStatus::LevelStarted) << "the red castle stands";
        // The status alone would not tell a refused drop from a catapult that was placed and
        // missed, so the blue catapults are counted too.
        int placed = 0;
        for (WeaponComponent* weapon : m.Scene().FindAll<WeaponComponent>())
            placed += weapon->TeamSide() == ETeamSide::Down &&
                      weapon->Weapon()->WeaponType() == EWeaponType::Catapult;
        EXPECT_EQ(placed, 0) << "the field did not take it";
    }
}

// A swipe along the strip that begins on the catapult's icon scrolls the strip and places nothing.
TEST(PlayFlowWeapons, ASwipeAlongTheStripFromADraggableIconScrollsIt) {
    Match m(testing::MatchConfig(60.0f, true), "swipe-from-icon");
    m.ToBattle();
    const auto drags = m.Scene().FindAll<DragWeapon>();
    ASSERT_EQ(drags.size(), 1u);
    // Counts afresh at every call, so the same lambda serves before and after the swipe.
    const auto catapults = [&] {
        int count = 0;
        for (WeaponComponent* weapon : m.Scene().FindAll<WeaponComponent>())
            count += weapon->TeamSide() == ETeamSide::Down &&
                     weapon->Weapon()->WeaponType() == EWeaponType::Catapult;
        return count;
    };
    const int before = catapults();
    // The icon's parent is the row that carries the icons, so its x shows how far the strip has
    // scrolled.
    const engine::SceneObject* row = drags.front()->Owner().Parent();
    const float rowX = row->Position().x;
    const engine::Vec2 from = drags.front()->Owner().GetBehaviour<engine::RectTransform>()->Rect().Center();
    // 120 to the left and only 8 in y: the movement lies almost wholly along the strip, which must
    // make it a scroll and not a pull of the weapon onto the field.
    m.Input().Drag(m.Input().Frame(), from, from + engine::Vec2{-120.0f, -8.0f}, 10);
    m.Loop().RunFrames(14);
    EXPECT_EQ(catapults(), before) << "no catapult under the strip";
    EXPECT_EQ(drags.front()->DraggingIcon(), nullptr);
    // Half of the finger's 120 is asked for, which leaves room for the strip to lag behind or to
    // begin settling.
    EXPECT_LT(row->Position().x, rowX - 60.0f) << "the row went along with the finger";
    // Gives the strip time to come to rest, since the checks below hold only for icons that have
    // stopped.
    m.Loop().RunFrames(60);
    int atCentre = 0;
    for (IconUnit* icon : m.Scene().FindAll<IconUnit>()) {
        EXPECT_TRUE(icon->IsAtCentre() || icon->Distance() > 90.0f) << "icons rest in whole cells";
        if (icon->IsAtCentre()) {
            ++atCentre;
            EXPECT_EQ(IconUnit::LastSelectedType(), icon->Type()) << "the icon it settled on is selected";
        }
    }
    // Exactly one icon must rest at the centre. Without this count the loop would also pass if the
    // strip had stopped with none there.
    EXPECT_EQ(atCentre, 1);
}

// Losing the window's focus pauses the battle under a "Paused" overlay; regaining it plays on.
TEST(PlayFlowPause, LosingFocusStopsTheClockTimerBotAndMarchUntilFocusReturns) {
    Match m(testing::MatchConfig(), "focus-pause");
    m.ToBattle();
    m.RunFor(1.0);
    // The second argument makes the search take in inactive objects. The overlay is switched off
    // until the pause, so it would not be found otherwise.
    engine::SceneObject* overlay = m.Scene().FindObject(kPausedOverlayName, true);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->ActiveSelf());
    int shots = 0;
    auto counting = m.Scene().Container().Resolve<engine::di::SignalBus>().Connect<WeaponShootSignal>(
        [&shots](const WeaponShootSignal&) { ++shots; });
    const LevelTimer& timer = m.Scene().Container().Resolve<LevelTimer>();
    SoldierComponent* marching = FirstLiving(m.Scene(), ETeamSide::Down);
    ASSERT_NE(marching, nullptr);

    engine::AppLifecycle::NotifyPaused(true);
    // The readings are taken after the pause is announced but before another frame runs. From here
    // nothing may advance at all, which is why the checks compare exactly and without tolerance.
    const double gameTime = m.Loop().GetTime().GameTime();
    const float remaining = timer.RemainingSeconds();
    const engine::Vec3 at = marching->Owner().Position();
    m.Loop().RunFrames(600);  // ten seconds of frames: both bot weapons would have fired
    EXPECT_TRUE(overlay->ActiveSelf()) << "the overlay says why nothing moves";
    EXPECT_EQ(m.Loop().GetTime().GameTime(), gameTime);
    EXPECT_EQ(timer.RemainingSeconds(), remaining);
    EXPECT_EQ(marching->Owner().Position(), at);
    EXPECT_EQ(shots, 0);

    engine::AppLifecycle::NotifyPaused(false);
    // No frame is run between the notice and this check, so the overlay has to go as part of the
    // notice itself.
    EXPECT_FALSE(overlay->ActiveSelf());
    m.RunFor(6.0);
    // Of the 6 s run, at least 5 must have left the timer, so it really resumes. The same 6 s
    // covers the ballista's 2.6 s interval, hence at least one shot.
    EXPECT_LT(timer.RemainingSeconds(), remaining - 5.0f);
    EXPECT_NE(marching->Owner().Position(), at);
    EXPECT_GE(shots, 1);
}

// Searches inactive objects as well, so the hints can be asked while nothing is displayed; the
// text is then empty. The scene must contain the hints object, because the result is used
// unchecked.
std::string HintShown(Match& m) { return m.Scene().FindFirst<FirstLevelHints>(true)->ShownText(); }

// For interface objects only: the object must have a RectTransform, and the result is in screen
// coordinates, ready for a tap or drag without Match::ToScreen.
engine::Vec2 ScreenCentre(const engine::SceneObject& object) {
    return object.GetBehaviour<engine::RectTransform>()->Rect().Center();
}

// Runs a few seconds, more than the hints' old turn, and tells whether the hint stayed.
bool HintWaits(Match& m, const std::string& hint) {
    // The hint's action is not performed during these 5 s, so a text that has changed or vanished
    // means the hint moved on by itself.
    m.RunFor(5.0);
    return HintShown(m) == hint;
}

// On to the draw-path prompt of level 1 with the formation chosen.
void ToDrawPath(Match& m) {
    m.ToFormationPopup();
    m.TapPopupButton(UIViewsController::TroopFormationPopupName, "Formation0");
    m.RunFor(0.2);
}

// A newcomer's first level: each hint stays until its action is done, in an order that only ever
// points at what the screen shows: draw, pull the ballista, swipe the strip (which brings the ships'
// icon into view), pick the ships and tap one. A lost level 1 shows them all again; once it is won,
// no run shows them.
TEST(PlayFlowHints, EachHintWaitsForItsActionUntilLevelOneIsWon) {
    const std::string dataDir = "first-level-hints";
    // The three matches below share this directory, which is how a win is remembered from one to
    // the next. It is emptied first, or a win left by an earlier run of the test would hide every
    // hint.
    std::filesystem::remove_all(TestDataDir(dataDir));
    {
        Match m(testing::MatchConfig(), dataDir);
        m.ToFormationPopup();
        EXPECT_EQ(HintShown(m), "") << "nothing over the formation choice";
        m.TapPopupButton(UIViewsController::TroopFormationPopupName, "Formation0");
        m.RunFor(0.2);
        const std::string draw = HintShown(m);
        EXPECT_NE(draw.find("Draw"), std::string::npos) << draw;
        m.Input().Drag(m.Input().Frame(), Match::ToScreen({0.0f, -5.0f}), Match::ToScreen({0.5f, 5.0f}), 20);
        m.RunFrames(25);
        EXPECT_EQ(HintShown(m), "") << "the path is drawn";
        ASSERT_TRUE(m.RunUntil([&] { return m.Status() == GameWorld::ELevelStatus::LevelStarted; }, 10.0));
        m.RunFrames(2);

        const std::string pull = HintShown(m);
        EXPECT_NE(pull.find("Pull"), std::string::npos) << pull;
        EXPECT_TRUE(HintWaits(m, pull));
        WeaponComponent* ballista = nullptr;
        for (WeaponComponent* weapon : m.Scene().FindAll<WeaponComponent>()) {
            // Takes the blue weapon that is active in the scene at the start of the battle, the
            // one the pull hint is about.
            if (weapon->TeamSide() == ETeamSide::Down && weapon->Owner().ActiveInHierarchy())
                ballista = weapon;
        }
        ASSERT_NE(ballista, nullptr);
        const engine::Vec3 at = ballista->Owner().Position();
        // Two units straight back from the weapon, the slingshot pull that the hint asks for.
        m.Input().Drag(m.Input().Frame(), Match::ToScreen({at.x, at.y}), Match::ToScreen({at.x, at.y - 2.0f}),
                       10);
        m.RunFrames(14);

        const std::string swipe = HintShown(m);
        EXPECT_NE(swipe.find("Swipe"), std::string::npos) << swipe;
        EXPECT_TRUE(HintWaits(m, swipe));
        const IconUnit* shipsIcon = nullptr;
        for (const IconUnit* icon : m.Scene().FindAll<IconUnit>())
            if (icon->Type() == EIconUnitType::Ship) shipsIcon = icon;
        ASSERT_NE(shipsIcon, nullptr);
        // The strip is dragged by its own centre, and the 60 frames after the drag let it settle
        // before the icon's position is used for the tap.
        const engine::Vec2 strip = ScreenCentre(*m.Scene().FindObject(kIconStripName, true));
        m.Input().Drag(m.Input().Frame(), strip, strip + engine::Vec2{-110.0f, 0.0f}, 10);
        m.RunFrames(60);

        const std::string pick = HintShown(m);
        EXPECT_NE(pick.find("Ships"), std::string::npos) << pick;
        const engine::SceneObject* under =
            engine::EventSystem::RaycastTarget(ScreenCentre(shipsIcon->Owner()));
        ASSERT_TRUE(under != nullptr &&
                    (under == &shipsIcon->Owner() || under->IsChildOf(shipsIcon->Owner())))
            << "the ships' icon the hint names is in the strip's window";
        EXPECT_TRUE(HintWaits(m, pick));
        m.TapScreen(ScreenCentre(shipsIcon->Owner()));
        ASSERT_TRUE(m.RunUntil([&] { return IconUnit::LastSelectedType() == EIconUnitType::Ship; }, 2.0));
        m.RunFrames(2);

        const std::string tap = HintShown(m);
        EXPECT_NE(tap.find("Tap a ship"), std::string::npos) << tap;
        EXPECT_TRUE(HintWaits(m, tap));
        const auto ships = m.Scene().FindAll<ShipComponent>();
        ASSERT_FALSE(ships.empty());
        const engine::Vec3 ship = ships.front()->Owner().Position();
        m.TapScreen(Match::ToScreen({ship.x, ship.y}));
        EXPECT_EQ(HintShown(m), "") << "all done";
        // Ends the first match as a loss, so that the next one can show that a defeat does not
        // count as having learnt the hints.
        m.World().OnDefeat(ELevelEndCause::TimeRanOut);
    }
    {
        Match lost(testing::MatchConfig(), dataDir);
        ToDrawPath(lost);
        EXPECT_NE(HintShown(lost).find("Draw"), std::string::npos) << "a lost level 1 shows them again";
        // Nothing is drawn here, so the start waits for the default path: 9 s to the time-out, 1 s
        // more to the count-down and 4 s of counting make 14 s, just within the 15.
        ASSERT_TRUE(
            lost.RunUntil([&] { return lost.Status() == GameWorld::ELevelStatus::LevelStarted; }, 15.0));
        lost.RunFrames(2);
        EXPECT_NE(HintShown(lost).find("Pull"), std::string::npos) << "from the start";
        lost.World().OnVictory(ELevelEndCause::ArmyBeaten);
    }
    Match won(testing::MatchConfig(), dataDir);
    ToDrawPath(won);
    EXPECT_EQ(HintShown(won), "") << "once level 1 is won, no run shows them";
}

// A tap on the field while the draw-path prompt is up is no path: the prompt counts on, and at its
// time-out the default path from castle to castle sets the army walking.
TEST(PlayFlowPath, ATapIsNoPathAndTheDefaultPathStillComesAtTheTimeOut) {
    using Popups = UIViewsController;
    Match m(testing::MatchConfig(), "tap-no-path");
    m.ToFormationPopup();
    m.TapPopupButton(Popups::TroopFormationPopupName, "Formation0");
    ASSERT_TRUE(m.PopupShown(Popups::DrawPathPopupName));
    m.RunFor(0.5);
    m.TapScreen(Match::ToScreen({0.0f, 0.0f}));
    m.RunFor(1.5);
    EXPECT_TRUE(m.PopupShown(Popups::DrawPathPopupName)) << "no count-down after a tap";
    EXPECT_EQ(m.Manager()
                  .GetPopup(Popups::DrawPathPopupName)
                  ->FindChild("Hint")
                  ->GetBehaviour<engine::Label>()
                  ->Text(),
              DrawPathPopup::TooShortText)
        << "the player is told why";
    auto& path = m.Scene().Container().Resolve<DrawPath>();
    // A tap must leave no trace: no points are stored, and drawing stays armed so that the player
    // can still draw a path.
    EXPECT_TRUE(path.PathPointsBlue().empty());
    EXPECT_TRUE(path.IsDrawingArmed());

    // About 2 s of the prompt have passed and the count-down is due 10 s after its showing, so
    // some 8 s remain of the 10 allowed.
    ASSERT_TRUE(m.RunUntil([&] { return m.PopupShown(Popups::CountDownPopupName); }, 10.0));
    EXPECT_EQ(path.PathPointsBlue().size(), 2u) << "the default path, castle to castle";
    ASSERT_TRUE(m.RunUntil([&] { return m.Status() == GameWorld::ELevelStatus::LevelStarted; }, 5.0));
    SoldierComponent* soldier = FirstLiving(m.Scene(), ETeamSide::Down);
    ASSERT_NE(soldier, nullptr);
    const engine::Vec3 at = soldier->Owner().Position();
    m.RunFor(1.0);
    // The small margin of 0.05 tells a real march from a tiny shift of position.
    EXPECT_GT(soldier->Owner().Position().y, at.y + 0.05f) << "the blue army walks up the field";
}

}  // namespace
}  // namespace game
