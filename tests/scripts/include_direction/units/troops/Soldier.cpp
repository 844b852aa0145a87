#include "units/troops/Soldier.h"

#include "units/internal/Stride.h"
