/*
 * Boils a scene down to text and numbers that two runs can compare. The soldier counts and the
 * position digest pass through the same living test, so they speak of the same soldiers. Nothing
 * is kept between calls: each one searches the scene again, so the result holds for that moment
 * only.
 */
#include "drivers/MatchState.h"

#include <cstdio>

#include "battle/GameWorld.h"
#include "engine/core/Scene.h"
#include "units/CastleComponent.h"
#include "units/SoldierComponent.h"
#include "vocabulary/TypeVariable.h"

namespace game {

namespace {

// The null test also guards CountAlive, which dereferences Soldier() right after this check.
bool Living(const SoldierComponent& soldier) { return !soldier.WasDied() && soldier.Soldier() != nullptr; }

const char* StatusName(ILevel::ELevelStatus status) {
    switch (status) {
        case ILevel::ELevelStatus::Initial:
            return "Initial";
        case ILevel::ELevelStatus::LevelStarted:
            return "LevelStarted";
        case ILevel::ELevelStatus::LevelFinished:
            return "LevelFinished";
    }
    return "unknown";
}

// FNV-1a over the bytes of each position: any soldier a hair's breadth elsewhere changes it.
std::uint32_t PositionsDigest(engine::Scene& scene) {
    // Each step folds into the last hash, so the order in which FindAll returns the soldiers
    // counts as well as their positions. With nobody alive the starting value comes back, printed
    // as 811c9dc5.
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    };
    for (const SoldierComponent* soldier : scene.FindAll<SoldierComponent>()) {
        if (!Living(*soldier)) continue;
        const engine::Vec2 at = soldier->Owner().Position().XY();
        mix(&at.x, sizeof at.x);
        mix(&at.y, sizeof at.y);
    }
    return hash;
}

}  // namespace

int CountAlive(engine::Scene& scene, ETeamSide side) {
    int alive = 0;
    for (const SoldierComponent* soldier : scene.FindAll<SoldierComponent>()) {
        if (Living(*soldier) && soldier->Soldier()->TeamSide() == side) ++alive;
    }
    return alive;
}

std::string DescribeMatchState(engine::Scene& scene, const IntVariable& levelNumber) {
    const GameWorld* world = scene.FindFirst<GameWorld>(true);
    std::string castles;
    for (const CastleComponent* castle : scene.FindAll<CastleComponent>(true)) {
        // Castles skipped here leave no trace in the line; if none remain, it reads "castles
        // none".
        if (castle->Castle() == nullptr) continue;
        castles += castle->Castle()->TeamSide() == ETeamSide::Down ? " blue" : " red";
        castles += castle->HasFallen() ? " fallen" : " standing";
    }
    char line[256];
    // Each castle entry brings its own leading space, hence "castles%s". snprintf cuts the text at
    // 255 characters instead of overrunning the buffer.
    std::snprintf(line, sizeof line, "level %d, status %s, alive blue %d red %d, castles%s, soldiers %08x",
                  levelNumber.Value(), world ? StatusName(world->LevelStatus()) : "none",
                  CountAlive(scene, ETeamSide::Down), CountAlive(scene, ETeamSide::Up),
                  castles.empty() ? " none" : castles.c_str(), PositionsDigest(scene));
    return line;
}

}  // namespace game
