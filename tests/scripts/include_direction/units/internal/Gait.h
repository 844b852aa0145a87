/*
 * Declares an empty Gait and includes Stride.h from the same directory.
 */
#pragma once
#include "units/internal/Stride.h"
struct Gait {};
