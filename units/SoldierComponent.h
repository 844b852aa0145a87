#pragma once
// A soldier of a troop formation (or a petard man). It dies on its first deadly contact during the
// battle, reports the death on the signal bus and stays dead. While alive on an active object it is
// in its side's live count of the level, which it leaves when it dies, is deactivated or destroyed.
//
// Deadly: a body on a layer whose name holds the enemy's colour ("Red" for a blue soldier, "Blue"
// for a red one; case-sensitive), or any body carrying a ship, whose blast kills both sides. A
// ballista bolt flings the dead soldier along with the bolt's relative velocity; a catapult stone
// does not. Trigger overlaps and contacts outside the battle change nothing.
//
// An enemy castle is deadly too, but the castle handles that contact: it falls, deciding the level,
// and has the soldier die at its walls once every side of the contact was told (DieAtEnemyCastle).
// Were the soldier's own death first, the last soldier of a side reaching the enemy castle would
// lose its side the level instead of winning it.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WiredEvent.h"
#include "vocabulary/UnitAssets.h"

namespace engine {
class Rigidbody2D;
namespace di {
class SignalBus;
}
}  // namespace engine

namespace game {

class ILevel;
class FlagAnimator;
using SoldierAnimator = FlagAnimator;

class SoldierComponent : public engine::Behaviour {
public:
    // Identifier of the animation flag "IsDead".
    static const std::int32_t IsDead;
    // The delayed call by which a fallen castle fells the soldier that reached it.
    static constexpr const char* DieAtEnemyCastleMethod = "DieAtEnemyCastle";

    // What the scene or template sets on the soldier. The asset gives the side; without it the
    // soldier only dies to ships. Body and animator may be absent.
    struct Authoring {
        const game::Soldier* soldier = nullptr;
        engine::Rigidbody2D* rigidbody = nullptr;
        SoldierAnimator* animator = nullptr;
    };

    explicit SoldierComponent(const game::Soldier* soldier) : SoldierComponent(Authoring{soldier}) {}
    explicit SoldierComponent(Authoring authoring);

    void Inject(engine::di::Container& container) override;
    void Construct(engine::di::SignalBus& signalBus, ILevel& gameWorld);

    bool WasDied() const { return m_wasDied; }
    const game::Soldier* Soldier() const { return m_soldier; }

    // The scene's death effects; invoked once, after the death was reported.
    engine::WiredEvent<>& EventOnContact() { return m_eventOnContact; }

    // The enemy castle this soldier reached has fallen: it dies there (once), the level already decided.
    void DieAtEnemyCastle();

    // The soldier's contact rule; derived units run it first and add their own steps.
    void OnContactBegin2D(const engine::Contact2D& contact) override;

    // Derived units that add their own steps run these first.
    void OnEnable() override;
    void OnDisable() override;

protected:
    ILevel* World() const { return m_gameWorld; }

private:
    bool IsDeadly(const engine::Contact2D& contact) const;
    void FlingByBallista(const engine::Contact2D& contact);
    void LeaveLiveCount();
    // Marks the death and reports it (with the shot that caused it, if any); false when the soldier
    // had died already.
    bool Die(const IProjectile* shot = nullptr);

    bool m_wasDied = false;
    engine::Ref<engine::Rigidbody2D> m_rigidbody;
    const game::Soldier* m_soldier;
    engine::Ref<SoldierAnimator> m_animator;
    engine::WiredEvent<> m_eventOnContact;
    engine::di::SignalBus* m_signalBus = nullptr;
    ILevel* m_gameWorld = nullptr;
    // In the level's live count of its side. The side is kept, since the soldier asset may be gone
    // by the time a scene's teardown disables the soldier.
    bool m_inLiveCount = false;
    ETeamSide m_countedSide = ETeamSide::Down;
};

}  // namespace game
