#pragma once
// The soldier's animation controller: the flag "IsDead" follows its death.
#include "units/FlagAnimator.h"

namespace game {

using SoldierAnimator = FlagAnimator;

}  // namespace game
