/*
 * Empty type in engine/sound that includes nothing.
 */
#pragma once
struct Beep {};
