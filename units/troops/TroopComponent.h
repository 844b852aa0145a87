#pragma once
// The walking root of a troop formation. Once the level has started it walks its own copy of the
// drawn path, shifted so that the path begins where the formation stands, over the configured
// walking time whatever the path's length. The blue formation walks the stroke from its start, the
// red one the same stroke backwards. With the bot-draws switch on, the red formation waits for a
// stroke finished during the battle instead. The walk stays in the formation's room on the field.
//
// spawned (waiting) -> walking (level start, or the bot-draws stroke) -> arrived. The walk goes on
// after the level has ended.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "vocabulary/FieldRect.h"
#include "vocabulary/Signals.h"
#include "vocabulary/UnitAssets.h"

namespace engine::di {
class SignalBus;
}

namespace MirelModules::GameConfiguration {
class Config;
}

namespace game {

class ADrawnPaths;
class ILevel;

class TroopComponent final : public engine::Behaviour {
public:
    // The troop asset gives the formation's side; it is required (std::invalid_argument). With a
    // room, every waypoint of the walk is held inside it: the shifted path would otherwise lead
    // soldiers off the field.
    explicit TroopComponent(const game::Troop* troop, std::optional<FieldRect> room = std::nullopt);

    void Inject(engine::di::Container& container) override;
    void Construct(engine::di::SignalBus& signalBus, ILevel& gameWorld, ADrawnPaths& drawPath,
                   MirelModules::GameConfiguration::Config& config);

    const game::Troop* Troop() const { return m_troop; }
    // The path this formation walks (or walked), as copied from the path tool.
    const std::vector<engine::Vec2>& PathPoints() const { return m_pathPoints; }
    bool IsWalking() const { return m_walk.IsActive(); }

    void OnLevelStartedSignal(const LevelStartedSignal& signal);
    // Bot-draws mode: a stroke has ended; walk the red list, put back in drawn order.
    void OnDrawPathBotAI();
    // Starts the walk along m_pathPoints; only during the battle and with a path.
    void TroopFollowPath();

    // Subscribes before the first frame, so the formation hears the level start after GameWorld.
    void Start() override;
    void OnDestroy() override;

private:
    const game::Troop* m_troop;
    std::optional<FieldRect> m_room;
    engine::di::SignalBus* m_signalBus = nullptr;
    ILevel* m_gameWorld = nullptr;
    engine::Ref<ADrawnPaths> m_drawPath;
    MirelModules::GameConfiguration::Config* m_config = nullptr;
    std::vector<engine::Vec2> m_pathPoints;
    engine::Tween m_walk;
    bool m_subscribed = false;
    bool m_listensForStroke = false;
};

}  // namespace game
