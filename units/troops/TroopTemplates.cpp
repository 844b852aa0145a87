/*
 * Builds the recipes from which formations and petard men are created, and computes the offsets at
 * which a formation's soldiers stand. The settings are checked when a template is made, so bad
 * ones throw before any unit exists; the recipe then runs on its own copy of them for each
 * instance. Both recipes go through one body builder, then add their behaviour, then hang the
 * death effects on its contact event. That order matters, since the behaviour takes pointers to
 * the body and animator, and the listeners need the behaviour's event. The shape functions only
 * yield offsets and touch no scene object.
 */
#include "units/troops/TroopTemplates.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "units/SoldierComponent.h"
#include "units/troops/FallenLook.h"
#include "units/troops/PetardMan.h"
#include "units/troops/SoldierAnimator.h"
#include "units/troops/TroopComponent.h"

namespace game {

namespace {

// Enough drag that a flung corpse slides a few units and stops, and a bumped soldier settles back.
constexpr float kSoldierDrag = 3.0f;
// World units walked per frame of a walk cycle.
constexpr float kStride = 0.11f;

// These words are searched for inside layer names, so their spelling and capitals must match those
// of the layers.
const char* ColourOf(ETeamSide side) { return side == ETeamSide::Down ? "Blue" : "Red"; }
const char* EnemyColourOf(ETeamSide side) { return side == ETeamSide::Down ? "Red" : "Blue"; }

// Only the enemy's colour is refused: for the blue side "RedTroops" throws, while "BlueTroops", an
// empty name or one without a colour passes. The search is case-sensitive.
void ValidateLayer(const char* what, const std::string& layer, ETeamSide side) {
    if (layer.find(EnemyColourOf(side)) != std::string::npos) {
        throw std::invalid_argument(std::string(what) + ": the layer '" + layer +
                                    "' names the enemy's colour, not " + ColourOf(side));
    }
}

struct SoldierParts {
    SoldierComponent::Authoring authoring;
    engine::CircleCollider2D* collider = nullptr;
};

// The body, collider, disc and animator of one unit; the behaviour is added by the caller.
SoldierParts BuildSoldierBody(engine::SceneObject& unit, const Soldier* soldier, const std::string& layerName,
                              const SoldierLook& look) {
    if (!layerName.empty()) unit.SetLayer(layerName);
    engine::Renderer2D* drawing = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    if (look.walkFrames.empty()) {
        drawing = &unit.AddBehaviour<engine::ShapeRenderer>(
            engine::Shape::Circle, engine::Vec2{2 * look.radius, 2 * look.radius}, look.colour);
    } else {
        sprite = &unit.AddBehaviour<engine::SpriteRenderer>(look.walkFrames,
                                                            engine::Vec2{look.artSize, look.artSize});
        auto& walk = unit.AddBehaviour<engine::WalkCycle>(sprite, kStride);
        if (look.stepBurst) walk.SetStepBurst(*look.stepBurst, 4, "Effects");
        drawing = sprite;
    }
    drawing->SetOrderInLayer(2);
    // Dynamic, so that it also touches static castles and other walking units.
    auto& body = unit.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Dynamic);
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    // StopFlungCorpseIn divides by this same constant to predict the slide, so a unit given
    // another drag would stop short of the field's edge or beyond it.
    body.SetLinearDrag(kSoldierDrag);
    auto& collider = unit.AddBehaviour<engine::CircleCollider2D>(look.radius);
    auto& animator = unit.AddBehaviour<SoldierAnimator>();
    if (sprite != nullptr) {
        auto& fallen = unit.AddBehaviour<FallenLook>(sprite, look.fallenArt, look.deathBurst);
        // The animator reports each flag by identifier, so the listener picks out the death flag
        // being switched on. It holds a Ref and tests it, because the drawing's behaviour may be
        // gone by then.
        animator.OnBoolChanged().AddListener(
            [fallenRef = engine::Ref<FallenLook>(fallen)](std::int32_t id, bool on) {
                if (id == SoldierComponent::IsDead && on && fallenRef) fallenRef->Fall();
            });
    } else {
        animator.OnBoolChanged().AddListener([discRef = engine::Ref<engine::Renderer2D>(drawing),
                                              fallen = look.fallenColour](std::int32_t id, bool on) {
            if (id == SoldierComponent::IsDead && on && discRef) discRef->SetColor(fallen);
        });
    }
    return SoldierParts{SoldierComponent::Authoring{soldier, &body, &animator}, &collider};
}

// Where the centre of a soldier of `radius` may stand on `field`.
FieldRect RoomFor(const FieldRect& field, float radius) {
    return {field.min + engine::Vec2{radius, radius}, field.max - engine::Vec2{radius, radius}};
}

// Where a formation's root may walk so that every soldier at `offsets` stays in `room`; an axis the
// formation is too wide for is held at the room's middle.
FieldRect RootRoomFor(const FieldRect& room, const std::vector<engine::Vec2>& offsets) {
    // Needs at least one offset, which the template maker checks before calling.
    engine::Vec2 low = offsets.front();
    engine::Vec2 high = offsets.front();
    for (const engine::Vec2& offset : offsets) {
        low = {std::min(low.x, offset.x), std::min(low.y, offset.y)};
        high = {std::max(high.x, offset.x), std::max(high.y, offset.y)};
    }
    // The outermost soldiers set the limits. With a room of -2 to 2 in x and offsets from -1.2 to
    // 1.2, the root may walk from -0.8 to 0.8; at 0.8 the rightmost soldier stands exactly at 2.
    FieldRect root{room.min - low, room.max - high};
    // Centres the formation, not its root, so both ends overhang equally. With a room of -1 to 1
    // and offsets from 0 to 3, the limits cross at -1 and -2, and the root is held at -1.5.
    const engine::Vec2 middle = (room.min + room.max) * 0.5f - (low + high) * 0.5f;
    if (root.min.x > root.max.x) root.min.x = root.max.x = middle.x;
    if (root.min.y > root.max.y) root.min.y = root.max.y = middle.y;
    return root;
}

// A body flung on its death slides v / drag before it stops (Box2D's damping): shortened so that it
// stops inside `room`.
void StopFlungCorpseIn(SoldierComponent& soldier, engine::Rigidbody2D& body, const FieldRect& room) {
    // The velocity is read when the contact event fires, so the fling must already be in it by
    // then.
    soldier.EventOnContact().AddListener([bodyRef = engine::Ref<engine::Rigidbody2D>(body), room] {
        if (!bodyRef) return;
        const engine::Vec2 from = bodyRef->Owner().Position().XY();
        const engine::Vec2 slide = bodyRef->Velocity() / kSoldierDrag;
        // One factor scales both axes, so the corpse keeps its direction. At x = 2 with velocity 6
        // the slide is 6 / 3 = 2 units; if the room ends at 2.78, the share becomes 0.39 and the
        // velocity 2.34, for a slide of 0.78.
        float share = 1.0f;
        const auto limit = [&share](float at, float by, float low, float high) {
            // Testing with the current share means the second axis can only lower it further. A
            // body already past the edge and moving outwards gets 0 and stops; an axis without
            // movement matches neither test, so nothing is divided by zero.
            if (by > 0.0f && at + by * share > high) share = std::max(0.0f, (high - at) / by);
            if (by < 0.0f && at + by * share < low) share = std::max(0.0f, (low - at) / by);
        };
        limit(from.x, slide.x, room.min.x, room.max.x);
        limit(from.y, slide.y, room.min.y, room.max.y);
        bodyRef->SetVelocity(bodyRef->Velocity() * share);
    });
}

// A corpse touches nothing more.
void SwitchOffOnDeath(SoldierComponent& soldier, engine::CircleCollider2D& collider) {
    soldier.EventOnContact().AddListener([colliderRef = engine::Ref<engine::CircleCollider2D>(collider)] {
        if (colliderRef) colliderRef->SetEnabled(false);
    });
}

}  // namespace

