#include "battle/scene/BattleHud.h"

#include <stdexcept>
#include <string>

#include "battle/LevelReport.h"
#include "engine/core/Scene.h"
#include "engine/ui/ArtImage.h"
#include "engine/ui/Label.h"

namespace game {

BattleHud::BattleHud(LevelReport* report, Side blue, Side red) : m_report(report), m_blue(blue), m_red(red) {
    if (report == nullptr || blue.count == nullptr || red.count == nullptr)
        throw std::invalid_argument("BattleHud needs the level report and both counters");
}

void BattleHud::LateUpdate() {
    m_blue.count->SetText(std::to_string(m_report->LiveSoldiers(ETeamSide::Down)));
    m_red.count->SetText(std::to_string(m_report->LiveSoldiers(ETeamSide::Up)));
    const auto showCastle = [this](const Side& side, ETeamSide team, bool& shownFallen) {
        const bool fallen = m_report->CastleFallen(team);
        if (side.castle == nullptr || fallen == shownFallen) return;
        shownFallen = fallen;
        side.castle->SetArt(fallen ? side.fallenArt : side.standingArt);
    };
    showCastle(m_blue, ETeamSide::Down, m_blueFallen);
    showCastle(m_red, ETeamSide::Up, m_redFallen);
}

EndPopupReport::EndPopupReport(engine::Label* label) : m_label(label) {
    if (label == nullptr) throw std::invalid_argument("EndPopupReport needs its label");
}

void EndPopupReport::OnEnable() {
    if (const auto* report = GetScene().FindFirst<LevelReport>(true)) m_label->SetText(report->Describe());
}

}  // namespace game
