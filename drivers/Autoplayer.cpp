/*
 * Plays the game from a hook in the frame loop: each frame Step works out which screen is showing,
 * notes how the level is going, and queues at most one gesture on the scripted input. A change in
 * the scene's load count starts a fresh level record and looks up the scene's parts again, so that
 * lookup has to come before anything that reads them. Signals from the level's bus fill in shots,
 * kills and the cause of the end, which Report later prints and logs. Two clocks pace the player:
 * game time separates actions, and input frames keep one gesture from overlapping the next.
 */
#include "drivers/Autoplayer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>

#include "battle/GameWorld.h"
#include "battle/LevelTimer.h"
#include "battle/scene/GameScene.h"
#include "drivers/MatchState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/di/SignalBus.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewManager.h"
#include "input/DrawPath.h"
#include "modules/game_configuration/Config.h"
#include "screens/UIViewsController.h"
#include "units/CastleComponent.h"
#include "units/SoldierComponent.h"
#include "units/icons/DragWeapon.h"
#include "units/icons/IconUnit.h"
#include "units/icons/WeaponDropRule.h"
#include "units/ships/ShipComponent.h"
#include "units/weapons/WeaponComponent.h"
#include "vocabulary/Signals.h"
#include "vocabulary/TypeVariable.h"

