/*
 * Declares an empty Soldier and reaches Castle.h by a relative path.
 */
#pragma once
#include "../Castle.h"
#include "units/internal/Stride.h"
#include "vocabulary/Signals.h"
struct Soldier {};