engine::Template MakeTroopFormationTemplate(const TroopFormationTemplateSettings& settings) {
    if (settings.troop == nullptr) throw std::invalid_argument("MakeTroopFormationTemplate: no Troop asset");
    if (settings.soldier == nullptr)
        throw std::invalid_argument("MakeTroopFormationTemplate: no Soldier asset");
    if (settings.troop->TeamSide() != settings.soldier->TeamSide()) {
        throw std::invalid_argument(
            "MakeTroopFormationTemplate: the Troop and Soldier assets name different sides");
    }
    if (settings.offsets.empty())
        throw std::invalid_argument("MakeTroopFormationTemplate: no soldier offsets");
    ValidateLayer("MakeTroopFormationTemplate", settings.layerName, settings.soldier->TeamSide());

    // Two limits from one field: the first holds a single soldier's centre, for the corpses, the
    // second the root, for the walk. Without a field both stay unset.
    std::optional<FieldRect> room;
    std::optional<FieldRect> rootRoom;
    if (settings.field) {
        room = RoomFor(*settings.field, settings.look.radius);
        rootRoom = RootRoomFor(*room, settings.offsets);
    }
    return engine::Template(settings.name, [settings, room, rootRoom](engine::SceneObject& root) {
        root.SetLocalPosition(settings.localPosition);
        root.AddBehaviour<TroopComponent>(settings.troop, rootRoom);
        for (std::size_t i = 0; i < settings.offsets.size(); ++i) {
            auto& unit = root.CreateChild("Soldier" + std::to_string(i));
            unit.SetLocalPosition({settings.offsets[i].x, settings.offsets[i].y, 0.0f});
            SoldierParts parts = BuildSoldierBody(unit, settings.soldier, settings.layerName, settings.look);
            auto& soldier = unit.AddBehaviour<SoldierComponent>(parts.authoring);
            if (room) StopFlungCorpseIn(soldier, *parts.authoring.rigidbody, *room);
            SwitchOffOnDeath(soldier, *parts.collider);
            // The corpse stays where it fell while the formation walks on.
            soldier.EventOnContact().AddListener([unitRef = engine::Ref<engine::SceneObject>(unit)] {
                if (!unitRef || unitRef->Parent() == nullptr) return;
                // Moves the corpse up beside the formation root, which then no longer carries it
                // along.
                unitRef->SetParent(unitRef->Parent()->Parent(), true);
            });
        }
    });
}

