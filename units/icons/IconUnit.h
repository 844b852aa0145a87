#pragma once
// One icon of the unit strip. The icon standing at the strip's centre marker is highlighted (its
// artwork raised to the marker's height and enlarged); releasing the pointer while an icon of a new
// kind stands there selects it and announces its kind on the signal bus, as does an icon the strip
// settles on after a swipe.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "vocabulary/Signals.h"
#include "vocabulary/TeamEnums.h"

namespace engine {
class ScrollStrip;
namespace di {
class SignalBus;
}
}  // namespace engine

namespace game {

class IconUnit final : public engine::Behaviour {
public:
    using EType = EIconUnitType;

    // Length in seconds of every highlight tween.
    static constexpr float Duration = 0.1f;
    // An icon closer than this (horizontally) to the marker stands at the centre.
    static constexpr float CentreDistance = 35.5f;
    static constexpr float HighlightScale = 1.25f;

    // The kind selected last, shared by every icon; Locked at the start of each level.
    static EType LastSelectedType() { return s_lastSelectedType; }

    // The centre marker is required.
    IconUnit(EType type, engine::SceneObject* weaponCenter);

    void Inject(engine::di::Container& container) override;
    void Construct(engine::di::SignalBus& signalBus);

    EType Type() const { return m_type; }
    float Distance() const { return m_distance; }
    bool IsAtCentre() const { return m_distance < CentreDistance; }

    // A tap on the icon: the strip glides it to the centre marker, where it is selected as if the
    // pointer had been released there.
    void Tap();

    void LateUpdate() override;

private:
    void StopGlides();
    engine::ScrollStrip* Strip() const;

    static EType s_lastSelectedType;

    EType m_type;
    engine::Ref<engine::SceneObject> m_weaponCenter;
    float m_distance = 0.0f;
    bool m_tapped = false;
    engine::di::SignalBus* m_signalBus = nullptr;
    // The glides started last frame: each frame's replace them, as they would be overridden anyway.
    std::vector<engine::Tween> m_glides;
};

}  // namespace game
