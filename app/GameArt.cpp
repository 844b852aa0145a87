/*
 * Builds the resource names of the drawings and the settings of the particle bursts. The names are
 * put together from a stem, the side's name and a frame number or state, so they must match the
 * resource files exactly. Each burst function returns a fresh value and sets only the fields it
 * cares about, leaving the rest at the defaults of ParticleBurst. All the bursts end at alpha 0,
 * so particles fade out instead of vanishing abruptly.
 */
#include "app/GameArt.h"

namespace game::art {

namespace {

// Numbers run from 0 to count - 1: the stem "Art/Units/SoldierBlue" with 4 gives SoldierBlue0 to
// SoldierBlue3.
std::vector<std::string> Frames(const std::string& stem, int count) {
    std::vector<std::string> frames;
    for (int i = 0; i < count; ++i) frames.push_back(stem + std::to_string(i));
    return frames;
}

engine::Color Grey(float value, float alpha) { return {value, value, value, alpha}; }

}  // namespace

engine::Color SideColour(ETeamSide side) { return side == ETeamSide::Down ? kBlue : kRed; }
// The result becomes part of resource names, so changing these words means renaming the files. Any
// side other than Down counts as red, here and in SideColour.
const char* SideName(ETeamSide side) { return side == ETeamSide::Down ? "Blue" : "Red"; }

std::vector<std::string> SoldierWalk(ETeamSide side) {
    return Frames(std::string("Art/Units/Soldier") + SideName(side), 4);
}
std::vector<std::string> PetardManWalk(ETeamSide side) {
    return Frames(std::string("Art/Units/PetardMan") + SideName(side), 4);
}
std::string SoldierFallen(ETeamSide side) { return std::string("Art/Units/SoldierFallen") + SideName(side); }
// The state is appended unchecked: Down with "Damaged" gives "Art/Castles/CastleBlueDamaged".
// Another word would name a drawing that AllDrawings does not list.
std::string Castle(ETeamSide side, const char* state) {
    return std::string("Art/Castles/Castle") + SideName(side) + state;
}
// The position in the list is the weapon's state, not the number in the file name. Idle and weakly
// aimed share Ballista1, and the released state comes last with Ballista0.
std::vector<std::string> BallistaFrames() {
    return {"Art/Weapons/Ballista1", "Art/Weapons/Ballista1", "Art/Weapons/Ballista2",
            "Art/Weapons/Ballista0"};
}
// Same order of states as the ballista, but here the two aimed states share a drawing and the file
// numbers rise with the position.
std::vector<std::string> CatapultFrames() {
    return {"Art/Weapons/Catapult0", "Art/Weapons/Catapult1", "Art/Weapons/Catapult1",
            "Art/Weapons/Catapult2"};
}

// Gives 54 names: 12 for each side, 4 for each weapon and the 22 fixed ones. Ballista1 and
// Catapult1 appear twice because their frame lists repeat them, so a caller must accept
// duplicates.
std::vector<std::string> AllDrawings() {
    std::vector<std::string> all;
    for (ETeamSide side : {ETeamSide::Down, ETeamSide::Up}) {
        for (auto& frame : SoldierWalk(side)) all.push_back(frame);
        for (auto& frame : PetardManWalk(side)) all.push_back(frame);
        all.push_back(SoldierFallen(side));
        for (const char* state : {"Standing", "Damaged", "Fallen"}) all.push_back(Castle(side, state));
    }
    for (auto& frame : BallistaFrames()) all.push_back(frame);
    for (auto& frame : CatapultFrames()) all.push_back(frame);
    // This list is kept by hand: a new drawing constant in the header has to be added here too, or
    // it is neither loaded up front nor covered by the test.
    for (const char* name :
         {kWeaponPlatform, kBolt,      kStone,       kStoneShadow, kShip,  kBlastArea, kGrass, kWaterLane,
          kTree,           kRock,      kCrates,      kPuff,        kSpark, kChip,      kRing,  kIconBallista,
          kIconCatapult,   kIconShips, kIconPetards, kButton,      kPanel, kGlow}) {
        all.emplace_back(name);
    }
    return all;
}

namespace bursts {

engine::ParticleBurst StepDust() {
    engine::ParticleBurst b;
    b.art = kPuff;
    b.count = 1;
    b.speedMin = 0.05f;
    b.speedMax = 0.25f;
    b.lifeMin = 0.35f;
    b.lifeMax = 0.6f;
    b.sizeStart = 0.16f;
    b.sizeEnd = 0.42f;
    b.colourStart = {0.85f, 0.78f, 0.6f, 0.55f};
    // Same colour as at the start with alpha 0, so the dust thins out without changing its tint.
    b.colourEnd = {0.85f, 0.78f, 0.6f, 0.0f};
    b.radius = 0.12f;
    return b;
}

engine::ParticleBurst HitSparks() {
    engine::ParticleBurst b;
    b.art = kSpark;
    b.count = 9;
    b.speedMin = 1.5f;
    b.speedMax = 4.0f;
    b.lifeMin = 0.15f;
    b.lifeMax = 0.35f;
    b.sizeStart = 0.35f;
    // Sparks shrink almost to nothing while they fade, whereas the puffs grow.
    b.sizeEnd = 0.05f;
    b.colourStart = {1.0f, 0.95f, 0.6f, 1.0f};
    b.colourEnd = {1.0f, 0.55f, 0.1f, 0.0f};
    b.drag = 3.0f;
    b.spin = 360.0f;
    b.additive = true;
    return b;
}

engine::ParticleBurst HitPuff() {
    engine::ParticleBurst b;
    b.art = kPuff;
    b.count = 4;
    b.speedMin = 0.2f;
    b.speedMax = 0.7f;
    b.lifeMin = 0.4f;
    b.lifeMax = 0.7f;
    b.sizeStart = 0.3f;
    b.sizeEnd = 0.8f;
    b.colourStart = Grey(1.0f, 0.7f);
    b.colourEnd = Grey(0.9f, 0.0f);
    b.drag = 2.0f;
    return b;
}

engine::ParticleBurst TrailSparkle() {
    engine::ParticleBurst b;
    b.art = kSpark;
    b.count = 2;
    b.speedMin = 0.1f;
    b.speedMax = 0.5f;
    b.lifeMin = 0.3f;
    b.lifeMax = 0.6f;
    b.sizeStart = 0.3f;
    b.sizeEnd = 0.0f;
    b.colourStart = {1.0f, 0.95f, 0.6f, 1.0f};
    b.colourEnd = {1.0f, 0.8f, 0.3f, 0.0f};
    b.radius = 0.15f;
    b.spin = 180.0f;
    b.additive = true;
    return b;
}

engine::ParticleBurst LandingDust() {
    // Starts from the step dust and overrides some fields. The drawing, the life range, the end
    // colour and the radius of 0.12 are inherited, so a change to those in StepDust also changes
    // every landing.
    engine::ParticleBurst b = StepDust();
    b.count = 7;
    b.speedMin = 0.6f;
    b.speedMax = 1.4f;
    b.sizeStart = 0.25f;
    b.sizeEnd = 0.7f;
    b.drag = 3.0f;
    b.colourStart = {0.82f, 0.74f, 0.56f, 0.8f};
    return b;
}

engine::ParticleBurst BlastFire() {
    engine::ParticleBurst b;
    b.art = kPuff;
    b.count = 18;
    b.speedMin = 0.8f;
    b.speedMax = 3.2f;
    b.lifeMin = 0.3f;
    b.lifeMax = 0.6f;
    b.sizeStart = 0.9f;
    b.sizeEnd = 1.6f;
    b.colourStart = {1.0f, 0.86f, 0.35f, 1.0f};
    b.colourEnd = {0.95f, 0.3f, 0.05f, 0.0f};
    b.drag = 3.5f;
    b.radius = 0.3f;
    // Additive blending makes overlapping puffs brighten each other, which turns the same drawing
    // that serves as smoke into fire.
    b.additive = true;
    return b;
}

engine::ParticleBurst BlastSmoke() {
    engine::ParticleBurst b;
    b.art = kPuff;
    b.count = 14;
    b.speedMin = 0.4f;
    b.speedMax = 1.6f;
    // The shortest smoke life equals the longest debris life and exceeds the fire's longest of
    // 0.6, so smoke is what remains of a blast.
    b.lifeMin = 0.9f;
    b.lifeMax = 1.6f;
    b.sizeStart = 0.8f;
    b.sizeEnd = 2.2f;
    b.colourStart = Grey(0.35f, 0.85f);
    b.colourEnd = Grey(0.55f, 0.0f);
    b.drag = 1.5f;
    b.acceleration = {0.0f, 0.35f};
    b.radius = 0.5f;
    return b;
}

engine::ParticleBurst BlastDebris() {
    engine::ParticleBurst b;
    b.art = kChip;
    b.count = 14;
    b.speedMin = 2.5f;
    b.speedMax = 6.0f;
    b.lifeMin = 0.5f;
    b.lifeMax = 0.9f;
    b.sizeStart = 0.3f;
    b.sizeEnd = 0.2f;
    b.colourStart = {0.72f, 0.47f, 0.24f, 1.0f};
    b.colourEnd = {0.45f, 0.29f, 0.13f, 0.0f};
    b.drag = 2.5f;
    b.spin = 540.0f;
    return b;
}

engine::ParticleBurst BlastRing() {
    engine::ParticleBurst b;
    b.art = kRing;
    b.count = 1;
    // The single ring does not travel. The shock wave comes purely from its size growing from 0.6
    // to 5.0, and equal life limits make every ring last the same 0.45.
    b.speedMin = 0.0f;
    b.speedMax = 0.0f;
    b.lifeMin = 0.45f;
    b.lifeMax = 0.45f;
    b.sizeStart = 0.6f;
    b.sizeEnd = 5.0f;
    b.colourStart = {1.0f, 0.95f, 0.8f, 0.9f};
    b.colourEnd = {1.0f, 0.7f, 0.4f, 0.0f};
    return b;
}

engine::ParticleBurst CastleSmoke() {
    engine::ParticleBurst b;
    b.art = kPuff;
    b.count = 16;
    b.speedMin = 0.3f;
    b.speedMax = 1.4f;
    // Limits the directions to a half circle, while the other bursts keep the default angles.
    b.angleMin = 0.0f;
    b.angleMax = 180.0f;
    b.lifeMin = 1.2f;
    b.lifeMax = 2.2f;
    b.sizeStart = 0.9f;
    b.sizeEnd = 2.6f;
    b.colourStart = Grey(0.55f, 0.85f);
    b.colourEnd = Grey(0.75f, 0.0f);
    b.drag = 1.0f;
    b.acceleration = {0.0f, 0.4f};
    b.radius = 1.2f;
    return b;
}

engine::ParticleBurst CastleRubble() {
    engine::ParticleBurst b;
    b.art = kChip;
    b.count = 16;
    b.speedMin = 1.5f;
    b.speedMax = 4.0f;
    b.lifeMin = 0.5f;
    b.lifeMax = 1.0f;
    b.sizeStart = 0.35f;
    b.sizeEnd = 0.25f;
    b.colourStart = {0.79f, 0.76f, 0.72f, 1.0f};
    b.colourEnd = {0.56f, 0.53f, 0.48f, 0.0f};
    b.drag = 2.5f;
    b.spin = 400.0f;
    // The stones start spread over a wide area, as the castle smoke does with 1.2, so the fall
    // seems to come from the whole building and not from one point.
    b.radius = 1.0f;
    return b;
}

}  // namespace bursts

}  // namespace game::art