namespace game {

namespace {

using Status = GameWorld::ELevelStatus;
using Popups = UIViewsController;

// Views and popups grow in with a short animation: the player waits for them to settle.
constexpr double kSettleSeconds = 0.5;
// How often the same screen is acted on again when the last action changed nothing.
constexpr double kRetrySeconds = 2.0;
// Pause between two actions during the battle.
constexpr double kBattleActionSeconds = 1.2;
// Gesture lengths are in input frames, not seconds. Each gesture adds its length to the current
// frame to set m_busyUntilFrame, so a longer gesture also delays the next action.
constexpr int kStrokeFrames = 30;
constexpr int kPullFrames = 12;
constexpr int kScrollFrames = 24;
// Held still this long before letting go, so the strip does not glide on.
constexpr int kScrollHoldFrames = 9;

// Castles that have no castle asset yet are passed over, since their side cannot be asked. The
// result is null when the side has none.
const CastleComponent* FindCastle(engine::Scene& scene, ETeamSide side) {
    for (const CastleComponent* castle : scene.FindAll<CastleComponent>(true)) {
        if (castle->Castle() != nullptr && castle->Castle()->TeamSide() == side) return castle;
    }
    return nullptr;
}

// These two indices lay out the shot and kill tables: row 0 is blue, column 0 is the ballista.
// WriteLevelLog reads the cells by number, so a change here must be made there too.
int SideIndex(ETeamSide side) { return side == ETeamSide::Down ? 0 : 1; }
int WeaponIndex(EWeaponType type) { return type == EWeaponType::Ballista ? 0 : 1; }

// Empty when there is no main camera, in which case callers queue no gesture. World points are
// taken to lie at depth zero.
std::optional<engine::Vec2> ToScreen(engine::Vec2 world) {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return std::nullopt;
    return camera->WorldToScreen({world.x, world.y, 0.0f});
}

const char* OutcomeName(bool victory) { return victory ? "victory" : "defeat"; }

// What ended the level, as the referee named it with the end of the level.
const char* DecidedBy(const LevelFinishedSignal& finished) {
    // The returned texts go into the JSON log without escaping, so they must hold no quotes or
    // backslashes. An end without a named cause gives the same word that NoteLevelProgress falls
    // back on.
    switch (finished.Cause) {
        case ELevelEndCause::CastleFell:
            return finished.Won ? "red castle fell" : "blue castle fell";
        case ELevelEndCause::ArmyBeaten:
            return finished.Won ? "red army beaten" : "blue army beaten";
        case ELevelEndCause::TimeRanOut:
            return "time up";
        case ELevelEndCause::None:
            break;
    }
    return "decided";
}

}  // namespace

// Fewer than one level is raised to one, so the player finishes after its first report at the
// earliest. The same seed gives the same sequence of random draws.
Autoplayer::Autoplayer(engine::ScriptedInput& input, const IntVariable& levelNumber, std::ostream& out,
                       int levels, std::uint32_t seed)
    : m_input(input),
      m_levelNumber(levelNumber),
      m_out(out),
      m_levels(levels < 1 ? 1 : levels),
      m_random(seed) {}

void Autoplayer::FindSceneParts(engine::Scene& scene) {
    // Emptied first, because the early return below would otherwise leave the previous level's
    // signal connections in place.
    m_parts = SceneParts{};
    m_parts.views = scene.FindFirst<engine::ViewManager>(true);
    m_parts.world = scene.FindFirst<GameWorld>(true);
    m_parts.timer = scene.FindFirst<LevelTimer>(true);
    m_parts.config = scene.FindFirst<MirelModules::GameConfiguration::Config>(true);
    m_parts.path = scene.FindFirst<DrawPath>(true);
    m_parts.castleBlue = const_cast<CastleComponent*>(FindCastle(scene, ETeamSide::Down));
    m_parts.castleRed = const_cast<CastleComponent*>(FindCastle(scene, ETeamSide::Up));
    // The level's own signal bus: each load of the game scene has a new one.
    auto* bus = scene.Container().TryResolve<engine::di::SignalBus>();
    // All three signals must be declared before any is connected. Without them the level is still
    // played, but its shot and kill counts stay at zero and its cause reads "decided".
    if (bus == nullptr || !bus->IsDeclared<WeaponShootSignal>() || !bus->IsDeclared<SoldierDeathSignal>() ||
        !bus->IsDeclared<LevelFinishedSignal>())
        return;
    // The handlers write into m_level, which BeginLevel has reset just before calling this method.
    // Resetting it afterwards would lose whatever they had counted.
    m_parts.finished = bus->Connect<LevelFinishedSignal>(
        [this](const LevelFinishedSignal& finished) { m_level.decidedBy = DecidedBy(finished); });
    m_parts.shots = bus->Connect<WeaponShootSignal>([this](const WeaponShootSignal& shot) {
        // The signal carries a more general pointer, so the cast picks out the weapons whose type
        // can be asked; other shooters are not counted.
        const auto* weapon = dynamic_cast<const Weapon*>(shot.Weapon);
        if (weapon != nullptr) ++m_level.shots[SideIndex(shot.TeamSide)][WeaponIndex(weapon->WeaponType())];
    });
    m_parts.deaths = bus->Connect<SoldierDeathSignal>([this](const SoldierDeathSignal& death) {
        const auto* projectile = dynamic_cast<const Projectile*>(death.Projectile);
        // A death that no projectile caused is left out, so the kill table can add up to less than
        // the soldiers lost.
        if (projectile == nullptr || death.Soldier == nullptr) return;
        // A shot kills only the other side's soldiers.
        const int shooter = 1 - SideIndex(death.Soldier->TeamSide());
        // A dead red soldier has side index 1, so the shooter is 1 - 1 = 0 and the kill goes to
        // blue's row.
        ++m_level.kills[shooter][WeaponIndex(projectile->type)];
    });
}

engine::FrameLoop::ScopedHook Autoplayer::AttachTo(engine::FrameLoop& loop) {
    // The hook captures this player and the loop by address, so the returned handle must be let go
    // before either of them is destroyed.
    return loop.AddScopedHook(engine::FrameLoop::Phase::Render, [this, &loop] { Step(loop); });
}

// Runs once a frame and its order matters: level change, give-up check, progress, report, then
// action. Reporting before acting records the result before a tap on the end popup can lead to the
// next level.
void Autoplayer::Step(engine::FrameLoop& loop) {
    if (m_done) return;
    engine::Scene& scene = loop.GetScene();
    // Read once so that every time noted in this step is the same. It has to precede BeginLevel,
    // which takes it as the moment of loading.
    m_now = loop.GetTime().GameTime();

    if (scene.LoadCount() != m_level.loadCount) BeginLevel(scene);
    // A level that never ends would keep the run going for good, so the player quits with an
    // error. A watcher is exempt: it does not decide when the run stops.
    if (!m_watchOnly && m_now - m_level.loadedAt > m_level.giveUpAfter) {
        Finish(loop, "level " + std::to_string(m_level.number) + " did not end within " +
                         std::to_string(static_cast<int>(m_level.giveUpAfter)) + " s of game time");
        return;
    }
    // Comes before the report so that an end first seen in this very frame already has its
    // finishing time and survivor counts.
    NoteLevelProgress(scene);

    const Screen screen = Classify();
    // A new screen restarts the settling wait and forgets the last action, so the first action
    // there waits for the animation and not for the retry pause as well.
    if (screen != m_screen) {
        m_screen = screen;
        m_screenSince = m_now;
        m_lastActionAt.reset();
    }
    // The end popup stays up for many frames, and the reported flag keeps it to one line per
    // level. With levels still to play, control goes on to the action that taps the popup's exit
    // button.
    if ((screen == Screen::Victory || screen == Screen::Defeat) && !m_level.reported) {
        Report(screen);
        if (!m_watchOnly && static_cast<int>(m_lines.size()) >= m_levels) {
            Finish(loop);
            return;
        }
    }
    if (!ReadyToAct(screen)) return;
    // Noted even if the action turns out to be impossible, so a failed attempt waits out the pause
    // too and is not repeated every frame.
    m_lastActionAt = m_now;
    Act(scene, screen);
}

void Autoplayer::BeginLevel(engine::Scene& scene) {
    // Clears everything counted for the previous level. The load count is stored next, or Step
    // would begin the level again on the following frame.
    m_level = Level{};
    m_level.loadCount = scene.LoadCount();
    m_level.number = m_levelNumber.Value();
    m_level.loadedAt = m_now;
    FindSceneParts(scene);
    const auto* config = m_parts.config.Get();
    // With no settings to read, the level time counts as zero and the margin alone is the limit.
    const double levelTime = config != nullptr && config->HasSettings() ? config->Settings().levelTime : 0.0;
    m_level.giveUpAfter = levelTime + kGiveUpMarginSeconds;
    // Whatever screen comes first now counts as a change, so its settling wait starts anew even if
    // the last level ended on the same one.
    m_screen = Screen::None;
    m_lastActionAt.reset();
}

// Both moments are noted once, at the first frame that shows them, so the battle time is exact to
// about a frame.
void Autoplayer::NoteLevelProgress(engine::Scene& scene) {
    const GameWorld* world = m_parts.world.Get();
    if (world == nullptr) return;
    if (world->LevelStatus() != Status::Initial && !m_level.startedAt) m_level.startedAt = m_now;
    if (world->LevelStatus() == Status::LevelFinished && !m_level.finishedAt) {
        m_level.finishedAt = m_now;
        // Survivors are counted as soon as the end is seen, since the scene may have changed by
        // the time the popup appears and Report runs.
        m_level.blueAlive = CountAlive(scene, ETeamSide::Down);
        m_level.redAlive = CountAlive(scene, ETeamSide::Up);
        if (m_level.decidedBy.empty()) m_level.decidedBy = "decided";
    }
}

// A gesture still under way blocks on input frames, the waits on game time. In battle, an action
// at 10.0 s allows the next from 11.2 s; on other screens it would be 12.0 s.
bool Autoplayer::ReadyToAct(Screen screen) const {
    if (m_watchOnly || screen == Screen::None || m_input.Frame() < m_busyUntilFrame) return false;
    if (m_now - m_screenSince < kSettleSeconds) return false;
    const double pause = screen == Screen::Battle ? kBattleActionSeconds : kRetrySeconds;
    return !m_lastActionAt || m_now - *m_lastActionAt >= pause;
}

// The order of the checks is the priority when several things show at once: popups win over the
// start view, and that over the battle.
Autoplayer::Screen Autoplayer::Classify() const {
    engine::ViewManager* manager = m_parts.views.Get();
    if (manager == nullptr) return Screen::None;
    // The end popups first: they stand over the game view like the others.
    if (manager->IsPopupShown(Popups::VictoryPopupName)) return Screen::Victory;
    if (manager->IsPopupShown(Popups::DefeatPopupName)) return Screen::Defeat;
    if (manager->IsPopupShown(Popups::ExitPopupName)) return Screen::Exit;
    if (manager->IsPopupShown(Popups::TroopFormationPopupName)) return Screen::Formation;
    if (manager->IsPopupShown(Popups::DrawPathPopupName)) return Screen::Path;
    if (manager->IsPopupShown(Popups::CountDownPopupName)) return Screen::CountDown;
    if (manager->IsViewVisible(kStartViewName)) return Screen::Start;
    const GameWorld* world = m_parts.world.Get();
    // Only a level in progress counts as battle. Between its end and the end popup the screen is
    // None, so no stray gesture is sent.
    if (world != nullptr && world->IsActiveAndEnabled() && world->LevelStatus() == Status::LevelStarted)
        return Screen::Battle;
    return Screen::None;
}

// Queues the gesture for one screen. A missing part means nothing is queued, and Step tries again
// after the pause.
void Autoplayer::Act(engine::Scene& scene, Screen screen) {
    engine::ViewManager* manager = m_parts.views.Get();
    if (manager == nullptr) return;
    switch (screen) {
        case Screen::Start:
            TapObject(scene.FindObject(kPlayButtonName));
            break;
        case Screen::Formation: {
            const GameWorld* world = m_parts.world.Get();
            engine::SceneObject* popup = manager->GetPopup(Popups::TroopFormationPopupName);
            if (world == nullptr || popup == nullptr || world->CountTroopFormationsBlue() < 1) break;
            // The upper bound is left out of the range: three formations give 0 to 2, matching the
            // children Formation0 to Formation2.
            const int index = m_random.Range(0, world->CountTroopFormationsBlue());
            TapObject(popup->FindChild("Formation" + std::to_string(index)));
            break;
        }
        case Screen::Path:
            DrawPathStroke();
            break;
        case Screen::Battle:
            BattleAction(scene);
            break;
        case Screen::Victory:
        case Screen::Defeat:
        case Screen::Exit: {
            // The three popups differ only in name here; each is left through a child called
            // ExitButton.
            const char* name = screen == Screen::Victory  ? Popups::VictoryPopupName
                               : screen == Screen::Defeat ? Popups::DefeatPopupName
                                                          : Popups::ExitPopupName;
            if (engine::SceneObject* popup = manager->GetPopup(name))
                TapObject(popup->FindChild("ExitButton"));
            break;
        }
        // The countdown needs no tap, so the player waits for the screen to change.
        case Screen::CountDown:
        case Screen::None:
            break;
    }
}

// Accepts null, so callers can pass a lookup's result straight in. The rectangle's centre is used
// as a screen point without conversion.
void Autoplayer::TapObject(engine::SceneObject* object) {
    if (object == nullptr) return;
    const auto* rect = object->GetBehaviour<engine::RectTransform>();
    if (rect == nullptr) return;
    Tap(rect->Rect().Center());
}

void Autoplayer::Tap(engine::Vec2 screen) {
    m_input.Tap(m_input.Frame(), screen);
    // Keeps the player still until two frames on, so the next gesture cannot begin on top of this
    // tap.
    m_busyUntilFrame = m_input.Frame() + 2;
}

void Autoplayer::DrawPathStroke() {
    const DrawPath* path = m_parts.path.Get();
    const CastleComponent* blue = m_parts.castleBlue.Get();
    const CastleComponent* red = m_parts.castleRed.Get();
    // The stroke is only worth sending while the path is armed and no other stroke is running;
    // both castles are needed for its ends.
    if (path == nullptr || !path->IsActiveAndEnabled() || !path->IsDrawingArmed() ||
        path->IsStrokeInProgress() || blue == nullptr || red == nullptr) {
        return;
    }
    // From just in front of the blue castle to just in front of the red one, bending to one side.
    const engine::Vec2 from = blue->Owner().Position().XY() + engine::Vec2{0.0f, 1.2f};
    // Red stands above blue, so its end is lowered by the distance by which blue's is raised.
    const engine::Vec2 to = red->Owner().Position().XY() - engine::Vec2{0.0f, 1.2f};
    const float bend = m_random.Range(-2.5f, 2.5f);
    const int first = m_input.Frame();
    // Counts to kStrokeFrames inclusive: a press at frame 0, moves at 1 to 29 and the release at
    // 30, where t is exactly 1.
    for (int i = 0; i <= kStrokeFrames; ++i) {
        const float t = static_cast<float>(i) / kStrokeFrames;
        const engine::Vec2 along = engine::Vec2::Lerp(from, to, t);
        // The sine is zero at both ends and one halfway, so the bend leaves the end points alone.
        // With a bend of 2, the point at i = 15 lies 2 units to the side.
        const auto screen = ToScreen({along.x + bend * std::sin(t * 3.14159265f), along.y});
        if (!screen) return;
        if (i == 0) {
            m_input.Press(first, *screen);
        } else if (i == kStrokeFrames) {
            m_input.Release(first + i, *screen);
        } else {
            m_input.Move(first + i, *screen);
        }
    }
    m_busyUntilFrame = first + kStrokeFrames + 2;
}

// Chooses where to start at random and goes round the table once. Starting at 2 the order is
// SelectUnitIcon, PlaceDraggedWeapon, AimWeapon, TapShip. An action must queue input only if it
// returns true, or two gestures would overlap.
void Autoplayer::BattleAction(engine::Scene& scene) {
    // Try the chosen kind first, then the others, until one is possible.
    using Action = bool (Autoplayer::*)(engine::Scene&);
    const Action actions[] = {&Autoplayer::AimWeapon, &Autoplayer::TapShip, &Autoplayer::SelectUnitIcon,
                              &Autoplayer::PlaceDraggedWeapon};
    constexpr int kActions = static_cast<int>(std::size(actions));
    const int first = m_random.Range(0, kActions);
    for (int i = 0; i < kActions; ++i) {
        if ((this->*actions[(first + i) % kActions])(scene)) return;
    }
}

bool Autoplayer::PlaceDraggedWeapon(engine::Scene& scene) {
    constexpr int kWeaponsPerLevel = 2;
    // The limit counts drags sent in this level, not weapons seen to land, and BeginLevel resets
    // it.
    if (m_level.weaponsPlaced >= kWeaponsPerLevel) return false;
    const engine::SceneObject* strip = scene.FindObject(kIconStripName);
    const auto* window = strip != nullptr ? strip->GetBehaviour<engine::RectTransform>() : nullptr;
    if (window == nullptr) return false;
    for (const DragWeapon* drag : scene.FindAll<DragWeapon>()) {
        const auto* rect = drag->Owner().GetBehaviour<engine::RectTransform>();
        // Only an icon the strip shows can be taken hold of.
        if (rect == nullptr || !window->Rect().Contains(rect->Rect().Center())) continue;
        const std::optional<engine::Vec2> to = OpenGround(scene, *drag, rect->Rect().Center());
        // Gives up on placing altogether for this turn, leaving the other battle actions their
        // chance, instead of trying further icons.
        if (!to) return false;
        const int first = m_input.Frame();
        m_input.Drag(first, rect->Rect().Center(), *to, kPullFrames);
        m_busyUntilFrame = first + kPullFrames + 2;
        ++m_level.weaponsPlaced;
        return true;
    }
    return false;
}

// A screen point to drag the weapon to from `from`: open ground on the own half that the field takes,
// as a player finds it by looking, never a spot the drop would refuse.
std::optional<engine::Vec2> Autoplayer::OpenGround(engine::Scene& scene, const DragWeapon& drag,
                                                   engine::Vec2 from) {
    constexpr int kTries = 24;
    const engine::Camera* camera = engine::Camera::Main();
    const WeaponDropArea& area = drag.DropArea();
    if (camera == nullptr) return std::nullopt;
    for (int i = 0; i < kTries; ++i) {
        // Draws from the lower half of the field: with y running from -8 to 8, spots lie between
        // -8 and 0.
        const engine::Vec2 spot{
            m_random.Range(area.field.min.x, area.field.max.x),
            m_random.Range(area.field.min.y, 0.5f * (area.field.min.y + area.field.max.y))};
        auto to = ToScreen(spot);
        if (!to) return std::nullopt;
        // Out of the strip more than along it: a drag along it swipes the strip instead.
        const float rise = std::fabs(from.y - to->y) * 0.9f;
        // Rising 400 pixels allows at most 360 sideways, so a target further out is pulled in to
        // that limit.
        to->x = std::clamp(to->x, from.x - rise, from.x + rise);
        // The clamp may have moved the point, so the drop rule is asked about where the drag will
        // really end, not about the spot first drawn.
        const engine::Vec3 lands = camera->ScreenToWorld(*to);
        if (CanDropWeaponAt(scene, area, ETeamSide::Down, lands.XY())) return to;
    }
    return std::nullopt;
}

// Scrolls the icon strip to bring a random icon of another type to the centre marker. It reports
// true once the gesture is queued, without checking that the selection changed.
bool Autoplayer::SelectUnitIcon(engine::Scene& scene) {
    const engine::SceneObject* strip = scene.FindObject(kIconStripName);
    const engine::SceneObject* centre = scene.FindObject(kIconCentreName);
    if (strip == nullptr || centre == nullptr || strip->GetBehaviour<engine::RectTransform>() == nullptr)
        return false;
    std::vector<const IconUnit*> others;
    for (const IconUnit* icon : scene.FindAll<IconUnit>()) {
        // The selected type is left out, as choosing it again would spend a turn on nothing.
        if (icon->Type() != IconUnit::LastSelectedType()) others.push_back(icon);
    }
    if (others.empty()) return false;
    const IconUnit& icon =
        *others[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(others.size())))];
    // Drag the row so that the icon comes to stand at the marker, hold still, let go.
    const float shift = centre->Position().x - icon.Owner().Position().x;
    // The grip is the strip's centre, not the icon, because only the length of the drag matters. A
    // marker at x = 270 and an icon at 400 give a shift of -130, so the row moves left.
    const engine::Vec2 from = strip->GetBehaviour<engine::RectTransform>()->Rect().Center();
    const engine::Vec2 to{from.x + shift, from.y};
    const int first = m_input.Frame();
    m_input.Press(first, from);
    for (int i = 1; i <= kScrollFrames; ++i) {
        m_input.Move(first + i, engine::Vec2::Lerp(from, to, static_cast<float>(i) / kScrollFrames));
    }
    // The last move falls on frame 24 and the release on frame 33, at the same point; the frames
    // between are the still hold.
    m_input.Release(first + kScrollFrames + kScrollHoldFrames, to);
    m_busyUntilFrame = first + kScrollFrames + kScrollHoldFrames + 2;
    return true;
}

