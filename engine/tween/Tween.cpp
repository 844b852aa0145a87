/*
 * Runs timed changes on scene objects by calling a stored function with an eased progress until it
 * reaches 1. A shared state links each handle to the manager that advances it, so a handle may
 * outlive the manager and then finds its tween marked dead. The public starters pass such a
 * function to Start, which queues the state; Update ages it, applies it, finishes it, and erases
 * dead states after its loop. Killing only marks a state, so callbacks can kill tweens while the
 * list is being walked.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/FrameLoop.h"
#include "engine/core/LiveInstances.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/tween/Polyline.h"

namespace engine {

namespace detail {
struct TweenState {
    Ref<SceneObject> object;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = kDefaultEase;
    bool alive = true;
    std::function<void(float)> apply;
    std::vector<std::function<void()>> onComplete;

    void Finish() {
        // Cleared before the callbacks run, so that one calling Kill(true) on this tween returns
        // early instead of completing it a second time.
        alive = false;
        // Callbacks may start new tweens or kill this one; run a copy.
        auto callbacks = std::move(onComplete);
        onComplete.clear();
        for (auto& callback : callbacks) {
            // Each callback has its own try block, so a failing one does not keep the later ones
            // from running.
            try {
                callback();
            } catch (const std::exception& error) {
                Log::Exception(error);
            }
        }
    }
};
}  // namespace detail

namespace {

Vec3 PositionIn(const SceneObject& object, TweenSpace space) {
    return space == TweenSpace::World ? object.Position() : object.LocalPosition();
}

void SetPositionIn(SceneObject& object, TweenSpace space, Vec3 position) {
    if (space == TweenSpace::World) {
        object.SetPosition(position);
    } else {
        object.SetLocalPosition(position);
    }
}

}  // namespace

bool Tween::IsActive() const { return m_state && m_state->alive && !m_state->object.IsEmpty(); }

void Tween::Kill(bool complete) {
    if (!m_state || !m_state->alive) return;
    if (complete && !m_state->object.IsEmpty()) {
        // The end value is applied before the callbacks, which can therefore read the object in
        // its final state.
        m_state->apply(1.0f);
        m_state->Finish();
    }
    m_state->alive = false;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (m_state && m_state->alive) m_state->onComplete.push_back(std::move(callback));
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (m_state) m_state->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (m_state) m_state->delay = std::max(seconds, 0.0f);
    return *this;
}

float Tween::Elapsed() const { return m_state ? m_state->elapsed : 0.0f; }

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    LiveInstances<TweenManager>::Remove(*this);
    // Nothing will advance these any more: handles still held must not report them as running.
    for (auto* list : {&m_tweens, &m_started}) {
        for (auto& state : *list) state->alive = false;
    }
}

TweenManager& TweenManager::Current() {
    static TweenManager fallback;
    TweenManager* current = LiveInstances<TweenManager>::Current();
    return current != nullptr ? *current : fallback;
}

void TweenManager::MakeCurrent() { LiveInstances<TweenManager>::MakeCurrent(*this); }

Tween TweenManager::Start(SceneObject& object, float duration, std::function<void(float)> apply) {
    auto state = std::make_shared<detail::TweenState>();
    state->object = Ref<SceneObject>(object);
    // A negative duration counts as 0, which Update treats as complete on the first step past the
    // delay.
    state->duration = std::max(duration, 0.0f);
    state->apply = std::move(apply);
    (m_updating ? m_started : m_tweens).push_back(state);
    return Tween(state);
}

Tween TweenManager::MoveAlong(SceneObject& object, std::vector<Vec3> waypoints, float duration,
                              TweenSpace space) {
    if (waypoints.empty()) return {};
    // The current position becomes vertex 0, so even a single waypoint makes a segment to travel.
    waypoints.insert(waypoints.begin(), PositionIn(object, space));
    auto path = std::make_shared<Polyline>(std::move(waypoints));
    // The raw pointer relies on Update and Kill testing the state's object reference before they
    // call the function.
    SceneObject* target = &object;
    // An even pace over the whole length; the last update lands on the last waypoint exactly.
    return Start(object, duration, [target, path, space](float t) {
        // Here t is already eased, so it stands for a share of the distance: 0.5 on a path 8 long
        // asks for the point at 4.
        SetPositionIn(*target, space, t >= 1.0f ? path->Points().back() : path->PointAt(t * path->Length()));
    });
}

Tween TweenManager::MoveTo(SceneObject& object, Vec3 target, float duration, TweenSpace space) {
    return MoveAlong(object, {target}, duration, space);
}

Tween TweenManager::ScaleTo(SceneObject& object, Vec3 scale, float duration) {
    const Vec3 from = object.LocalScale();
    SceneObject* target = &object;
    return Start(object, duration,
                 [target, from, scale](float t) { target->SetLocalScale(Vec3::Lerp(from, scale, t)); });
}

Tween TweenManager::Custom(SceneObject& object, float duration, std::function<void(float)> apply) {
    return Start(object, duration, std::move(apply));
}

void TweenManager::KillAll(const SceneObject& object) {
    for (auto* list : {&m_tweens, &m_started}) {
        for (auto& state : *list) {
            // Marked rather than erased, since this may be called from a callback inside Update's
            // loop.
            if (state->object.Get() == &object) state->alive = false;
        }
    }
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (auto* list : {&m_tweens, &m_started}) {
        for (const auto& state : *list) count += (state->alive && !state->object.IsEmpty()) ? 1u : 0u;
    }
    return count;
}

void TweenManager::Update(float dt) {
    m_updating = true;
    // The list neither grows nor shrinks during this loop: new tweens go to m_started and dead
    // ones stay until the erase below, which keeps the reference to the current state valid.
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        detail::TweenState& tween = *m_tweens[i];
        if (!tween.alive || tween.object.IsEmpty()) {
            tween.alive = false;
            continue;
        }
        tween.elapsed += dt;
        const float moving = tween.elapsed - tween.delay;
        // During the delay nothing is applied, so the object can still be moved by other code.
        if (moving < 0.0f) continue;
        // With delay 0.5, duration 2 and elapsed 1.5, moving is 1 and progress 0.5. From 1 upwards
        // the ease is bypassed, so the last call gets exactly 1.
        const float progress = tween.duration > 0.0f ? moving / tween.duration : 1.0f;
        try {
            tween.apply(progress >= 1.0f ? 1.0f : Evaluate(tween.ease, progress));
        } catch (const std::exception& error) {
            Log::Exception(error);
            // A tween whose function throws ends here without running its complete callbacks.
            tween.alive = false;
            continue;
        }
        if (progress >= 1.0f) tween.Finish();
    }
    m_updating = false;
    std::erase_if(m_tweens, [](const auto& state) { return !state->alive || state->object.IsEmpty(); });
    // Appended after the older tweens, which keeps creation order; their first step comes with the
    // next Update.
    for (auto& state : m_started) m_tweens.push_back(std::move(state));
    m_started.clear();
}

void TweenManager::AttachTo(FrameLoop& loop) {
    m_hook = loop.AddScopedHook(FrameLoop::Phase::Update,
                                [this, &loop] { Update(static_cast<float>(loop.GetTime().DeltaTime())); });
}

}  // namespace engine
