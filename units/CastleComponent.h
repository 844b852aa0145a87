#pragma once
// A side's castle. It falls at the first contact with a body of the enemy's colour during the
// battle, and its fall decides the level: the red castle falling is a victory, the blue a defeat.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/WiredEvent.h"
#include "vocabulary/UnitAssets.h"

namespace game {

class FlagAnimator;
class ILevel;

class CastleComponent final : public engine::Behaviour {
public:
    // The identifier of the animation flag "IsDestroyed", set when the castle falls.
    static const std::int32_t IsDestroyed;

    // The animator may be null (a castle without a look).
    explicit CastleComponent(const game::Castle* castle, FlagAnimator* animator = nullptr)
        : m_castle(castle), m_animator(animator) {}

    void Inject(engine::di::Container& container) override;
    void Construct(ILevel& gameWorld);

    const game::Castle* Castle() const { return m_castle; }
    bool HasFallen() const { return m_isDestroyed; }
    FlagAnimator* Animator() const { return m_animator; }
    // The scene's effects of the fall.
    engine::WiredEvent<>& EventOnContact() { return m_eventOnContact; }

    void OnContactBegin2D(const engine::Contact2D& contact) override;

private:
    const game::Castle* m_castle;
    FlagAnimator* m_animator;
    engine::WiredEvent<> m_eventOnContact;
    bool m_isDestroyed = false;
    ILevel* m_gameWorld = nullptr;
};

}  // namespace game
