#include "units/weapons/WeaponComponent.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/async/Awaitables.h"
#include "engine/audio/Sound.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/input/InputState.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/TextForm.h"
#include "engine/render/Camera.h"
#include "modules/analytics/framework/LogChannels.h"
#include "units/projectiles/ProjectileComponent.h"
#include "units/troops/TroopComponent.h"
#include "units/weapons/WeaponAim.h"
#include "units/weapons/WeaponAnimator.h"
#include "vocabulary/ILevel.h"
#include "vocabulary/SoundCues.h"

namespace game {

using MirelModules::Analytics::MirelDebug;
using MirelModules::GameConfiguration::Config;

// These can be computed during static initialisation because StringToHash reads no other static
// object.
const std::int32_t WeaponComponent::OnClickTriggerId = WeaponAnimator::StringToHash("OnClick");
const std::int32_t WeaponComponent::OnReleaseTriggerId = WeaponAnimator::StringToHash("OnRelease");

WeaponComponent::WeaponComponent(Authoring authoring)
    : m_teamSide(authoring.teamSide),
      m_weapon(authoring.weapon),
      m_arrow(authoring.arrow),
      m_deltaDistance(authoring.deltaDistance),
      m_projectileTemplate(std::move(authoring.projectileTemplate)),
      m_animator(authoring.animator),
      m_damageArea(authoring.damageArea),
      m_inScene(authoring.inScene) {}

void WeaponComponent::Inject(engine::di::Container& container) {
    Construct(container.Resolve<engine::di::SignalBus>(), container.Resolve<Config>(),
              container.Resolve<ILevel>());
}

void WeaponComponent::Construct(engine::di::SignalBus& signalBus, Config& config, ILevel& gameWorld) {
    m_signalBus = &signalBus;
    m_config = &config;
    m_gameWorld = &gameWorld;
    if (m_weapon == nullptr) throw std::invalid_argument("WeaponComponent needs its Weapon asset");

    // Cleared first, so that a failed lookup cannot leave an earlier record in place. The first
    // record with the weapon's id wins, and it is copied: later changes to the configuration do
    // not reach this weapon.
    m_weaponConfig.reset();
    for (auto& record : config.Weapons()) {
        if (record.id == m_weapon->WeaponId()) {
            m_weaponConfig = record;
            break;
        }
    }
    // Every weapon is expected to have its record; without one there is no range, force or reload.
    if (!m_weaponConfig) {
        throw std::runtime_error("WeaponComponent: the configuration has no weapons record with id '" +
                                 m_weapon->WeaponId() + "'");
    }
    if (!m_projectileTemplate) throw std::invalid_argument("WeaponComponent needs a projectile template");
    m_projectile = m_projectileTemplate.projectile;

    // Such a weapon is placed by dragging a copy from the interface instead.
    if (m_inScene && m_weaponConfig->dragAndDrop && m_teamSide == ETeamSide::Down) Owner().SetActive(false);
}

void WeaponComponent::Start() {
    m_signalBus->Subscribe(this, &WeaponComponent::OnLevelStartedSignal);
    m_signalBus->Subscribe(this, &WeaponComponent::OnWeaponShootSignal);
    m_subscribed = true;
    SetActiveVisualDamage(false);
    m_wasTouched = false;
}

void WeaponComponent::OnDestroy() {
    if (m_subscribed) {
        m_signalBus->Unsubscribe(this, &WeaponComponent::OnLevelStartedSignal);
        m_signalBus->Unsubscribe(this, &WeaponComponent::OnWeaponShootSignal);
    }
    m_subscribed = false;
}

void WeaponComponent::Update() {
    // Under a menu the battle is paused: a pull neither starts nor fires.
    if (LevelStarted() && !engine::Time::IsCurrentPaused()) UpdateShoot();
}

bool WeaponComponent::LevelStarted() const {
    return m_gameWorld->LevelStatus() == ILevel::ELevelStatus::LevelStarted;
}

bool WeaponComponent::CanControlRedWeapons() const { return m_config->Settings().canControlRedWeapons; }

void WeaponComponent::FireTrigger(std::int32_t id) {
    if (m_animator) m_animator->SetTrigger(id);
    // The sound plays even without an animator. Any identifier other than the release one gets the
    // pull sound, which includes the click that precedes an automatic repetition.
    engine::Sound::Play(id == OnReleaseTriggerId ? SoundCues::Release(m_weapon->WeaponType())
                                                 : SoundCues::WeaponPull);
}

void WeaponComponent::SetActiveVisualDamage(bool flag) {
    if (m_arrow) m_arrow->SetActive(flag);
    if (m_damageArea) m_damageArea->SetActive(flag && m_weapon->WeaponType() == EWeaponType::Catapult);
}

void WeaponComponent::UpdateShoot() {
    const bool red = m_teamSide == ETeamSide::Up;
    if (red && !CanControlRedWeapons()) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return;

    const engine::Vec3 weaponPosition = Owner().Position();
    m_pos = camera->ScreenToWorld(engine::Input::PointerPosition()).XY();
    m_distance = engine::Vec2::Distance(m_pos, weaponPosition.XY());

    if (engine::Input::PrimaryPressedThisFrame()) {
        if (m_distance <= m_deltaDistance) {
            m_wasTouched = true;
            SetActiveVisualDamage(true);
            FireTrigger(OnClickTriggerId);
        } else if (m_wasTouched) {
            // The last pull's release went by unseen (under a menu): a press elsewhere ends it.
            m_wasTouched = false;
            SetActiveVisualDamage(false);
        }
    } else if (engine::Input::PrimaryReleasedThisFrame()) {
        if (m_wasTouched) CallShootRoutine(m_offset);
        SetActiveVisualDamage(false);
        m_wasTouched = false;
    }

    // The press frame counts as held, so aiming starts at once.
    if (!m_wasTouched || !engine::Input::PrimaryHeld()) return;

    const auto& record = *m_weaponConfig;
    const auto aim = ComputeWeaponAim(m_teamSide, weaponPosition, m_pos, record.radiusMin, record.radiusMax);
    if (!aim) return;  // pulled to the wrong side: the previous aim stays

    m_angle = aim->angle;
    m_size = aim->size;
    m_offset = aim->offset;
    if (m_arrow) {
        m_arrow->SetLocalRotation(m_angle);
        m_arrow->SetLocalScale({m_size, 0.5f, 1.0f});
        m_arrow->SetLocalPosition({m_offset.x, m_offset.y, 0.0f});
    }
    if (m_damageArea) {
        if (record.damageRadius > 0.0f) {
            m_damageArea->SetLocalScale({record.damageRadius, record.damageRadius, 1.0f});
        }
        // The flight distance uses the same factor, so the marker sits where the projectile lands.
        const engine::Vec2 landing = m_offset * m_projectile->worldDistanceCoefficient;
        m_damageArea->SetLocalPosition({landing.x, landing.y, 0.0f});
    }
}

void WeaponComponent::CallShootRoutine(engine::Vec2 direction) {
    if (m_shootRoutine.IsValid()) StopRoutine(m_shootRoutine);
    // Emptied before the early return, so that a weapon that is not active keeps no handle to a
    // stopped routine.
    m_shootRoutine = {};
    // A hidden weapon takes no part in the battle.
    if (!IsActiveAndEnabled()) return;
    m_shootRoutine = StartRoutine(ShootProjectile(direction));
}

engine::Routine WeaponComponent::ShootProjectile(engine::Vec2 direction) {
    // Checked again on every repetition, so automatic fire ends with the battle. Red weapons never
    // repeat here, because the bot loop times their shots.
    if (!LevelStarted()) co_return;
    Shoot(direction);
    if (m_teamSide != ETeamSide::Up && m_weaponConfig->autoShoot) {
        co_await engine::WaitSeconds(m_weaponConfig->reloadTime);
        FireTrigger(OnClickTriggerId);
        CallShootRoutine(direction);
    }
}

// The direction gives only the heading, as it is normalised before the force is applied. How far
// the shot flies comes from m_size, which must be set before the call.
void WeaponComponent::Shoot(engine::Vec2 direction) {
    const bool red = m_teamSide == ETeamSide::Up;
    engine::Vec2 d = direction;
    // A red weapon's offset points towards the pointer: with the pointer 2 above, (0, 2) becomes
    // (0, -2) and the shot leaves the opposite way.
    if (red && CanControlRedWeapons()) d = -d;

    // Projectile artwork points along +y; this turns it to face along the aim.
    const float rotation = red ? m_angle + 90.0f : m_angle - 90.0f;
    engine::SceneObject& object =
        GetScene().Instantiate(m_projectileTemplate.recipe, Owner().Position(), rotation, Owner().Parent());

    const auto& record = *m_weaponConfig;
    if (auto* projectile = object.GetBehaviourInChildren<ProjectileComponent>(true)) {
        // A radius of zero leaves the collider as the projectile template made it.
        if (record.damageRadius > 0.0f) projectile->SetColliderRadiusDamage(record.damageRadius);
        projectile->SetDistance(m_size * m_projectile->worldDistanceCoefficient);
    }
    if (auto* body = object.GetBehaviourInChildren<engine::Rigidbody2D>(true)) {
        body->AddForce(d.Normalized() * record.force);
    }
    FireTrigger(OnReleaseTriggerId);

    WeaponShootSignal shot;
    shot.Weapon = m_weapon;
    shot.TeamSide = m_teamSide;
    m_signalBus->Fire(shot);
    MirelDebug::Log("ShootProjectile Distance = " + engine::TextForm::Of(m_size));
}

void WeaponComponent::OnLevelStartedSignal(const LevelStartedSignal&) {
    // Activity is tested once, at the level start: a red weapon that is inactive then gets no bot
    // from this signal.
    if (m_teamSide == ETeamSide::Up && IsActiveAndEnabled()) StartRoutine(StartWorkingAI());
}

void WeaponComponent::OnWeaponShootSignal(const WeaponShootSignal& signal) {
    if (signal.TeamSide == ETeamSide::Down) m_playerHasShot = true;
}

engine::SceneObject* WeaponComponent::FindBotTarget() const {
    // The first troop on an active object whose name holds the blue side's colour.
    for (TroopComponent* troop : GetScene().FindAll<TroopComponent>()) {
        engine::SceneObject& object = troop->Owner();
        if (object.ActiveInHierarchy() && object.Name().find(BotTargetNameFragment) != std::string::npos)
            return &object;
    }
    return nullptr;
}

engine::Vec2 WeaponComponent::DirectionToBotTarget() const {
    return (m_troopTransform->Position() - Owner().Position()).Normalized().XY();
}

engine::Routine WeaponComponent::StartWorkingAI() {
    m_troopTransform = FindBotTarget();
    // A newcomer first finds out what the weapons do before any shot comes back at them.
    const double holdUntil = engine::Time::Current().GameTime() + BotHoldFireSeconds;
    co_await engine::WaitUntil(
        [this, holdUntil] { return m_playerHasShot || engine::Time::Current().GameTime() >= holdUntil; });
    const auto& record = *m_weaponConfig;
    m_size = engine::Random::Range(record.radiusMin, std::max(record.radiusMin, 0.75f * record.radiusMax));
    // The first shot goes at the target like every later one (straight along +y it flew away from
    // the blue side and was lost); only a bot with nothing to aim at fires it straight ahead.
    engine::Vec2 direction = m_troopTransform ? DirectionToBotTarget() : engine::Vec2{0.0f, 1.0f};
    for (;;) {
        co_await engine::WaitSeconds(BotFirstShotDelaySeconds);
        if (!LevelStarted()) co_return;
        // Shoot turns red shots round when the player may aim red weapons (the player pulls away from
        // the target); the bot aims straight at it, so it hands over the reverse.
        CallShootRoutine(CanControlRedWeapons() ? -direction : direction);
        co_await engine::WaitSeconds(record.reloadTime);
        m_size = engine::Random::Range(record.radiusMin, record.radiusMax);
        if (!m_troopTransform) co_return;
        direction = DirectionToBotTarget();
    }
}

}  // namespace game
