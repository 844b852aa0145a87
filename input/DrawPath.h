#pragma once
// The path tool: turns one stroke of the player's finger (or mouse) on the battlefield into the paths
// the troop formations walk. While armed it samples the pointer's world position every frame; during a
// stroke it keeps the samples that lie at least DistanceDelta() from the last kept one, shows them as
// a line and moves the trail object under the pointer. When the stroke ends it publishes the blue
// path (drawn order) and the red path (the same points reversed), disarms itself and raises
// EventOnClick.
//
// The tool is armed by TroopFormationSelectedPopupSignal, and again by LevelStartedSignal when the
// game settings let the bot take its path from a stroke drawn during the battle. Presses are not
// filtered: while armed, a press anywhere on the screen, interface elements included, starts a stroke.
//
// A stroke shorter than MinimumStrokeLength() (a tap, a twitch) is no path: nothing is published,
// its line goes, EventOnTooShort is raised and the tool stays armed for a real stroke.
//
// Once the battle starts the line stays, faded, so that the player still sees the way the army takes.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "vocabulary/ADrawnPaths.h"
#include "vocabulary/Signals.h"

namespace engine {
class LineRenderer;
namespace di {
class SignalBus;
}
}  // namespace engine

namespace MirelModules::GameConfiguration {
class Config;
}

namespace game {

class DrawPath final : public ADrawnPaths {
public:
    static constexpr float DEFAULT_DISTANCE_DELTA = 0.5f;
    static constexpr float DEFAULT_MINIMUM_STROKE_LENGTH = 1.0f;
    // The drawn line lies in front of the battlefield.
    static constexpr float LINE_Z = -5.0f;
    // How much of the line's opacity it keeps during the battle.
    static constexpr float BATTLE_LINE_OPACITY = 0.3f;

    // --- scene settings ---
    float DistanceDelta() const { return m_distanceDelta; }
    void SetDistanceDelta(float distance) { m_distanceDelta = distance; }
    // World units along the kept points that a stroke must cover to count as a path.
    float MinimumStrokeLength() const { return m_minimumStrokeLength; }
    void SetMinimumStrokeLength(float length) { m_minimumStrokeLength = length; }
    // Follows the pointer while a stroke is held; optional.
    engine::SceneObject* Trail() const { return m_trail.Get(); }
    void SetTrail(engine::SceneObject* trail);
    // Shows the stroke in progress, in world space; optional.
    engine::LineRenderer* LineRenderer() const;
    void SetLineRenderer(engine::LineRenderer* lineRenderer);

    void Inject(engine::di::Container& container) override;
    void Construct(engine::di::SignalBus& signalBus, MirelModules::GameConfiguration::Config& config);

    // The published paths and EventOnClick are the base's.

    // --- state ---
    // Drawing is armed: a press starts a stroke.
    bool IsDrawingArmed() const { return m_isEnabled; }
    // A press was seen and its release not yet.
    bool IsStrokeInProgress() const { return m_wasTouched; }
    // The points kept so far in the stroke in progress (or the last one), in drawn order.
    const std::vector<engine::Vec2>& StrokePoints() const { return m_pathPoints; }
    // The pointer's world position of the last armed frame.
    engine::Vec2 PointerWorldPosition() const { return m_pos; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnTroopFormationSelectedPopupSignal(const TroopFormationSelectedPopupSignal& signal);
    void OnLevelStartedSignal(const LevelStartedSignal& signal);

private:
    void AddPoint();
    void FinishStroke();

    float m_distanceDelta = DEFAULT_DISTANCE_DELTA;
    float m_minimumStrokeLength = DEFAULT_MINIMUM_STROKE_LENGTH;
    std::vector<engine::Vec2> m_pathPoints;
    engine::Ref<engine::SceneObject> m_trail;
    engine::Ref<engine::LineRenderer> m_lineRenderer;
    engine::Vec2 m_pos;
    bool m_wasTouched = false;
    bool m_isEnabled = false;
    engine::di::SignalBus* m_signalBus = nullptr;
    MirelModules::GameConfiguration::Config* m_config = nullptr;
};

}  // namespace game
