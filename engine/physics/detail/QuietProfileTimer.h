#pragma once
// Box2D as Debian builds it times every island of every step with gettimeofday, for a profile
// (b2World::GetProfile) the game never reads: at a thousand soldiers a side that is a quarter of a
// step. QuietProfileTimer.cpp defines the library's timer as one that does nothing; being in the
// program, those definitions take the shared library's place for its own calls as well, so
// GetProfile reads zeros. With a Box2D linked statically they are simply the timer used.

namespace engine::detail {

// Does nothing: calling it from the physics world keeps the quiet timer's definitions in every
// program that steps physics.
void UseQuietProfileTimer();

}  // namespace engine::detail
