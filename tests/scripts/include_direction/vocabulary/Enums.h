/*
 * Enum without enumerators, in a header that includes units by relative path.
 */
#pragma once
#include "../units/Castle.h"
enum class Side {};
