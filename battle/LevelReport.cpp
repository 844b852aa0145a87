/*
 * Keeps a running record of one level by listening to the signal bus, and turns it into the texts
 * and star count the player sees. A level start clears the tallies, shots and deaths add to them,
 * and the level's finish stores who won, why, and how many soldiers stood. EndMessage, Stars and
 * Numbers read that state without changing it. Construct has to run before OnEnable, which uses
 * the bus pointer it stores. ETeamSide::Down is the blue side, the player's, and Up the red one.
 */
#include "battle/LevelReport.h"

#include <stdexcept>

#include "battle/GameWorld.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "units/CastleComponent.h"
#include "vocabulary/TypeVariable.h"

namespace game {

namespace {

// Just 1 takes the singular: 1 gives "1 soldier", while 0 gives "0 soldiers".
std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Soldiers(int count) { return Counted(count, "soldier", "soldiers"); }

}  // namespace

LevelReport::LevelReport(Authoring authoring) : m_authoring(authoring) {
    if (m_authoring.levelVariable == nullptr)
        throw std::invalid_argument("LevelReport needs the level variable");
}

void LevelReport::Inject(engine::di::Container& container) {
    Construct(container.Resolve<engine::di::SignalBus>(), container.Resolve<GameWorld>());
}

void LevelReport::Construct(engine::di::SignalBus& signalBus, GameWorld& gameWorld) {
    m_signalBus = &signalBus;
    m_gameWorld = &gameWorld;
}

void LevelReport::Awake() { m_levelShown.SetValue(m_authoring.levelVariable->Value()); }

void LevelReport::OnEnable() {
    m_signalBus->Subscribe(this, &LevelReport::OnLevelStarted);
    m_signalBus->Subscribe(this, &LevelReport::OnLevelFinished);
    m_signalBus->Subscribe(this, &LevelReport::OnWeaponShoot);
    m_signalBus->Subscribe(this, &LevelReport::OnSoldierDeath);
}

void LevelReport::OnDisable() {
    m_signalBus->Unsubscribe(this, &LevelReport::OnLevelStarted);
    m_signalBus->Unsubscribe(this, &LevelReport::OnLevelFinished);
    m_signalBus->Unsubscribe(this, &LevelReport::OnWeaponShoot);
    m_signalBus->Unsubscribe(this, &LevelReport::OnSoldierDeath);
}

int LevelReport::LiveSoldiers(ETeamSide side) const { return m_gameWorld->CountLiveSoldiers(side); }

bool LevelReport::CastleFallen(ETeamSide side) const {
    const CastleComponent* castle = side == ETeamSide::Down ? m_authoring.castleBlue : m_authoring.castleRed;
    // A side with no castle authored counts as not fallen.
    return castle != nullptr && castle->HasFallen();
}

void LevelReport::OnLevelStarted(const LevelStartedSignal&) {
    m_levelShown.SetValue(m_authoring.levelVariable->Value());
    // Clearing the cause is enough to silence the last result: with None, EndMessage is empty and
    // Stars is 0, though m_won and the alive counts keep their old values until the next finish.
    m_cause = ECause::None;
    m_shotsBlue = m_hitsBlue = m_lostBlue = m_lostRed = 0;
}

void LevelReport::OnWeaponShoot(const WeaponShootSignal& signal) {
    if (signal.TeamSide == ETeamSide::Down) ++m_shotsBlue;
}

void LevelReport::OnSoldierDeath(const SoldierDeathSignal& signal) {
    if (signal.Soldier == nullptr) return;
    if (signal.Soldier->TeamSide() == ETeamSide::Down) {
        ++m_lostBlue;
        return;
    }
    // A red death without a projectile raises the losses but not the hits: two red deaths, one of
    // them by projectile, add 2 to m_lostRed and 1 to m_hitsBlue.
    ++m_lostRed;
    if (signal.Projectile != nullptr) ++m_hitsBlue;
}

void LevelReport::OnLevelFinished(const LevelFinishedSignal& signal) {
    // The counts are stored at the end of the level, so the end message stays the same even if the
    // world's soldiers change afterwards.
    m_aliveBlue = LiveSoldiers(ETeamSide::Down);
    m_aliveRed = LiveSoldiers(ETeamSide::Up);
    m_cause = signal.Cause;
    m_won = signal.Won;
}

std::string LevelReport::EndMessage() const {
    switch (m_cause) {
        case ECause::CastleFell:
            return m_won ? "You brought the red castle down." : "Your castle fell.";
        case ECause::ArmyBeaten:
            return m_won ? "The red army is beaten: " + Counted(m_aliveBlue, "of your soldiers still stands.",
                                                                "of your soldiers still stand.")
                         : "Your army is beaten: " +
                               Counted(m_aliveRed, "red soldier still stands.", "red soldiers still stand.");
        // The wording is the same for a win and a defeat: with 1 blue and 2 red alive it reads
        // "Time ran out: your 1 soldier against their 2."
        case ECause::TimeRanOut:
            return "Time ran out: your " + Soldiers(m_aliveBlue) + " against their " +
                   std::to_string(m_aliveRed) + ".";
        case ECause::None:
            break;
    }
    return {};
}

int LevelReport::Stars() const {
    if (!m_won) return 0;
    switch (m_cause) {
        case ECause::CastleFell:
            return 3;
        case ECause::ArmyBeaten:
            return 2;
        case ECause::TimeRanOut:
            return 1;
        case ECause::None:
            break;
    }
    return 0;
}

std::string LevelReport::Numbers() const {
    return Counted(m_shotsBlue, "shot", "shots") + ", " + Counted(m_hitsBlue, "hit", "hits") +
           " \u00b7 soldiers lost: yours " + std::to_string(m_lostBlue) + ", theirs " +
           std::to_string(m_lostRed);
}

}  // namespace game
