#pragma once
#include "extras/Extra.h"
#include "units/Castle.h"
#include "units/troops/Soldier.h"
struct World {};
