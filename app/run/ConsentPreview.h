#pragma once
// --show-consent: the asked consent popup is put up at once, over whatever view the game shows on
// the first frame drawn, for the screens' designers; a screenshot says what it shows.
#include <string>

#include "engine/async/Task.h"

namespace engine {
class Scene;
}

namespace game {

class ConsentPreview {
public:
    // `which`: "legal" or "ads".
    ConsentPreview(engine::Scene& scene, std::string which);
    ConsentPreview(const ConsentPreview&) = delete;
    ConsentPreview& operator=(const ConsentPreview&) = delete;

    // What the scene shows now: the popup, or why there is none.
    std::string Shown() const;

private:
    engine::Scene& m_scene;
    std::string m_which;
    bool m_legalAcceptedBefore;
    engine::Task<void> m_shown;
};

}  // namespace game
