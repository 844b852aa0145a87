#pragma once
// Easing curves: progress in [0, 1] to eased progress. OutQuad is the default of every tween.

namespace engine {

enum class Ease { Linear, OutQuad, InOutQuad };

inline constexpr Ease kDefaultEase = Ease::OutQuad;

constexpr float Evaluate(Ease ease, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    }
    return t;
}

}  // namespace engine
