#include "units/ships/ShipComponent.h"

#include <stdexcept>

#include "engine/audio/Sound.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/input/InputState.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/PathFollower.h"
#include "modules/game_configuration/Config.h"
#include "vocabulary/ILevel.h"
#include "vocabulary/SoundCues.h"

namespace game {

using MirelModules::GameConfiguration::Config;

ShipComponent::ShipComponent(Authoring authoring)
    : m_ship(authoring.ship),
      m_deltaDistance(authoring.deltaDistance),
      m_pathFollower(authoring.pathFollower),
      m_collider(authoring.collider),
      m_damageArea(authoring.damageArea),
      m_rigidbody(authoring.rigidbody) {
    if (authoring.pathFollower == nullptr) throw std::invalid_argument("ShipComponent needs a path follower");
    if (authoring.collider == nullptr)
        throw std::invalid_argument("ShipComponent needs a damage collider object");
    if (authoring.rigidbody == nullptr) throw std::invalid_argument("ShipComponent needs a body");
}

void ShipComponent::Inject(engine::di::Container& container) {
    Construct(container.Resolve<Config>(), container.Resolve<ILevel>());
}

void ShipComponent::Construct(Config& config, ILevel& gameWorld) {
    m_gameWorld = &gameWorld;
    const auto& settings = config.Settings();
    if (m_pathFollower) m_pathFollower->SetSpeed(settings.shipSpeed);
    // Without the collider object there is no scale for the visual to copy, so both are skipped.
    if (!m_collider) return;
    m_collider->SetActive(false);
    const float radius = settings.shipDamageRadius;
    m_collider->SetLocalScale({radius, radius, 1.0f});
    // The visual takes the collider's scale, so it shows exactly the area that kills.
    if (m_damageArea) m_damageArea->SetLocalScale(m_collider->LocalScale());
}

void ShipComponent::OnDisable() { m_wasTouched = false; }

void ShipComponent::Update() {
    if (m_gameWorld->LevelStatus() != ILevel::ELevelStatus::LevelStarted) {
        m_wasTouched = false;
        return;
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr || engine::Time::IsCurrentPaused()) return;

    m_pos = camera->ScreenToWorld(engine::Input::PointerPosition()).XY();
    m_distance = engine::Vec2::Distance(m_pos, Owner().Position().XY());

    // A quick tap may press and release within one frame: both edges are read in the same frame.
    if (engine::Input::PrimaryPressedThisFrame()) m_wasTouched = m_distance <= m_deltaDistance;
    if (!m_wasTouched) return;
    if (engine::Input::PrimaryReleasedThisFrame()) {
        // The release may land anywhere: grabbing the ship is what counts.
        m_wasTouched = false;
        Explode();
    } else if (!engine::Input::PrimaryHeld()) {
        // The release went by unseen (input was reset): the grab is over, no later release may count.
        m_wasTouched = false;
    }
}

void ShipComponent::Explode() {
    // A kinematic body gets no contacts with the soldiers' bodies; a dynamic one does.
    if (m_rigidbody) {
        m_rigidbody->SetBodyType(engine::RigidbodyType2D::Dynamic);
        // A dynamic body responds to gravity, which would pull the ship off its place.
        m_rigidbody->SetGravityScale(0.0f);
    }
    if (m_collider) m_collider->SetActive(true);
    engine::Sound::Play(SoundCues::ShipBlast);
    // Invoked last, so listeners find the collider already on. On a repeated explosion the body
    // and collider settings stay as they are, while the sound and the listeners run again.
    m_eventOnClick.Invoke();
}

}  // namespace game