// Here the unit is the template's root itself, with no walking parent, so its corpse needs no
// detaching.
engine::Template MakePetardManTemplate(const PetardManTemplateSettings& settings) {
    if (settings.soldier == nullptr) throw std::invalid_argument("MakePetardManTemplate: no Soldier asset");
    ValidateLayer("MakePetardManTemplate", settings.layerName, settings.soldier->TeamSide());

    return engine::Template(settings.name, [settings](engine::SceneObject& root) {
        root.SetLocalPosition(settings.localPosition);
        SoldierParts parts = BuildSoldierBody(root, settings.soldier, settings.layerName, settings.look);
        auto& petardMan = root.AddBehaviour<PetardMan>(parts.authoring, settings.soldier->TeamSide());
        if (settings.field)
            StopFlungCorpseIn(petardMan, *parts.authoring.rigidbody,
                              RoomFor(*settings.field, settings.look.radius));
        SwitchOffOnDeath(petardMan, *parts.collider);
        petardMan.EventOnContact().AddListener([&petardMan] { petardMan.StopRunning(); });
    });
}

namespace TroopFormationShapes {

namespace {

// `count` places `gap` apart along x, centred on 0, at height y.
void AddRow(std::vector<engine::Vec2>& offsets, int count, float gap, float y) {
    // Five places 0.6 apart give -1.2, -0.6, 0, 0.6 and 1.2; two give -0.3 and 0.3. The halving is
    // done in floats, as whole numbers would push even rows off centre. A count of zero adds
    // nothing.
    for (int i = 0; i < count; ++i)
        offsets.push_back({(static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * gap, y});
}

}  // namespace

std::vector<engine::Vec2> Line(int count, float gap) {
    std::vector<engine::Vec2> offsets;
    AddRow(offsets, count, gap, 0.0f);
    return offsets;
}

std::vector<engine::Vec2> Wedge(int count, float gap) {
    std::vector<engine::Vec2> offsets;
    for (int i = 0; i < count; ++i) {
        // Gives 0, 1, 1, 2, 2 and so on, the pair's distance from the point; odd indices go left.
        // With a gap of 0.6 the places are (0, 0.6), (-0.6, 0), (0.6, 0), (-1.2, -0.6), (1.2,
        // -0.6). An even count leaves the last soldier on the left without a partner.
        const int step = (i + 1) / 2;
        const float side = i % 2 == 1 ? -1.0f : 1.0f;
        offsets.push_back({side * static_cast<float>(step) * gap, gap - static_cast<float>(step) * gap});
    }
    return offsets;
}

std::vector<engine::Vec2> Block(int count, float gap) {
    std::vector<engine::Vec2> offsets;
    // The width grows until a square of it holds everyone: 3 up to nine soldiers, 4 for ten.
    int width = 3;
    while (width * width < count) ++width;
    // Rounds up, so a partly filled row counts. Five soldiers make two rows, three at y = 0.3 and
    // two at -0.3 with a gap of 0.6; ten make rows of 4, 4 and 2.
    const int rows = (count + width - 1) / width;
    for (int row = 0; row < rows; ++row) {
        const int inRow = row < rows - 1 ? width : count - width * (rows - 1);
        AddRow(offsets, inRow, gap, (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(row)) * gap);
    }
    return offsets;
}

// Names are matched exactly, capitals included. The empty list for an unknown name is refused by
// MakeTroopFormationTemplate if passed on to it.
std::vector<engine::Vec2> Named(std::string_view name, int count, float gap) {
    if (name == "Line") return Line(count, gap);
    if (name == "Wedge") return Wedge(count, gap);
    if (name == "Block") return Block(count, gap);
    return {};
}

// Only y changes sign, so left and right stay as they were: a wedge's point moves from y = 0.6 to
// -0.6. The list is taken by value, leaving a caller's named list unchanged.
std::vector<engine::Vec2> Mirrored(std::vector<engine::Vec2> offsets) {
    for (auto& offset : offsets) offset.y = -offset.y;
    return offsets;
}

}  // namespace TroopFormationShapes

}  // namespace game
