#pragma once
// A soldier of a troop formation (or a petard man). It dies on its first deadly contact during the
// battle, reports the death on the signal bus and stays dead; GameWorld counts the living ones.
#include "battle/UnitAssets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/WiredEvent.h"

namespace engine::di {
class SignalBus;
}

namespace game {

class GameWorld;

class SoldierComponent : public engine::Behaviour {
public:
    explicit SoldierComponent(const game::Soldier* soldier) : m_soldier(soldier) {}

    void Inject(engine::di::Container& container) override;
    void Construct(engine::di::SignalBus& signalBus, GameWorld& gameWorld);

    bool WasDied() const { return m_wasDied; }
    const game::Soldier* Soldier() const { return m_soldier; }

    // The scene's death effects.
    engine::WiredEvent<>& EventOnContact() { return m_eventOnContact; }

    void OnContactBegin2D(const engine::Contact2D& contact) override;

protected:
    GameWorld* World() const { return m_gameWorld; }

private:
    bool IsDeadly(const engine::Contact2D& contact) const;

    bool m_wasDied = false;
    const game::Soldier* m_soldier;
    engine::WiredEvent<> m_eventOnContact;
    engine::di::SignalBus* m_signalBus = nullptr;
    GameWorld* m_gameWorld = nullptr;
};

}  // namespace game
