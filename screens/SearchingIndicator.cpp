/*
 * Derives both the dots and the ring from one elapsed time, which restarts on enable and grows by
 * each frame's delta, so every showing begins with no dots and the smallest ring.
 */
#include "screens/SearchingIndicator.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

namespace game {

SearchingIndicator::SearchingIndicator(engine::Label* label, std::string text, engine::Graphic* pulse)
    : m_label(label), m_text(std::move(text)), m_pulse(pulse) {}

void SearchingIndicator::OnEnable() {
    m_shownFor = 0.0;
    ShowDots();
    ShowPulse();
}

void SearchingIndicator::Update() {
    m_shownFor += engine::Time::Current().DeltaTime();
    ShowDots();
    ShowPulse();
}

void SearchingIndicator::ShowPulse() {
    engine::Graphic* pulse = m_pulse.Get();
    if (pulse == nullptr) return;
    // After 2.0 s the remainder is 0.4 and the phase 0.25, giving a scale of 0.6625 and an alpha
    // of 0.9375.
    const auto phase = static_cast<float>(std::fmod(m_shownFor, PulseSeconds) / PulseSeconds);
    const float scale = PulseSmallest + (PulseLargest - PulseSmallest) * phase;
    pulse->Owner().SetLocalScale({scale, scale, 1.0f});
    engine::Color colour = pulse->GetColor();
    // Fades late, so the ring stays in sight for most of its spread.
    colour.a = 1.0f - phase * phase;
    pulse->SetColor(colour);
}

void SearchingIndicator::ShowDots() {
    if (!m_label) return;
    // The cast drops the fraction, leaving 0 to 3: 1.7 s gives 3.4, so three dots, and 2.0 s
    // starts over with none.
    const auto dots = static_cast<std::size_t>(std::fmod(m_shownFor / StepSeconds, 4.0));
    std::string shown = m_text + std::string(dots, '.');
    if (m_label->Text() != shown) m_label->SetText(std::move(shown));
}

}  // namespace game
