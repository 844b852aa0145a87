/*
 * Declares an empty World; this header and units/Castle.h include each other.
 */
#pragma once
#include "engine/sound/Beep.h"
#include "extras/Extra.h"
#include "units/Castle.h"
#include "units/internal/Stride.h"
#include "units/troops/Soldier.h"
struct World {};
