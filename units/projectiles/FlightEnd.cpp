/*
 * Carries a projectile from the end of its flight to its effects and removal. OnEnd lands a
 * projectile that reports itself destroyed, after which Update waits out the linger; otherwise it
 * finishes at once. OnWater finishes with a splash from either state, and m_splashed then silences
 * the other paths. Finish is the shared last step.
 */
#include "units/projectiles/FlightEnd.h"

#include <stdexcept>

#include "engine/audio/Sound.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "units/projectiles/ProjectileComponent.h"
#include "vocabulary/SoundCues.h"

namespace game {

namespace {

constexpr const char* kEffects = "Effects";

}  // namespace

FlightEnd::FlightEnd(ProjectileComponent* projectile, engine::Rigidbody2D* body,
                     engine::SceneObject* touchdown, Settings settings)
    : m_projectile(projectile), m_body(body), m_touchdown(touchdown), m_settings(std::move(settings)) {
    if (projectile == nullptr || body == nullptr)
        throw std::invalid_argument("FlightEnd needs its projectile and its body");
    if (m_settings.landingBurst) m_landingBursts.push_back(*m_settings.landingBurst);
    projectile->EventOnDestroy().AddListener(this, &FlightEnd::OnEnd);
    projectile->EventOnWater().AddListener(this, &FlightEnd::OnWater);
}

void FlightEnd::OnEnd() {
    if (m_splashed) return;
    if (m_projectile->WasDestroyed()) {
        if (!HasLanded()) Land();
        // A hit while it lingers on its landing point: the linger goes on, for what else lies there.
        return;
    }
    Finish(m_landingBursts, false);
}

void FlightEnd::OnWater() {
    if (m_splashed) return;
    // Set before Finish, so an end event raised later adds no hit effects to the splash.
    m_splashed = true;
    Finish(m_settings.splashBursts, true);
}

// Stops the body so that it stays put while it lingers, and switches the touchdown on last, once
// the projectile stands on its landing point.
void FlightEnd::Land() {
    m_landedAt = engine::Time::Current().GameTime();
    m_body->SetVelocity({0.0f, 0.0f});
    const engine::Vec2 landing = m_projectile->LandingPoint();
    Owner().SetPosition({landing.x, landing.y, Owner().Position().z});
    if (m_touchdown) m_touchdown->SetActive(true);
}

void FlightEnd::FixedUpdate() {
    // The physics step after this one delivers what the touchdown met before the next Update.
    if (HasLanded()) m_stepSinceLanding = true;
}

void FlightEnd::Update() {
    // Even a linger of 0 seconds waits for a fixed step after the landing; otherwise the
    // projectile could go before the touchdown met anything.
    if (!HasLanded() || m_lingerOver || m_splashed || !m_stepSinceLanding) return;
    if (engine::Time::Current().GameTime() - *m_landedAt < m_settings.lingerSeconds) return;
    // When the settings keep the object, Update goes on running, and this flag stops the effects
    // from repeating each frame.
    m_lingerOver = true;
    Finish(m_landingBursts, false);
}

void FlightEnd::Finish(const std::vector<engine::ParticleBurst>& bursts, bool splash) {
    // Without the particle system the sound and the removal still follow.
    if (auto* effects = engine::ParticleSystem::Named(kEffects)) {
        for (const auto& burst : bursts) effects->Emit(burst, Owner().Position());
    }
    engine::Sound::Play(splash ? SoundCues::Splash : SoundCues::Hit);
    if (m_settings.removes && !Owner().IsDestroyPending()) GetScene().Destroy(Owner());
}

}  // namespace game
