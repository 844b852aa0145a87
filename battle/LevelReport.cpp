#include "battle/LevelReport.h"

#include <stdexcept>

#include "battle/GameWorld.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "units/CastleComponent.h"
#include "vocabulary/TypeVariable.h"

namespace game {

namespace {

std::string Soldiers(int count) { return std::to_string(count) + (count == 1 ? " soldier" : " soldiers"); }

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
}

void LevelReport::OnDisable() {
    m_signalBus->Unsubscribe(this, &LevelReport::OnLevelStarted);
    m_signalBus->Unsubscribe(this, &LevelReport::OnLevelFinished);
}

int LevelReport::LiveSoldiers(ETeamSide side) const { return m_gameWorld->CountLiveSoldiers(side); }

bool LevelReport::CastleFallen(ETeamSide side) const {
    const CastleComponent* castle = side == ETeamSide::Down ? m_authoring.castleBlue : m_authoring.castleRed;
    return castle != nullptr && castle->HasFallen();
}

void LevelReport::OnLevelStarted(const LevelStartedSignal&) {
    m_levelShown.SetValue(m_authoring.levelVariable->Value());
    m_cause = ECause::None;
}

void LevelReport::OnLevelFinished(const LevelFinishedSignal& signal) {
    m_aliveBlue = LiveSoldiers(ETeamSide::Down);
    m_aliveRed = LiveSoldiers(ETeamSide::Up);
    m_cause = signal.Cause;
    m_won = signal.Won;
}

std::string LevelReport::Describe() const {
    const char* loser = m_won ? "red" : "blue";
    switch (m_cause) {
        case ECause::CastleFell:
            return std::string("The ") + loser + " castle fell.";
        case ECause::ArmyBeaten:
            return std::string("The ") + loser + " army was beaten, " +
                   Soldiers(m_won ? m_aliveBlue : m_aliveRed) + " left standing.";
        case ECause::TimeRanOut:
            return "Time ran out: " + Soldiers(m_aliveBlue) + " against " + std::to_string(m_aliveRed) + ".";
        case ECause::None:
            break;
    }
    return {};
}

}  // namespace game
