#pragma once
// The battle's heads-up display: soldiers standing on each side and whether each castle still
// stands, read from the level report every frame; and the end popup's report: what decided the
// level, the battle's numbers and the stars the win earned.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ArtImage;
class Label;
}  // namespace engine

namespace game {

class LevelReport;

class BattleHud final : public engine::Behaviour {
public:
    struct Side {
        engine::Label* count = nullptr;
        engine::ArtImage* castle = nullptr;
        // The castle icon's drawings while the castle stands and once it has fallen.
        std::string standingArt;
        std::string fallenArt;
    };
    BattleHud(LevelReport* report, Side blue, Side red);

protected:
    void LateUpdate() override;

private:
    LevelReport* m_report;
    Side m_blue;
    Side m_red;
    bool m_blueFallen = false;
    bool m_redFallen = false;
};

// Fills the end popup from the level report whenever the popup opens: its line, the numbers and,
// on a popup that has them, the stars (the earned ones in one colour, the rest in another).
class EndPopupReport final : public engine::Behaviour {
public:
    struct Stars {
        std::vector<engine::ArtImage*> images;
        engine::Color earned;
        engine::Color missing;
    };
    // The line's and the numbers' labels are required; `stars` may have no images.
    EndPopupReport(engine::Label* line, engine::Label* numbers, Stars stars);

protected:
    void OnEnable() override;

private:
    engine::Label* m_line;
    engine::Label* m_numbers;
    Stars m_stars;
};

}  // namespace game
