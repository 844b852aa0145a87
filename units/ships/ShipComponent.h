#pragma once
// A ship of neither side. It sails its authored route from the moment its object is active; during
// the battle the player blows it up by pressing on it and releasing anywhere. The explosion turns the
// kinematic body dynamic (so its contacts with soldiers are reported) and switches on the damage
// collider, which kills every soldier it touches, blue or red.
//
// sailing (harmless) -> grabbed (press within the tap radius) -> exploded (release: damage collider
// on). A grab ends with its release: a press and release in one frame explode at once, and a grab
// whose release the ship did not see (it was put away, the battle was not running) is dropped. A further tap
// on an exploded ship explodes it again: the effects run once more.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WiredEvent.h"
#include "vocabulary/UnitAssets.h"

namespace engine {
class PathFollower;
class Rigidbody2D;
}  // namespace engine

namespace MirelModules::GameConfiguration {
class Config;
}

namespace game {

class ILevel;

class ShipComponent final : public engine::Behaviour {
public:
    static constexpr float DefaultDeltaDistance = 2.5f;

    // What the scene or template sets on the ship.
    struct Authoring {
        const game::Ship* ship = nullptr;
        // Tap radius in world units around the ship's position.
        float deltaDistance = DefaultDeltaDistance;
        // Required: moves the ship along its route.
        engine::PathFollower* pathFollower = nullptr;
        // Required: the child that carries the damage collider, scaled to the blast radius.
        engine::SceneObject* collider = nullptr;
        // The child that shows the blast radius; optional.
        engine::SceneObject* damageArea = nullptr;
        // Required: the ship's body, kinematic until the explosion.
        engine::Rigidbody2D* rigidbody = nullptr;
    };

    // Throws std::invalid_argument without a path follower, collider object or body.
    explicit ShipComponent(Authoring authoring);

    void Inject(engine::di::Container& container) override;
    // Sets the sailing speed and the blast radius from the settings; the damage collider goes off.
    void Construct(MirelModules::GameConfiguration::Config& config, ILevel& gameWorld);

    const game::Ship* Ship() const { return m_ship; }
    float DeltaDistance() const { return m_deltaDistance; }
    void SetDeltaDistance(float distance) { m_deltaDistance = distance; }
    // The scene's explosion effects.
    engine::WiredEvent<>& EventOnClick() { return m_eventOnClick; }
    // The current press began within the tap radius.
    bool WasTouched() const { return m_wasTouched; }

    void OnDisable() override;
    void Update() override;

private:
    void Explode();

    const game::Ship* m_ship;
    float m_deltaDistance;
    engine::WiredEvent<> m_eventOnClick;
    // Refs: scene content may remove a part (say, the visual after the blast) while the ship lives on.
    engine::Ref<engine::PathFollower> m_pathFollower;
    engine::Ref<engine::SceneObject> m_collider;
    engine::Ref<engine::SceneObject> m_damageArea;
    engine::Ref<engine::Rigidbody2D> m_rigidbody;
    bool m_wasTouched = false;
    engine::Vec2 m_pos;
    float m_distance = 0.0f;
    ILevel* m_gameWorld = nullptr;
};

}  // namespace game
