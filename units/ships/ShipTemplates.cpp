/*
 * Assembles a ship from validated settings, choosing a drawing or a plain shape for the hull and
 * for the blast area. The follower, body and child objects are created first, since the ship
 * behaviour receives pointers to them through its authoring struct. The last step wires the
 * explosion event to recolour the hull and the disc. Sailing speed and blast radius hold unit
 * values here until the ship's injection replaces them.
 */
#include "units/ships/ShipTemplates.h"

#include <stdexcept>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

// Unit radius: the settings' blast radius becomes the collider object's scale, so the scale is the
// radius in world units. The visual is a disc of the same unit radius.
constexpr float kUnitRadius = 1.0f;

// Both disc colours belong to the plain shape: the explosion raises its opacity from 0.15 to 0.55.
const engine::Color kBlastAreaIdle{1.0f, 0.55f, 0.1f, 0.15f};
const engine::Color kBlastAreaExploded{1.0f, 0.45f, 0.05f, 0.55f};
const engine::Color kWreckColour{0.2f, 0.18f, 0.16f, 1.0f};

// Runs before the template exists, so bad settings fail at once and the recipe can rely on a
// non-empty route. The side check is a case-sensitive substring search: "RedShips" is refused, an
// empty name passes.
void Validate(const ShipTemplateSettings& settings) {
    if (settings.ship == nullptr) throw std::invalid_argument("MakeShipTemplate: no Ship asset");
    if (settings.route.empty()) throw std::invalid_argument("MakeShipTemplate: no route waypoints");
    const std::string& layer = settings.layerName;
    if (layer.find("Red") != std::string::npos || layer.find("Blue") != std::string::npos) {
        throw std::invalid_argument("MakeShipTemplate: the ship layer '" + layer + "' names a side");
    }
}

}  // namespace

engine::Template MakeShipTemplate(const ShipTemplateSettings& settings) {
    Validate(settings);

    return engine::Template(settings.name, [settings](engine::SceneObject& root) {
        root.SetLocalPosition(settings.route.front());
        if (!settings.layerName.empty()) root.SetLayer(settings.layerName);

        engine::Renderer2D* hull = nullptr;
        if (settings.hullArt.empty()) {
            hull = &root.AddBehaviour<engine::ShapeRenderer>(engine::Shape::RoundedRectangle,
                                                             settings.hullSize, settings.hullColour);
        } else {
            auto& sprite = root.AddBehaviour<engine::SpriteRenderer>(settings.hullArt, settings.hullArtSize);
            // Compares x on the first leg only: a route from x = 4 to x = 1 turns the drawing
            // round, while a vertical first leg or a single waypoint leaves it facing +x.
            if (settings.route.size() > 1 && settings.route[1].x < settings.route[0].x)
                sprite.SetAngleOffset(180.0f);
            hull = &sprite;
        }
        hull->SetOrderInLayer(5);

        auto& damageArea = root.CreateChild("DamageArea");
        // The size is a full width, so a unit radius needs 2 by 2; scaled by a blast radius of 3,
        // the disc spans 6 and matches the collider's reach.
        const engine::Vec2 disc{2.0f * kUnitRadius, 2.0f * kUnitRadius};
        engine::Renderer2D* blastDisc = nullptr;
        if (settings.blastArt.empty()) {
            blastDisc =
                &damageArea.AddBehaviour<engine::ShapeRenderer>(engine::Shape::Circle, disc, kBlastAreaIdle);
        } else {
            blastDisc = &damageArea.AddBehaviour<engine::SpriteRenderer>(settings.blastArt, disc);
        }
        blastDisc->SetOrderInLayer(4);

        // The collider sits on its own object so that the layer matrix sees the ship's layer.
        auto& collider = root.CreateChild("Collider");
        // Reads the root's layer, so it has to come after the root's own layer is set.
        collider.SetLayer(root.Layer());
        collider.AddBehaviour<engine::CircleCollider2D>(kUnitRadius);

        // The speed of 1 lasts until ShipComponent::Construct sets the configured one.
        auto& follower = root.AddBehaviour<engine::PathFollower>(settings.route, 1.0f, settings.routeEnd);
        auto& body = root.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);

        ShipComponent::Authoring authoring;
        authoring.ship = settings.ship;
        authoring.deltaDistance = settings.tapRadius;
        authoring.pathFollower = &follower;
        authoring.collider = &collider;
        authoring.damageArea = &damageArea;
        authoring.rigidbody = &body;
        auto& ship = root.AddBehaviour<ShipComponent>(authoring);

        // The explosion's look: the wreck darkens and the blast disc flares up.
        const bool drawn = !settings.blastArt.empty();
        // Refs let the listener skip a renderer that has been removed by the time the ship
        // explodes.
        ship.EventOnClick().AddListener([hullRef = engine::Ref<engine::Renderer2D>(hull),
                                         discRef = engine::Ref<engine::Renderer2D>(blastDisc), drawn] {
            if (hullRef) hullRef->SetColor(kWreckColour);
            if (discRef)
                discRef->SetColor(drawn ? engine::Color{1.0f, 0.6f, 0.3f, 1.0f} : kBlastAreaExploded);
        });
    });
}

}  // namespace game
