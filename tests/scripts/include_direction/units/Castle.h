/*
 * Declares an empty Castle and includes battle/World.h, which includes it back.
 */
#pragma once
#include "battle/World.h"
#include "vocabulary/Signals.h"
struct Castle {};
