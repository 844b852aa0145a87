#pragma once
// Limits the battle: counts the configured level time down on the fixed step while the level runs,
// shows the rest as "MM:SS" and raises OnTimesUp once, when less than one whole second is left.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WiredEvent.h"
#include "engine/ui/Label.h"
#include "modules/game_configuration/Config.h"

namespace game {

class GameWorld;

class LevelTimer final : public engine::Behaviour {
public:
    // The label may be null (a timer without display still counts).
    explicit LevelTimer(engine::Label* label) : m_label(label) {}

    engine::WiredEvent<> OnTimesUp;

    void Inject(engine::di::Container& container) override;
    void Construct(MirelModules::GameConfiguration::Config& config, GameWorld& gameWorld);

    // Sets the displayed minutes and seconds from whole seconds; the remaining time is unchanged.
    void SetTimer(int seconds);

    void FixedUpdate() override;
    void LateUpdate() override;

    float RemainingSeconds() const { return m_timer; }
    int DisplayedMinutes() const { return m_levelTimerMinutes; }
    int DisplayedSeconds() const { return m_levelTimerSeconds; }

private:
    void ShowValue(float seconds);

    engine::Ref<engine::Label> m_label;
    std::int32_t m_levelTimerMinutes = 0;
    std::int32_t m_levelTimerSeconds = 0;
    float m_timer = 0.0f;
    GameWorld* m_gameWorld = nullptr;
};

}  // namespace game
