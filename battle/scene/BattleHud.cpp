/*
 * Carries the level report onto the screen in two ways: one behaviour polls it every frame for
 * soldier counts and castle state, the other copies the result each time it is enabled. Both check
 * their required pointers in the constructor, so the later methods use them unchecked. The report
 * must have handled the level's end before the popup is enabled, or the cause is still None, the
 * line is empty and no star is coloured as earned.
 */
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
        // The art is set just when the state changes. Both flags start as false, so the castle
        // image must already show its standing drawing.
        if (side.castle == nullptr || fallen == shownFallen) return;
        shownFallen = fallen;
        side.castle->SetArt(fallen ? side.fallenArt : side.standingArt);
    };
    showCastle(m_blue, ETeamSide::Down, m_blueFallen);
    showCastle(m_red, ETeamSide::Up, m_redFallen);
}

EndPopupReport::EndPopupReport(engine::Label* line, engine::Label* numbers, Stars stars)
    : m_line(line), m_numbers(numbers), m_stars(std::move(stars)) {
    if (line == nullptr || numbers == nullptr)
        throw std::invalid_argument("EndPopupReport needs its two labels");
    // Checks the member, since the parameter has been moved from by now.
    for (const engine::ArtImage* star : m_stars.images) {
        if (star == nullptr) throw std::invalid_argument("EndPopupReport: a star without its image");
    }
}

void EndPopupReport::OnEnable() {
    const auto* report = GetScene().FindFirst<LevelReport>(true);
    if (report == nullptr) return;
    m_line->SetText(report->EndMessage());
    m_numbers->SetText(report->Numbers());
    // With 3 images and 2 stars earned, indexes 0 and 1 get the earned colour and index 2 the
    // missing one.
    const std::size_t earned = static_cast<std::size_t>(report->Stars());
    for (std::size_t i = 0; i < m_stars.images.size(); ++i)
        m_stars.images[i]->SetColor(i < earned ? m_stars.earned : m_stars.missing);
}

}  // namespace game
