#pragma once
// The battle's heads-up display: soldiers standing on each side and whether each castle still
// stands, read from the level report every frame; and the end popup's line naming what decided the
// level.
#include <string>

#include "engine/core/Behaviour.h"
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

// Fills its label with the report's line whenever the popup it sits on opens.
class EndPopupReport final : public engine::Behaviour {
public:
    explicit EndPopupReport(engine::Label* label);

protected:
    void OnEnable() override;

private:
    engine::Label* m_label;
};

}  // namespace game
