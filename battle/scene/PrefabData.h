#pragma once
// How the units and things of the scene are built and drawn (resources/Scene/Prefabs.json): sizes,
// colliders, layers, drawings and the effects they send. The behaviours they carry are the code's.
#include <string>
#include <vector>

#include "battle/scene/SceneDataReading.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "units/projectiles/ProjectileTemplates.h"
#include "units/troops/TroopTemplates.h"
#include "units/weapons/WeaponTemplates.h"

namespace game {

class EffectsData;

struct SoldierPrefab {
    // The collider's radius (and the disc's, drawn without frames).
    float radius = 0.0f;
    float artSize = 0.0f;
    Sided<engine::Color> colour;
    engine::Color fallenColour;
    Sided<std::string> layer;
    Sided<std::vector<std::string>> walkFrames;
    Sided<std::string> fallenArt;
    engine::ParticleBurst deathBurst;
    engine::ParticleBurst stepBurst;
    // The petard men's walk (the blue side's: only the player has them).
    std::vector<std::string> petardManWalkFrames;

    SoldierLook Look(ETeamSide side) const;
    SoldierLook PetardManLook() const;
};

struct WeaponKindPrefab {
    std::vector<std::string> frames;
    float size = 0.0f;
    float grabRadius = 0.0f;
};

struct WeaponPrefabs {
    std::string platformArt;
    std::string highlightArt;
    Sided<engine::Color> platformColour;
    WeaponKindPrefab ballista;
    WeaponKindPrefab catapult;

    WeaponArt Art(const WeaponKindPrefab& kind, ETeamSide side) const;
};

struct ProjectilePrefabs {
    Sided<std::string> layer;
    ProjectileLook bolt;
    ProjectileLook stone;
};

struct ShipPrefab {
    std::string layer;
    std::string hullArt;
    engine::Vec2 hullArtSize;
    std::string blastArt;
    // Sent where a ship blows up, and how hard the camera shakes then.
    std::vector<engine::ParticleBurst> blastBursts;
    float shakeStrength = 0.0f;
    float shakeSeconds = 0.0f;
};

struct CastleArt {
    std::string standing;
    std::string damaged;
    std::string fallen;
};

struct CastlePrefab {
    engine::Vec2 colliderSize;
    engine::Vec2 artSize;
    // Where the drawing sits on the body: its walls on the body's line, its towers behind.
    Sided<engine::Vec2> artOffset;
    Sided<std::string> layer;
    Sided<CastleArt> art;
    engine::ParticleBurst smoke;
    engine::ParticleBurst rubble;
};

struct ObstaclePrefab {
    std::string name;
    std::string art;
    engine::Vec2 size;
    // The circle a bolt or stone runs into.
    float colliderRadius = 0.0f;
};

// The line drawn along the finger and the glow that follows it.
struct PathToolPrefab {
    float lineWidth = 0.0f;
    engine::Color lineColour;
    std::string glowArt;
    engine::Vec2 glowSize;
    engine::Color glowColour;
    float trailSeconds = 0.0f;
    engine::ParticleBurst trailBurst;
};

struct PrefabData {
    SoldierPrefab soldiers;
    WeaponPrefabs weapons;
    ProjectilePrefabs projectiles;
    ShipPrefab ship;
    CastlePrefab castles;
    std::vector<ObstaclePrefab> obstacles;
    PathToolPrefab pathTool;

    static PrefabData Read(const engine::DataNode& file, const EffectsData& effects, DrawingReader& drawings);
};

}  // namespace game
