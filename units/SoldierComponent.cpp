#include "units/SoldierComponent.h"

#include "battle/GameWorld.h"
#include "battle/Signals.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/Contact2D.h"

namespace game {

void SoldierComponent::Inject(engine::di::Container& container) {
    Construct(container.Resolve<engine::di::SignalBus>(), container.Resolve<GameWorld>());
}

void SoldierComponent::Construct(engine::di::SignalBus& signalBus, GameWorld& gameWorld) {
    m_signalBus = &signalBus;
    m_gameWorld = &gameWorld;
    m_wasDied = false;
}

bool SoldierComponent::IsDeadly(const engine::Contact2D& contact) const {
    if (m_soldier == nullptr) return false;
    const std::string& layer = contact.otherLayerName;
    if (m_soldier->TeamSide() == ETeamSide::Down && layer.find("Red") != std::string::npos) return true;
    if (m_soldier->TeamSide() == ETeamSide::Up && layer.find("Blue") != std::string::npos) return true;
    return false;
}

void SoldierComponent::OnContactBegin2D(const engine::Contact2D& contact) {
    if (contact.isTrigger) return;
    if (m_gameWorld->LevelStatus() != GameWorld::ELevelStatus::LevelStarted) return;
    if (!IsDeadly(contact) || m_wasDied) return;

    m_wasDied = true;
    SoldierDeathSignal death;
    death.Soldier = m_soldier;
    m_signalBus->Fire(death);
    m_eventOnContact.Invoke();
}

}  // namespace game
