#pragma once
// Shows that the opponent search is under way: the label's text gains one more dot every step (up
// to three, then starts over) and a ring keeps spreading out from the middle and fading, like a
// radar's sweep.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Graphic;
class Label;
}  // namespace engine

namespace game {

class SearchingIndicator final : public engine::Behaviour {
public:
    // Neither a whole number of dot cycles (four steps) nor of pulses fits in a second or so, so any
    // two looks that far apart differ.
    static constexpr double StepSeconds = 0.5;
    static constexpr double PulseSeconds = 1.6;
    static constexpr float PulseSmallest = 0.35f;
    static constexpr float PulseLargest = 1.6f;

    // `label` shows `text` with its dots; `pulse` (optional) is the ring that spreads and fades.
    SearchingIndicator(engine::Label* label, std::string text, engine::Graphic* pulse);

    void OnEnable() override;
    void Update() override;

private:
    void ShowDots();
    void ShowPulse();

    engine::Ref<engine::Label> m_label;
    std::string m_text;
    engine::Ref<engine::Graphic> m_pulse;
    double m_shownFor = 0.0;
};

}  // namespace game
