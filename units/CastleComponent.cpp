/*
 * Ends a running level when something on an enemy-coloured layer touches the castle: it marks the
 * castle destroyed, reports the outcome to the level and then has an attacking soldier die. Inject
 * must come before the first contact, because the handler works through the level stored there.
 */
#include "units/CastleComponent.h"

#include <stdexcept>

#include "engine/audio/Sound.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/physics/Contact2D.h"
#include "units/FlagAnimator.h"
#include "units/SoldierComponent.h"
#include "units/weapons/WeaponAnimator.h"
#include "vocabulary/ILevel.h"
#include "vocabulary/SoundCues.h"

namespace game {

const std::int32_t CastleComponent::IsDestroyed = WeaponAnimator::StringToHash("IsDestroyed");

void CastleComponent::Inject(engine::di::Container& container) { Construct(container.Resolve<ILevel>()); }

void CastleComponent::Construct(ILevel& gameWorld) {
    if (m_castle == nullptr) throw std::invalid_argument("CastleComponent needs its Castle asset");
    m_gameWorld = &gameWorld;
}

void CastleComponent::OnContactBegin2D(const engine::Contact2D& contact) {
    if (m_gameWorld->LevelStatus() != ILevel::ELevelStatus::LevelStarted) return;
    // Down is the blue side, so its castle reacts only to layer names containing "Red"; other
    // layers are ignored.
    const bool blue = m_castle->TeamSide() == ETeamSide::Down;
    const char* enemyColour = blue ? "Red" : "Blue";
    if (contact.otherLayerName.find(enemyColour) == std::string::npos) return;

    m_isDestroyed = true;
    if (m_animator != nullptr) m_animator->SetBool(IsDestroyed, true);
    engine::Sound::Play(SoundCues::CastleFall);
    // The outcome is told from blue's view: blue's castle falling is a defeat, red's a victory.
    if (blue) {
        m_gameWorld->OnDefeat(ELevelEndCause::CastleFell);
    } else {
        m_gameWorld->OnVictory(ELevelEndCause::CastleFell);
    }
    m_eventOnContact.Invoke();
    // The enemy soldier (or petard man) that brought the castle down dies at its walls, once the
    // contact has been told to both sides (its death switches its collider off).
    if (contact.other != nullptr) {
        // An object without a SoldierComponent still fells the castle, but gets no death call.
        if (auto* soldier = contact.other->GetBehaviour<SoldierComponent>())
            soldier->Invoke(SoldierComponent::DieAtEnemyCastleMethod, 0.0);
    }
}

}  // namespace game
