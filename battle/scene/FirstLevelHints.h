#pragma once
// Hints for a newcomer on the first level, shown once: where to draw the path (while the draw-path
// prompt is up), then in the battle how to pull a weapon, that ships can be tapped and that the unit
// strip scrolls, each for a few seconds. Once the last has been shown the preferences remember it,
// and no later level or run shows them again. The hint lies over the field without catching the
// pointer.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Label;
}

namespace game {

class GameWorld;
class UIViewsController;

class FirstLevelHints final : public engine::Behaviour {
public:
    static constexpr const char* PREFS_KEY = "Siegepath_FirstLevelHintsSeen";
    static constexpr double kBattleHintSeconds = 4.0;

    struct Texts {
        // While the draw-path prompt is up.
        std::string drawPath;
        // Shown one after the other once the battle runs.
        std::vector<std::string> battle;
    };

    // `hint` is the object shown with a hint, `text` its label; `levelNumber` the level being played.
    FirstLevelHints(engine::SceneObject* hint, engine::Label* text, int levelNumber, Texts texts);

    // The text of the hint shown now; empty when none is.
    std::string ShownText() const;

    void Inject(engine::di::Container& container) override;
    void Start() override;
    void Update() override;

private:
    // nullptr hides the hint.
    void Show(const std::string* text);

    engine::Ref<engine::SceneObject> m_hint;
    engine::Ref<engine::Label> m_text;
    int m_levelNumber;
    Texts m_texts;
    bool m_active = false;
    double m_battleStartedAt = -1.0;
    GameWorld* m_gameWorld = nullptr;
    UIViewsController* m_uiViewsController = nullptr;
};

}  // namespace game