bool Autoplayer::AimWeapon(engine::Scene& scene) {
    std::vector<const WeaponComponent*> weapons;
    for (const WeaponComponent* weapon : scene.FindAll<WeaponComponent>()) {
        // Weapons without a configuration are skipped because the pull limits are read from it
        // further down.
        if (weapon->TeamSide() == ETeamSide::Down && weapon->WeaponConfig()) weapons.push_back(weapon);
    }
    if (weapons.empty()) return false;
    const WeaponComponent& weapon =
        *weapons[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(weapons.size())))];
    const engine::Vec2 at = weapon.Owner().Position().XY();

    // Aim at a living red soldier ahead of the weapon, else at the red castle.
    std::vector<engine::Vec2> targets;
    for (const SoldierComponent* soldier : scene.FindAll<SoldierComponent>()) {
        if (soldier->WasDied() || soldier->Soldier() == nullptr ||
            soldier->Soldier()->TeamSide() != ETeamSide::Up)
            continue;
        const engine::Vec2 p = soldier->Owner().Position().XY();
        // Only soldiers further up the field than the weapon qualify, so blue never shoots
        // backwards.
        if (p.y > at.y) targets.push_back(p);
    }
    if (targets.empty()) {
        const CastleComponent* red = m_parts.castleRed.Get();
        if (red == nullptr) return false;
        targets.push_back(red->Owner().Position().XY());
    }
    const engine::Vec2 target =
        targets[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(targets.size())))];
    const engine::Vec2 towards = target - at;
    const float distance = towards.Length();
    // The pull is scaled by dividing by this distance, so a target on top of the weapon has no
    // usable direction.
    if (distance < 1e-3f) return false;
    // A slingshot: pull back from the target; a shot flies its pull times the projectile's distance
    // coefficient, and the pull stays within the weapon's range.
    const auto& record = *weapon.WeaponConfig();
    const game::Projectile* projectile = weapon.ProjectileAsset();
    const float flightPerPull = projectile != nullptr && projectile->worldDistanceCoefficient > 0
                                    ? projectile->worldDistanceCoefficient
                                    : 1.0f;
    // A target 6 units away with a coefficient of 3 asks for a pull of 2. If radiusMax is 1.5 the
    // pull becomes 1.5 and the shot falls short, at 4.5 units.
    float pull = distance / flightPerPull;
    if (pull > record.radiusMax) pull = record.radiusMax;
    if (pull < record.radiusMin) pull = record.radiusMin;
    // Scales the line to the target down to the pull's length and goes the opposite way. From (0,
    // -4) towards (0, 2) with a pull of 1.5, the release point is (0, -5.5).
    const engine::Vec2 pulledTo = at - towards * (pull / distance);

    const auto press = ToScreen(at);
    const auto release = ToScreen(pulledTo);
    if (!press || !release) return false;
    const int first = m_input.Frame();
    m_input.Drag(first, *press, *release, kPullFrames);
    m_busyUntilFrame = first + kPullFrames + 2;
    return true;
}

