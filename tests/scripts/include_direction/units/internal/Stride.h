/*
 * Declares an empty Stride and includes nothing itself.
 */
#pragma once
struct Stride {};
