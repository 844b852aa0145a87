/*
 * Gives b2Timer empty bodies, so each time read through it is zero.
 */
#include "engine/physics/detail/QuietProfileTimer.h"

#include <box2d/b2_timer.h>

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace engine::detail {

void UseQuietProfileTimer() {}

}  // namespace engine::detail