bool Autoplayer::TapShip(engine::Scene& scene) {
    // A blast kills both sides: only a ship with more red than blue soldiers around it is worth it.
    const auto* config = m_parts.config.Get();
    // The radius comes from the game's settings where they exist, so the tally below covers the
    // configured blast; 1.5 stands in otherwise.
    const float blast =
        config != nullptr && config->HasSettings() ? config->Settings().shipDamageRadius : 1.5f;
    std::vector<const ShipComponent*> ships;
    for (const ShipComponent* ship : scene.FindAll<ShipComponent>()) {
        int gain = 0;
        const engine::Vec2 at = ship->Owner().Position().XY();
        for (const SoldierComponent* soldier : scene.FindAll<SoldierComponent>()) {
            if (soldier->WasDied() || soldier->Soldier() == nullptr) continue;
            if (engine::Vec2::Distance(soldier->Owner().Position().XY(), at) > blast) continue;
            // Each living red adds one and each blue takes one away: three red and two blue give 1
            // and the ship qualifies, two of each give 0 and it does not.
            gain += soldier->Soldier()->TeamSide() == ETeamSide::Up ? 1 : -1;
        }
        if (gain > 0) ships.push_back(ship);
    }
    if (ships.empty()) return false;
    const ShipComponent& ship =
        *ships[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(ships.size())))];
    const auto screen = ToScreen(ship.Owner().Position().XY());
    if (!screen) return false;
    Tap(*screen);
    return true;
}

