/*
 * Turns contacts into at most one death. OnContactBegin2D filters the contact, IsDeadly judges it
 * and Die does the reporting; DieAtEnemyCastle goes straight to Die, reached through the method
 * name registered in the constructor. OnEnable and LeaveLiveCount share m_inLiveCount, which pairs
 * each addition to the level's count with one removal. Construct has to come before OnEnable, or
 * the soldier is not counted.
 */
#include "units/SoldierComponent.h"

#include <string>

#include "engine/audio/Sound.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "units/CastleComponent.h"
#include "units/projectiles/ProjectileComponent.h"
#include "units/ships/ShipComponent.h"
#include "units/troops/SoldierAnimator.h"
#include "units/weapons/WeaponAnimator.h"
#include "vocabulary/ILevel.h"
#include "vocabulary/Signals.h"
#include "vocabulary/SoundCues.h"

namespace game {

const std::int32_t SoldierComponent::IsDead = WeaponAnimator::StringToHash("IsDead");

namespace {

template <typename T>
T* BehaviourOn(engine::SceneObject* object) {
    return object == nullptr ? nullptr : object->GetBehaviour<T>();
}

bool Contains(const std::string& text, const char* fragment) {
    return text.find(fragment) != std::string::npos;
}

}  // namespace

SoldierComponent::SoldierComponent(Authoring authoring)
    : m_rigidbody(authoring.rigidbody), m_soldier(authoring.soldier), m_animator(authoring.animator) {
    RegisterMethod(DieAtEnemyCastleMethod, [this] { DieAtEnemyCastle(); });
}

void SoldierComponent::Inject(engine::di::Container& container) {
    Construct(container.Resolve<engine::di::SignalBus>(), container.Resolve<ILevel>());
}

void SoldierComponent::Construct(engine::di::SignalBus& signalBus, ILevel& gameWorld) {
    // Must run before m_gameWorld is replaced, since the removal has to reach the level that
    // counted the soldier. Clearing m_wasDied below revives the soldier, but it is counted again
    // only at the next OnEnable.
    LeaveLiveCount();
    m_signalBus = &signalBus;
    m_gameWorld = &gameWorld;
    m_wasDied = false;
}

void SoldierComponent::OnEnable() {
    // A soldier already counted is not added twice, and a dead one that is enabled again stays out
    // of the count.
    if (m_inLiveCount || m_wasDied || m_gameWorld == nullptr || m_soldier == nullptr) return;
    m_countedSide = m_soldier->TeamSide();
    m_gameWorld->AddLiveSoldier(m_countedSide);
    m_inLiveCount = true;
}

void SoldierComponent::OnDisable() { LeaveLiveCount(); }

void SoldierComponent::LeaveLiveCount() {
    if (!m_inLiveCount) return;
    // Cleared before the call, so that a disable or death set off by the removal cannot take the
    // soldier out twice.
    m_inLiveCount = false;
    m_gameWorld->RemoveLiveSoldier(m_countedSide);
}

bool SoldierComponent::IsDeadly(const engine::Contact2D& contact) const {
    // Asked before the side is looked at, so a ship kills whatever layer it is on, and also a
    // soldier without an asset.
    if (BehaviourOn<ShipComponent>(contact.other) != nullptr) return true;
    if (m_soldier == nullptr) return false;
    const std::string& layer = contact.otherLayerName;
    switch (m_soldier->TeamSide()) {
        case ETeamSide::Down:
            return Contains(layer, "Red");
        case ETeamSide::Up:
            return Contains(layer, "Blue");
    }
    return false;
}

void SoldierComponent::OnContactBegin2D(const engine::Contact2D& contact) {
    if (contact.isTrigger) return;
    if (m_gameWorld == nullptr || m_gameWorld->LevelStatus() != ILevel::ELevelStatus::LevelStarted) return;
    if (BehaviourOn<CastleComponent>(contact.other) != nullptr) return;
    const auto* projectile = BehaviourOn<ProjectileComponent>(contact.other);
    // The order matters: Die has side effects and may run only once the contact is known to be
    // deadly. Its false for a soldier already dead also stops a second fling and a second event.
    if (!IsDeadly(contact) || !Die(projectile != nullptr ? projectile->Projectile() : nullptr)) return;
    FlingByBallista(contact);
    m_eventOnContact.Invoke();
}

void SoldierComponent::DieAtEnemyCastle() {
    if (Die()) m_eventOnContact.Invoke();
}

bool SoldierComponent::Die(const IProjectile* shot) {
    if (m_wasDied) return false;
    // Set before anything is reported, so a call that comes back here from the signal finds the
    // soldier dead and returns false.
    m_wasDied = true;
    // Out of the count before the death is reported: the level may be decided by it.
    LeaveLiveCount();
    if (m_animator) m_animator->SetBool(IsDead, true);
    engine::Sound::Play(SoundCues::Death);
    SoldierDeathSignal death;
    death.Soldier = m_soldier;
    death.Projectile = shot;
    // GameWorld may decide the level inside this call.
    if (m_signalBus != nullptr) m_signalBus->Fire(death);
    return true;
}

void SoldierComponent::FlingByBallista(const engine::Contact2D& contact) {
    const auto* projectile = BehaviourOn<ProjectileComponent>(contact.other);
    if (projectile == nullptr || projectile->Projectile() == nullptr) return;
    if (projectile->GetProjectileType() != EWeaponType::Ballista || !m_rigidbody) return;
    // Replaces the body's velocity instead of adding to it, so the soldier's own motion is lost.
    m_rigidbody->SetVelocity(contact.relativeVelocity);
}

}  // namespace game
