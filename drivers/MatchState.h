#pragma once
// What a match looks like at one moment, in words: the autoplayer counts with it, and a replay
// compares the state its run ended in with the recorded one.
#include <string>

#include "vocabulary/TeamEnums.h"

namespace engine {
class Scene;
}

namespace game {

class IntVariable;

// Soldiers of `side` that are alive.
int CountAlive(engine::Scene& scene, ETeamSide side);

// One line: level number, level status, living soldiers per side, which castles stand, and a
// digest of where every living soldier stands, e.g.
//   level 2, status LevelStarted, alive blue 4 red 3, castles blue standing red standing, soldiers 5e1c09aa
std::string DescribeMatchState(engine::Scene& scene, const IntVariable& levelNumber);

}  // namespace game
