#pragma once
// A side's castle. It falls at the first contact with a body of the enemy's colour during the
// battle, and its fall decides the level: the red castle falling is a victory, the blue a defeat.
#include "engine/core/Behaviour.h"
#include "engine/core/WiredEvent.h"
#include "vocabulary/UnitAssets.h"

namespace game {

class ILevel;

class CastleComponent final : public engine::Behaviour {
public:
    explicit CastleComponent(const game::Castle* castle) : m_castle(castle) {}

    void Inject(engine::di::Container& container) override;
    void Construct(ILevel& gameWorld);

    const game::Castle* Castle() const { return m_castle; }
    bool IsDestroyed() const { return m_isDestroyed; }
    // The scene's effects of the fall.
    engine::WiredEvent<>& EventOnContact() { return m_eventOnContact; }

    void OnContactBegin2D(const engine::Contact2D& contact) override;

private:
    const game::Castle* m_castle;
    engine::WiredEvent<> m_eventOnContact;
    bool m_isDestroyed = false;
    ILevel* m_gameWorld = nullptr;
};

}  // namespace game
