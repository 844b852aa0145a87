/*
 * Empty type in engine/core that includes nothing.
 */
#pragma once
struct Clock {};
