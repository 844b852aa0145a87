/*
 * Empty type in screens that includes from units and vocabulary.
 */
#pragma once
#include "units/Castle.h"
#include "vocabulary/Signals.h"
struct Popup {};
