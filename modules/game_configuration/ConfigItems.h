#pragma once
// The item classes of the configuration tabs. Each lists its fields once (VisitFields, in field
// order); the same list reads the JSON form and fills the item's dictionary.
#include <cstdint>
#include <string>

#include "modules/game_configuration/ABaseConfigClass.h"

namespace MirelModules::GameConfiguration {

// The game settings; the game uses the first item of the tab.
class Settings final : public ABaseConfigClass {
public:
    float levelTime = 0.0f;
    float shipDamageRadius = 0.0f;
    float shipSpeed = 0.0f;
    std::int32_t obstaclesMin = 0;
    std::int32_t obstaclesMax = 0;
    float troopDurationPath = 0.0f;
    bool botAiDrawPath = false;
    bool canControlRedWeapons = false;
    float waitFinishedLevelPopup = 0.0f;

    template <typename Self, typename Visit>
    static void VisitFields(Self& s, Visit&& visit) {
        visit("levelTime", s.levelTime);
        visit("shipDamageRadius", s.shipDamageRadius);
        visit("shipSpeed", s.shipSpeed);
        visit("obstaclesMin", s.obstaclesMin);
        visit("obstaclesMax", s.obstaclesMax);
        visit("troopDurationPath", s.troopDurationPath);
        visit("botAiDrawPath", s.botAiDrawPath);
        visit("canControlRedWeapons", s.canControlRedWeapons);
        visit("waitFinishedLevelPopup", s.waitFinishedLevelPopup);
    }

protected:
    void OnAfterDeserialize() override { FillDict(*this); }
};

// One weapon's numbers; found by comparing id with the weapon's own id.
class Weapons final : public ABaseConfigClass {
public:
    std::string analyticsId;
    std::string name;
    std::string description;
    float radiusMin = 0.0f;
    float radiusMax = 0.0f;
    float reloadTime = 0.0f;
    float damageRadius = 0.0f;
    bool dragAndDrop = false;
    bool autoShoot = false;
    float force = 0.0f;

    template <typename Self, typename Visit>
    static void VisitFields(Self& s, Visit&& visit) {
        visit("analyticsId", s.analyticsId);
        visit("name", s.name);
        visit("description", s.description);
        visit("radiusMin", s.radiusMin);
        visit("radiusMax", s.radiusMax);
        visit("reloadTime", s.reloadTime);
        visit("damageRadius", s.damageRadius);
        visit("dragAndDrop", s.dragAndDrop);
        visit("autoShoot", s.autoShoot);
        visit("force", s.force);
    }

protected:
    void OnAfterDeserialize() override { FillDict(*this); }
};

// The item of a variants tab.
class Variants final : public ABaseConfigClass {
public:
    std::string variant;
    float weight = 0.0f;

    template <typename Self, typename Visit>
    static void VisitFields(Self& s, Visit&& visit) {
        visit("variant", s.variant);
        visit("weight", s.weight);
    }

protected:
    void OnAfterDeserialize() override { FillDict(*this); }
};

}  // namespace MirelModules::GameConfiguration
