#pragma once
// A petard man: a soldier that runs straight at the enemy castle as soon as its object is shown. It
// dies like any soldier; touching the enemy castle both kills it and brings the castle down (the
// castle decides the level). The run aims at where the castle stood when the run began and takes
// the configured walking time.
//
// inactive (authored) -> running (activated) -> dead (deadly contact) or arrived.
#include "engine/tween/Tween.h"
#include "modules/game_configuration/ConfigItems.h"
#include "units/SoldierComponent.h"
#include "vocabulary/TeamEnums.h"

namespace MirelModules::GameConfiguration {
class Config;
}

namespace game {

class CastleComponent;

class PetardMan final : public SoldierComponent {
public:
    // teamSide chooses the target castle; it is expected to equal the side of the soldier asset.
    PetardMan(Authoring authoring, ETeamSide teamSide) : SoldierComponent(authoring), m_teamSide(teamSide) {}

    // The soldier's injection first, then the petard man's own.
    void Inject(engine::di::Container& container) override;
    void Construct(MirelModules::GameConfiguration::Config& config, CastleComponent& castleComponentBlue,
                   CastleComponent& castleComponentRed);

    ETeamSide TeamSide() const { return m_teamSide; }
    CastleComponent* CastleComponentBlue() const { return m_castleComponentBlue; }
    CastleComponent* CastleComponentRed() const { return m_castleComponentRed; }
    // The castle this petard man runs at.
    CastleComponent* TargetCastle() const;
    bool IsRunning() const { return m_run.IsActive(); }
    // Stops the run where the petard man stands (the scene's death effects use it).
    void StopRunning() { m_run.Kill(); }

    void OnEnable() override;
    void OnContactBegin2D(const engine::Contact2D& contact) override;

private:
    ETeamSide m_teamSide;
    CastleComponent* m_castleComponentBlue = nullptr;
    CastleComponent* m_castleComponentRed = nullptr;
    MirelModules::GameConfiguration::Settings m_settings;
    engine::Tween m_run;
};

}  // namespace game
