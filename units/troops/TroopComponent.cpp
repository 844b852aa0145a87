/*
 * Walks a formation along a drawn path once the level has started. The start signal either hands
 * over the points at once or, for the upper side with the bot setting on, leaves the troop
 * listening for a finished stroke. Both ways end in TroopFollowPath, which shifts the path to the
 * troop's own place. Construct must come before Start, or no signal is subscribed.
 */
#include "units/troops/TroopComponent.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "modules/game_configuration/Config.h"
#include "vocabulary/ADrawnPaths.h"
#include "vocabulary/ILevel.h"

namespace game {

using MirelModules::GameConfiguration::Config;

TroopComponent::TroopComponent(const game::Troop* troop, std::optional<FieldRect> room)
    : m_troop(troop), m_room(room) {
    if (m_troop == nullptr) throw std::invalid_argument("TroopComponent needs its Troop asset");
}

void TroopComponent::Inject(engine::di::Container& container) {
    Construct(container.Resolve<engine::di::SignalBus>(), container.Resolve<ILevel>(),
              container.Resolve<ADrawnPaths>(), container.Resolve<Config>());
}

void TroopComponent::Construct(engine::di::SignalBus& signalBus, ILevel& gameWorld, ADrawnPaths& drawPath,
                               Config& config) {
    m_signalBus = &signalBus;
    m_gameWorld = &gameWorld;
    // Held as a Ref because the paths may be gone before the troop; later uses test it first.
    m_drawPath = engine::Ref<ADrawnPaths>(&drawPath);
    m_config = &config;
}

void TroopComponent::Start() {
    if (m_subscribed || m_signalBus == nullptr) return;
    m_signalBus->Subscribe(this, &TroopComponent::OnLevelStartedSignal);
    m_subscribed = true;
}

// Undoes just what was set up, so the bus and the paths keep no callback to a dead troop.
void TroopComponent::OnDestroy() {
    if (m_subscribed) m_signalBus->Unsubscribe(this, &TroopComponent::OnLevelStartedSignal);
    m_subscribed = false;
    if (m_listensForStroke && m_drawPath)
        m_drawPath->EventOnClick().RemoveListener(this, &TroopComponent::OnDrawPathBotAI);
    m_listensForStroke = false;
    m_walk.Kill();
}

void TroopComponent::OnLevelStartedSignal(const LevelStartedSignal&) {
    if (!m_drawPath) return;
    const ETeamSide side = m_troop->TeamSide();
    if (side == ETeamSide::Up && m_config->Settings().botAiDrawPath) {
        // A repeated start signal must not add the listener twice, or one stroke would be handled
        // twice.
        if (!m_listensForStroke)
            m_drawPath->EventOnClick().AddListener(this, &TroopComponent::OnDrawPathBotAI);
        m_listensForStroke = true;
        return;
    }
    m_pathPoints = side == ETeamSide::Down ? m_drawPath->PathPointsBlue() : m_drawPath->PathPointsRed();
    TroopFollowPath();
}

void TroopComponent::OnDrawPathBotAI() {
    if (!m_drawPath) return;
    // The tool publishes the red list reversed; every red formation flips the shared list once.
    auto& red = m_drawPath->PathPointsRed();
    std::reverse(red.begin(), red.end());
    // A copy, so later changes to the shared list leave this troop's points alone.
    m_pathPoints = red;
    TroopFollowPath();
}

void TroopComponent::TroopFollowPath() {
    if (m_gameWorld == nullptr || m_gameWorld->LevelStatus() != ILevel::ELevelStatus::LevelStarted) return;
    // The offset below reads the first point, so the list must not be empty.
    if (m_pathPoints.empty()) return;

    const engine::Vec3 position = Owner().Position();
    // Keeps the formation's place relative to the path: a troop at (2, 1) with points (0, 0) and
    // (3, 4) gets the offset (2, 1) and walks (2, 1), (5, 5).
    const engine::Vec2 offset{position.x - m_pathPoints.front().x, position.y - m_pathPoints.front().y};
    std::vector<engine::Vec3> waypoints;
    waypoints.reserve(m_pathPoints.size());
    for (const engine::Vec2& point : m_pathPoints) {
        // Clamped after the shift, since the offset can carry a point out of the room even when
        // the drawn one lies inside.
        const engine::Vec2 shifted = m_room ? m_room->Clamp(point + offset) : point + offset;
        waypoints.push_back({shifted.x, shifted.y, 0.0f});
    }

    // A second walk replaces the first instead of fighting it for the position.
    m_walk.Kill();
    m_walk = engine::Tweens::MoveAlong(Owner(), std::move(waypoints), m_config->Settings().troopDurationPath);
}

}  // namespace game
