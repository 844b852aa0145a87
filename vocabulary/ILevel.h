#pragma once
// What the units, the input helpers and the screens need of the level being played: its status,
// its start, and the two outcomes. The level's referee implements it and the game installer binds
// it, so the parts that act on the level do not depend on the composition that owns it.
#include <cstdint>

#include "vocabulary/TeamEnums.h"

namespace game {

class ILevel {
public:
    enum class ELevelStatus : std::int32_t {
        Initial = 0,
        LevelStarted = 1,
        LevelFinished = 2,
    };

    virtual ELevelStatus LevelStatus() const = 0;
    // How many blue troop formations the player may choose from.
    virtual int CountTroopFormationsBlue() const = 0;

    virtual void StartLevel() = 0;
    // Each acts only while the level is started, so the first outcome of a level wins; the cause is
    // what decided it, handed on with the end of the level.
    virtual void OnVictory(ELevelEndCause cause) = 0;
    virtual void OnDefeat(ELevelEndCause cause) = 0;

    // A soldier joins its side's live count while it is alive on an active object and leaves it when
    // it dies, is deactivated or destroyed, so the level knows who is left without searching the scene.
    virtual void AddLiveSoldier(ETeamSide teamSide) = 0;
    virtual void RemoveLiveSoldier(ETeamSide teamSide) = 0;

    virtual ~ILevel() = default;
};

}  // namespace game
