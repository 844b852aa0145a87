/*
 * Empty type that reaches Castle.h by a path relative to its folder.
 */
#pragma once
#include "../Castle.h"
#include "vocabulary/Signals.h"
struct Soldier {};
