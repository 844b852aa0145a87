#pragma once
// Hints for a newcomer on the first level, one at a time, each up until the player has done what it
// asks: where to draw the path (while the draw-path prompt is up and no path is drawn), then in the
// battle pulling a weapon to fire, swiping the unit strip, and tapping a ship (while the ships are
// not on the field, picking them in the strip first). The order keeps each hint on something the
// screen shows: the ballista stands on the field from the start, and the ships' icon comes into the
// strip's window once it has been swiped. An action done before its hint comes up counts all the
// same. Until level 1 is won every load of it shows the hints again; the win is kept in the
// preferences, and no later load or run shows them. The hint lies over the field without catching
// the pointer.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/Connection.h"
#include "vocabulary/Signals.h"

namespace engine {
class Label;
namespace di {
class SignalBus;
}
}  // namespace engine

namespace game {

class ADrawnPaths;
class GameWorld;
class UIViewsController;

class FirstLevelHints final : public engine::Behaviour {
public:
    // Set once level 1 has been won.
    static constexpr const char* PREFS_KEY = "Siegepath_FirstLevelHintsSeen";

    struct Texts {
        // While the draw-path prompt is up.
        std::string drawPath;
        // In the battle, in this order.
        std::string pullWeapon;
        std::string swipeStrip;
        // While the ships are not on the field, then once they are.
        std::string pickShips;
        std::string tapShip;
    };

    // `hint` is the object shown with a hint, `text` its label; `levelNumber` the level being played.
    FirstLevelHints(engine::SceneObject* hint, engine::Label* text, int levelNumber, Texts texts);

    // The text of the hint shown now; empty when none is.
    std::string ShownText() const;

    void Inject(engine::di::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    // nullptr hides the hint.
    void Show(const std::string* text);
    // The battle's hint for what is still to be done; nullptr once all is done.
    const std::string* BattleHint() const;
    bool Swiped() const;
    EIconUnitType CentreIcon() const;
    void OnWeaponShoot(const WeaponShootSignal& signal);
    void OnIconUnitSelected(const IconUnitSelectedSignal& signal);
    void OnLevelFinished(const LevelFinishedSignal& signal);

    engine::Ref<engine::SceneObject> m_hint;
    engine::Ref<engine::Label> m_text;
    int m_levelNumber;
    Texts m_texts;
    bool m_active = false;
    bool m_pathDrawn = false;
    bool m_fired = false;
    bool m_shipBlown = false;
    // The kinds the strip has selected, and the one at its centre as the battle began: selecting
    // another kind is a swipe (or a tap on an icon, which glides the strip all the same).
    std::set<EIconUnitType> m_selected;
    EIconUnitType m_firstIcon = EIconUnitType::Locked;
    GameWorld* m_gameWorld = nullptr;
    UIViewsController* m_uiViewsController = nullptr;
    ADrawnPaths* m_drawnPaths = nullptr;
    engine::di::SignalBus* m_signalBus = nullptr;
    engine::Connection m_pathWatch;
    std::vector<engine::Connection> m_shipWatches;
};

}  // namespace game
