#pragma once
// Member-less behaviours that mark the scene's group objects of each unit kind.
#include "engine/core/Behaviour.h"

namespace game {

class WeaponsController final : public engine::Behaviour {};
class ProjectilesController final : public engine::Behaviour {};
class SoldiersController final : public engine::Behaviour {};
class ShipsController final : public engine::Behaviour {};
class CastlesController final : public engine::Behaviour {};

}  // namespace game
