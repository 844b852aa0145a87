#pragma once
// The three timed popups that carry a match from the formation choice to the start of the battle:
// choose a formation within a time limit, draw the path within a time limit, then "3", "2", "1",
// "Go!". Each popup's routine starts with the popup, so every showing counts from the beginning.
#include <cstdint>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"

namespace engine::di {
class SignalBus;
}
namespace MirelModules::GameConfiguration {
class Config;
}

namespace game {

class ADrawnPaths;
class ILevel;
class UIViewsController;

class ABasePopup : public engine::Behaviour {};

class TroopFormationPopup final : public ABasePopup {
public:
    TroopFormationPopup(engine::Label* timerLabel, std::int32_t timerSeconds)
        : m_timerLabel(timerLabel), m_timerSeconds(timerSeconds) {}

    void Inject(engine::di::Container& container) override;
    void Construct(engine::di::SignalBus& signalBus, UIViewsController& uiViewsController, ILevel& gameWorld);

    // Called by the formation buttons with their index, and at time-out with a random one. The
    // first call wins.
    void SelectTroopFormation(int index);

    void Start() override;

private:
    engine::Routine CountRoutine();

    engine::Ref<engine::Label> m_timerLabel;
    std::int32_t m_timerSeconds;
    engine::di::SignalBus* m_signalBus = nullptr;
    UIViewsController* m_uiViewsController = nullptr;
    ILevel* m_gameWorld = nullptr;
    bool m_wasSelected = false;
};

// A stroke too short to be a path is answered on the popup: its hint says so and the popup shakes.
class DrawPathPopup final : public ABasePopup {
public:
    static constexpr const char* TooShortText = "Draw a longer path";
    static constexpr float ShakeSeconds = 0.45f;
    static constexpr float ShakePixels = 14.0f;

    DrawPathPopup(engine::Label* timerLabel, std::int32_t timerSeconds)
        : m_timerLabel(timerLabel), m_timerSeconds(timerSeconds) {}

    // The line that tells the player what to draw; optional.
    void SetHintLabel(engine::Label* hintLabel) { m_hintLabel = engine::Ref<engine::Label>(hintLabel); }

    void Inject(engine::di::Container& container) override;
    void Construct(MirelModules::GameConfiguration::Config& config, ADrawnPaths& drawPath, ILevel& gameWorld,
                   UIViewsController& uiViewsController, engine::SceneObject& castleBlue,
                   engine::SceneObject& castleRed);

    // The path is settled (the stroke ended, or the default path was set): the count-down follows
    // one second later. Only the first call before the battle counts.
    void CallWaitCountDownPopup();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Routine CountRoutine();
    engine::Routine WaitCountDownRoutine();
    void OnStrokeTooShort();

    engine::Ref<engine::Label> m_timerLabel;
    engine::Ref<engine::Label> m_hintLabel;
    engine::Tween m_shake;
    std::optional<engine::Vec3> m_restingPosition;
    std::int32_t m_timerSeconds;
    MirelModules::GameConfiguration::Config* m_config = nullptr;
    ADrawnPaths* m_drawPath = nullptr;
    ILevel* m_gameWorld = nullptr;
    UIViewsController* m_uiViewsController = nullptr;
    // The castles' objects, bound under the castles' ids: the default path runs between them.
    engine::SceneObject* m_castleBlue = nullptr;
    engine::SceneObject* m_castleRed = nullptr;
    bool m_wasSelected = false;
};

class CountDownPopup final : public ABasePopup {
public:
    explicit CountDownPopup(engine::Label* timerLabel) : m_timerLabel(timerLabel) {}

    void Inject(engine::di::Container& container) override;
    void Construct(UIViewsController& uiViewsController, ILevel& gameWorld);

    void Start() override;

private:
    engine::Routine CountRoutine();

    engine::Ref<engine::Label> m_timerLabel;
    UIViewsController* m_uiViewsController = nullptr;
    ILevel* m_gameWorld = nullptr;
};

}  // namespace game
