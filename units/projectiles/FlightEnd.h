#pragma once
// What the end of a flight does to the projectile itself. A hit on the way sends the landing burst
// and the hit sound, and the projectile goes at once. A landing first rests the projectile on its
// landing point (the frame that saw it land may have carried it a little past, and flying on it
// would hit beyond the marker that showed the player where it comes down) and switches on its
// touchdown collider; the projectile lingers there, so that an armed stone touches what lies
// under it, until the linger is over and a physics step has passed. Water met by then makes a
// splash instead of the landing's dust; otherwise the landing burst and the hit sound come then.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class ProjectileComponent;

class FlightEnd final : public engine::Behaviour {
public:
    struct Settings {
        std::optional<engine::ParticleBurst> landingBurst;
        std::vector<engine::ParticleBurst> splashBursts;
        float lingerSeconds = 0.06f;
        // False keeps the projectile after its end (its removal is someone else's).
        bool removes = true;
    };

    // The projectile and its body are required (std::invalid_argument); the touchdown object, a
    // child carrying a small collider that meets water and is off until the landing, may be null.
    FlightEnd(ProjectileComponent* projectile, engine::Rigidbody2D* body, engine::SceneObject* touchdown,
              Settings settings);

    bool HasLanded() const { return m_landedAt.has_value(); }
    bool HasSplashed() const { return m_splashed; }

    void FixedUpdate() override;
    void Update() override;

private:
    void OnEnd();
    void OnWater();
    void Land();
    // Sends the bursts and the sound, and removes the projectile when it is to.
    void Finish(const std::vector<engine::ParticleBurst>& bursts, bool splash);

    // On the same object: they go together.
    ProjectileComponent* m_projectile;
    engine::Rigidbody2D* m_body;
    engine::Ref<engine::SceneObject> m_touchdown;
    Settings m_settings;
    std::vector<engine::ParticleBurst> m_landingBursts;
    std::optional<double> m_landedAt;
    bool m_stepSinceLanding = false;
    bool m_lingerOver = false;
    bool m_splashed = false;
};

}  // namespace game
