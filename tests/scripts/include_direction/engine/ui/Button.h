/*
 * Declares an empty Button and depends on engine/core/Clock.h alone.
 */
#pragma once
#include "engine/core/Clock.h"
struct Button {};
