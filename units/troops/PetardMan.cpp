/*
 * Adds a timed run at the opposing castle to the ordinary soldier. Injection supplies both castles
 * and the settings, and each enabling starts a run towards the one TargetCastle picks. Each
 * override calls the soldier's version first, so its behaviour stays in force.
 */
#include "units/troops/PetardMan.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/physics/Contact2D.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/game_configuration/Config.h"
#include "units/CastleComponent.h"
#include "vocabulary/BindingIds.h"

namespace game {

using MirelModules::GameConfiguration::Config;

void PetardMan::Inject(engine::di::Container& container) {
    SoldierComponent::Inject(container);
    Construct(container.Resolve<Config>(), container.Resolve<CastleComponent>(CASTLE_BLUE),
              container.Resolve<CastleComponent>(CASTLE_RED));
}

void PetardMan::Construct(Config& config, CastleComponent& castleComponentBlue,
                          CastleComponent& castleComponentRed) {
    m_castleComponentBlue = &castleComponentBlue;
    m_castleComponentRed = &castleComponentRed;
    m_settings = config.Settings();
}

CastleComponent* PetardMan::TargetCastle() const {
    return m_teamSide == ETeamSide::Down ? m_castleComponentRed : m_castleComponentBlue;
}

void PetardMan::OnEnable() {
    SoldierComponent::OnEnable();
    CastleComponent* target = TargetCastle();
    // Enabled before Construct has supplied the castles, the petard man stays where he is.
    if (target == nullptr) return;
    // Shown again: a new run from here replaces the old one.
    m_run.Kill();
    // The duration is fixed, so distance sets the pace: 20 units in 10 seconds averages 2 units
    // per second.
    m_run = engine::Tweens::MoveTo(Owner(), target->Owner().Position(), m_settings.troopDurationPath);
}

void PetardMan::OnContactBegin2D(const engine::Contact2D& contact) {
    SoldierComponent::OnContactBegin2D(contact);
    // The name serves the log only and is empty when the contact has no other object.
    const std::string otherName = contact.other != nullptr ? contact.other->Name() : std::string();
    MirelModules::Analytics::MirelDebug::Log("PetardMan.OnContactBegin2D [" + otherName + "]");
}

}  // namespace game
