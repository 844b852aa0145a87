#pragma once
// Tweens: an object's position or scale glides to a target over a duration of game time.
//
// - Every tween starts from the object's value at the moment it is created.
// - Progress is eased (OutQuad unless SetEase says otherwise); on the last update the target is set
//   exactly and the complete callbacks run once.
// - A tween dies with its object: once the object is destroyed it is dropped without completing.
// - Several tweens may drive the same object; each frame they run in creation order.
// - The manager advances by the loop's frame time (AttachTo) or by hand (Update).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class SceneObject;
class TweenManager;

enum class TweenSpace { World, Local };

namespace detail {
struct TweenState;
}

// A handle to a running tween; copies refer to the same tween. Empty handles do nothing.
class Tween {
public:
    Tween() = default;

    // False once it has finished, been killed, lost its object or its manager.
    bool IsActive() const;
    // Stops the tween where it is; with complete, jumps to the end and runs the callbacks first.
    void Kill(bool complete = false);
    Tween& OnComplete(std::function<void()> callback);
    Tween& SetEase(Ease ease);
    // Seconds before the tween starts moving (its start value is still taken at creation).
    Tween& SetDelay(float seconds);
    float Elapsed() const;

private:
    friend class TweenManager;
    explicit Tween(std::shared_ptr<detail::TweenState> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::TweenState> m_state;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager tweens are started on: the live one made current last, else a process-wide default
    // (which no loop drives: its tweens move only if someone calls its Update).
    static TweenManager& Current();
    void MakeCurrent();

    // Moves through the waypoints along straight segments, at an even pace over the whole path.
    // An empty list gives an empty handle (nothing moves).
    Tween MoveAlong(SceneObject& object, std::vector<Vec3> waypoints, float duration,
                    TweenSpace space = TweenSpace::World);
    Tween MoveTo(SceneObject& object, Vec3 target, float duration, TweenSpace space = TweenSpace::World);
    Tween ScaleTo(SceneObject& object, Vec3 scale, float duration);
    // Any value: `apply` receives the eased progress 0..1 each update (the tween still dies with object).
    Tween Custom(SceneObject& object, float duration, std::function<void(float)> apply);

    // Kills every tween of the object (without completing).
    void KillAll(const SceneObject& object);
    std::size_t ActiveCount() const;

    // Advances every tween by dt seconds.
    void Update(float dt);
    // Updates in the loop's update phase (just before the behaviours' Update) with the frame time.
    // Attaching again moves the manager to the new loop; it leaves the loop when destroyed.
    void AttachTo(FrameLoop& loop);

private:
    Tween Start(SceneObject& object, float duration, std::function<void(float)> apply);

    std::vector<std::shared_ptr<detail::TweenState>> m_tweens;
    std::vector<std::shared_ptr<detail::TweenState>> m_started;  // begun during Update
    bool m_updating = false;
    // Leaves the loop with this object; either may be destroyed first.
    FrameLoop::ScopedHook m_hook;
};

// Shortcuts on the current manager.
namespace Tweens {
inline Tween MoveAlong(SceneObject& object, std::vector<Vec3> waypoints, float duration,
                       TweenSpace space = TweenSpace::World) {
    return TweenManager::Current().MoveAlong(object, std::move(waypoints), duration, space);
}
inline Tween MoveTo(SceneObject& object, Vec3 target, float duration, TweenSpace space = TweenSpace::World) {
    return TweenManager::Current().MoveTo(object, target, duration, space);
}
inline Tween ScaleTo(SceneObject& object, Vec3 scale, float duration) {
    return TweenManager::Current().ScaleTo(object, scale, duration);
}
}  // namespace Tweens

}  // namespace engine
