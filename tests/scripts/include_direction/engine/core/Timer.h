/*
 * Empty type in engine/core that includes a header from engine/ui.
 */
#pragma once
#include "engine/ui/Button.h"
struct Timer {};
