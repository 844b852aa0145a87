#pragma once
// What the player reads about the level at a glance: the level being played (it changes when the
// next level starts, not when a victory counts it up), and, once the level ends, what decided it: a
// castle that fell, an army beaten to the last soldier, or the time running out (as the referee
// named it with the end of the level), with the soldiers each side had left; the stars the win
// earned; and the battle's numbers: the player's shots, the red soldiers they hit, and the soldiers
// each side lost.
#include <string>

#include "engine/core/Behaviour.h"
#include "vocabulary/Signals.h"
#include "vocabulary/TeamEnums.h"
#include "vocabulary/TypeVariable.h"

namespace engine::di {
class SignalBus;
}

namespace game {

class CastleComponent;
class GameWorld;

class LevelReport final : public engine::Behaviour {
public:
    using ECause = ELevelEndCause;

    struct Authoring {
        CastleComponent* castleBlue = nullptr;
        CastleComponent* castleRed = nullptr;
        const IntVariable* levelVariable = nullptr;
    };
    explicit LevelReport(Authoring authoring);

    void Inject(engine::di::Container& container) override;
    void Construct(engine::di::SignalBus& signalBus, GameWorld& gameWorld);

    // The level in play (the variable's value when the level loaded or last started), as a variable
    // for the interface's value labels.
    int LevelShown() const { return m_levelShown.Value(); }
    IntVariable* LevelShownVariable() { return &m_levelShown; }
    ECause Cause() const { return m_cause; }
    bool Won() const { return m_won; }
    // The side whose castle fell or whose army was beaten (the loser's side).
    ETeamSide LosingSide() const { return m_won ? ETeamSide::Up : ETeamSide::Down; }
    int AliveBlue() const { return m_aliveBlue; }
    int AliveRed() const { return m_aliveRed; }
    // The end popup's line, always told from the player's side: "your" soldiers are blue, "their"
    // or "red" ones the bot's, e.g. "Time ran out: your 4 soldiers against their 2."
    std::string EndMessage() const;

    // A win by the red castle's fall earns 3, by the red army beaten 2, by the clock 1; a defeat 0.
    static constexpr int MaximumStars = 3;
    int Stars() const;

    // Since the battle began. The world takes no shot and lets no soldier fall once the level is
    // decided, so the death that decided it (reported after the end) is the last one counted.
    int ShotsBlue() const { return m_shotsBlue; }
    // Red soldiers brought down by a shot: a shot only ever fells the other side's soldiers.
    int HitsBlue() const { return m_hitsBlue; }
    int Lost(ETeamSide side) const { return side == ETeamSide::Down ? m_lostBlue : m_lostRed; }
    // The numbers in one line, e.g. "12 shots, 5 hits · soldiers lost: yours 3, theirs 9".
    std::string Numbers() const;

    int LiveSoldiers(ETeamSide side) const;
    bool CastleFallen(ETeamSide side) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelStarted(const LevelStartedSignal& signal);
    void OnLevelFinished(const LevelFinishedSignal& signal);
    void OnWeaponShoot(const WeaponShootSignal& signal);
    void OnSoldierDeath(const SoldierDeathSignal& signal);

    Authoring m_authoring;
    engine::di::SignalBus* m_signalBus = nullptr;
    GameWorld* m_gameWorld = nullptr;
    IntVariable m_levelShown{0};
    ECause m_cause = ECause::None;
    bool m_won = false;
    int m_aliveBlue = 0;
    int m_aliveRed = 0;
    int m_shotsBlue = 0;
    int m_hitsBlue = 0;
    int m_lostBlue = 0;
    int m_lostRed = 0;
};

}  // namespace game