// Builds the level's one line from what was gathered during play. The line is kept for Lines and
// printed, and the JSON record follows if a log was set.
void Autoplayer::Report(Screen outcome) {
    m_level.reported = true;
    // If the start or the end was never seen, the battle time is given as zero instead of a
    // made-up span.
    const double seconds =
        m_level.startedAt && m_level.finishedAt ? *m_level.finishedAt - *m_level.startedAt : 0.0;
    char line[160];
    std::snprintf(line, sizeof line, "level %d: %s (%s), alive blue %d red %d, battle %.2f s", m_level.number,
                  OutcomeName(outcome == Screen::Victory), m_level.decidedBy.c_str(), m_level.blueAlive,
                  m_level.redAlive, seconds);
    m_lines.emplace_back(line);
    m_out << line << std::endl;
    if (m_levelLog != nullptr) WriteLevelLog(outcome, seconds);
}

void Autoplayer::WriteLevelLog(Screen outcome, double seconds) {
    const auto counts = [](const WeaponCounts& by) {
        char text[160];
        std::snprintf(text, sizeof text,
                      R"({"blue":{"ballista":%d,"catapult":%d},"red":{"ballista":%d,"catapult":%d}})",
                      by[0][0], by[0][1], by[1][0], by[1][1]);
        return std::string(text);
    };
    char head[256];
    // The head ends in a comma because the shots and kills that complete the object are streamed
    // after it. Together they form one JSON object on a line of its own.
    std::snprintf(head, sizeof head,
                  R"({"level":%d,"outcome":"%s","decidedBy":"%s","blueAlive":%d,"redAlive":%d,)"
                  R"("battleSeconds":%.2f,)",
                  m_level.number, OutcomeName(outcome == Screen::Victory), m_level.decidedBy.c_str(),
                  m_level.blueAlive, m_level.redAlive, seconds);
    // After a first failure no more levels are written, so the error kept is the one that started
    // the trouble.
    if (!m_levelLogError.empty()) return;
    // Cleared so that an old error from some other call is not reported as the reason. The flush
    // at the end of the line makes a failed write show up here, at its own level.
    errno = 0;
    *m_levelLog << head << R"("shots":)" << counts(m_level.shots) << R"(,"kills":)" << counts(m_level.kills)
                << "}" << std::endl;
    if (!*m_levelLog) m_levelLogError = errno != 0 ? std::strerror(errno) : "the write failed";
}

// Ends the run. With an empty error it counts as a success; otherwise the failure is recorded for
// the exit code. The done flag stops Step from acting in frames that still run before the loop
// quits.
void Autoplayer::Finish(engine::FrameLoop& loop, const std::string& error) {
    m_done = true;
    if (!error.empty()) {
        m_failed = true;
        std::cerr << "siegepath: the autoplayer gave up: " << error << "\n";
    }
    loop.RequestQuit();
}

}  // namespace game
