#pragma once
// Where things stand on the battlefield (resources/Scene/Battlefield.json), in world units with y
// up: the camera, the grass and the water lanes, the castles, the pre-placed weapons, the ships'
// lanes, the places obstacles may take, the corners a drawn path keeps within, the formations'
// spawn points and the petard men.
#include <string>
#include <vector>

#include "battle/scene/SceneDataReading.h"
#include "engine/core/Math.h"

namespace game {

struct ShipLane {
    // The ship sails from `fromX` to `toX` along `y`; the water is drawn along the same line.
    float y = 0.0f;
    float fromX = 0.0f;
    float toX = 0.0f;
};

struct BattlefieldLayout {
    engine::Vec3 cameraCentre;
    // Half the height the camera shows; the width follows the screen.
    float cameraHalfHeight = 0.0f;
    engine::Color background;
    std::string grassArt;
    engine::Vec2 grassSize;
    std::string waterArt;
    engine::Vec2 waterSize;
    // The water within the drawing (without its banks), where a shot coming down splashes.
    engine::Vec2 riverSize;
    std::vector<ShipLane> shipLanes;
    Sided<engine::Vec3> castles;
    Sided<engine::Vec3> ballistae;
    Sided<engine::Vec3> catapults;
    std::vector<engine::Vec3> obstacleMarkers;
    engine::Vec3 boundsLeftUpper;
    engine::Vec3 boundsRightLower;
    Sided<engine::Vec3> formationSpawns;
    std::vector<engine::Vec3> petardMen;

    static BattlefieldLayout Read(const engine::DataNode& file, DrawingReader& drawings);
};

}  // namespace game
