#pragma once
// The item classes of the configuration tabs. Each lists its fields once (VisitFields, in field
// order, each number with its range); the same list reads the JSON form and fills the item's
// dictionary. Fields that bound each other (a least and a most) are listed in pairs too
// (VisitBounds), so a text whose least lies above its most is refused where it is read.
#include <cstdint>
#include <string>

#include "modules/game_configuration/ABaseConfigClass.h"
#include "modules/game_configuration/FieldRange.h"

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
        visit("levelTime", s.levelTime, Ranges::Seconds);
        visit("shipDamageRadius", s.shipDamageRadius, Ranges::Distance);
        visit("shipSpeed", s.shipSpeed, Ranges::Speed);
        visit("obstaclesMin", s.obstaclesMin, Ranges::Count);
        visit("obstaclesMax", s.obstaclesMax, Ranges::Count);
        visit("troopDurationPath", s.troopDurationPath, Ranges::Seconds);
        visit("botAiDrawPath", s.botAiDrawPath);
        visit("canControlRedWeapons", s.canControlRedWeapons);
        visit("waitFinishedLevelPopup", s.waitFinishedLevelPopup, Ranges::Seconds);
    }
    template <typename Self, typename Visit>
    static void VisitBounds(Self& s, Visit&& visit) {
        visit("obstaclesMin", s.obstaclesMin, "obstaclesMax", s.obstaclesMax);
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
        visit("radiusMin", s.radiusMin, Ranges::Distance);
        visit("radiusMax", s.radiusMax, Ranges::Distance);
        visit("reloadTime", s.reloadTime, Ranges::Seconds);
        visit("damageRadius", s.damageRadius, Ranges::Distance);
        visit("dragAndDrop", s.dragAndDrop);
        visit("autoShoot", s.autoShoot);
        visit("force", s.force, Ranges::Force);
    }
    template <typename Self, typename Visit>
    static void VisitBounds(Self& s, Visit&& visit) {
        visit("radiusMin", s.radiusMin, "radiusMax", s.radiusMax);
    }

protected:
    void OnAfterDeserialize() override { FillDict(*this); }
};

// The armies of a match: how many soldiers a formation has, the formation shapes the player may
// choose (names separated by commas; the red side marches the same shapes) and how far apart the
// soldiers stand. The bot's army grows with the level number, up to a cap; at level 1, the lesson,
// it may be smaller than the player's. The game uses the first item of the tab; without one it plays
// three formations of five.
class Armies final : public ABaseConfigClass {
public:
    std::int32_t soldiers = 5;
    std::string formations = "Line,Wedge,Block";
    float spacing = 1.75f;
    float redSoldiersPerLevel = 0.0f;
    std::int32_t maxRedSoldiers = 5;
    // How many fewer soldiers than `soldiers` the bot marches at level 1 (it keeps at least one).
    std::int32_t firstLevelRedFewer = 0;

    template <typename Self, typename Visit>
    static void VisitFields(Self& s, Visit&& visit) {
        visit("soldiers", s.soldiers, Ranges::Soldiers);
        visit("formations", s.formations);
        visit("spacing", s.spacing, Ranges::Distance);
        visit("redSoldiersPerLevel", s.redSoldiersPerLevel, Ranges::Soldiers);
        visit("maxRedSoldiers", s.maxRedSoldiers, Ranges::Soldiers);
        visit("firstLevelRedFewer", s.firstLevelRedFewer, Ranges::Soldiers);
    }
    // The cap on the red army never lowers it below `soldiers`, so the two need not be ordered.
    template <typename Self, typename Visit>
    static void VisitBounds(Self&, Visit&&) {}

protected:
    void OnAfterDeserialize() override { FillDict(*this); }
};

// An item of a tab that no record class of this game describes (a studio's own tab): only its id
// and its dictionary, every field typed as the text writes it.
class UntypedItem final : public ABaseConfigClass {
protected:
    void OnAfterDeserialize() override {}
};

// The item of a variants tab.
class Variants final : public ABaseConfigClass {
public:
    std::string variant;
    float weight = 0.0f;

    template <typename Self, typename Visit>
    static void VisitFields(Self& s, Visit&& visit) {
        visit("variant", s.variant);
        visit("weight", s.weight, Ranges::Weight);
    }
    template <typename Self, typename Visit>
    static void VisitBounds(Self&, Visit&&) {}

protected:
    void OnAfterDeserialize() override { FillDict(*this); }
};

}  // namespace MirelModules::GameConfiguration
