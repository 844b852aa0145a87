/*
 * Empty type in vocabulary that includes a standard header and engine/core.
 */
#pragma once
#include <vector>

#include "engine/core/Clock.h"
struct Signal {};
