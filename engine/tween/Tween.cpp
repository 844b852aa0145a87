#include "engine/tween/Tween.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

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
        alive = false;
        // Callbacks may start new tweens or kill this one; run a copy.
        auto callbacks = std::move(onComplete);
        onComplete.clear();
        for (auto& callback : callbacks) {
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

TweenManager* s_current = nullptr;

// A polyline walked at an even pace: progress 0..1 to a point.
class Polyline {
public:
    explicit Polyline(std::vector<Vec3> points) : m_points(std::move(points)) {
        m_lengths.reserve(m_points.size());
        float total = 0.0f;
        m_lengths.push_back(0.0f);
        for (std::size_t i = 1; i < m_points.size(); ++i) {
            total += Vec3::Distance(m_points[i - 1], m_points[i]);
            m_lengths.push_back(total);
        }
    }
    Vec3 At(float t) const {
        const float total = m_lengths.back();
        if (m_points.size() == 1 || total <= 0.0f) return t >= 1.0f ? m_points.back() : m_points.front();
        if (t >= 1.0f) return m_points.back();
        const float distance = std::max(t, 0.0f) * total;
        auto it = std::upper_bound(m_lengths.begin(), m_lengths.end(), distance);
        const std::size_t segment =
            std::min<std::size_t>(static_cast<std::size_t>(it - m_lengths.begin()), m_points.size() - 1);
        const float start = m_lengths[segment - 1];
        const float length = m_lengths[segment] - start;
        const float local = length > 0.0f ? (distance - start) / length : 1.0f;
        return Vec3::Lerp(m_points[segment - 1], m_points[segment], local);
    }

private:
    std::vector<Vec3> m_points;
    std::vector<float> m_lengths;
};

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
    if (s_current == this) s_current = m_previous;
}

TweenManager& TweenManager::Current() {
    static TweenManager fallback;
    return s_current != nullptr ? *s_current : fallback;
}

void TweenManager::MakeCurrent() {
    if (s_current == this) return;
    m_previous = s_current;
    s_current = this;
}

Tween TweenManager::Start(SceneObject& object, float duration, std::function<void(float)> apply) {
    auto state = std::make_shared<detail::TweenState>();
    state->object = Ref<SceneObject>(object);
    state->duration = std::max(duration, 0.0f);
    state->apply = std::move(apply);
    (m_updating ? m_started : m_tweens).push_back(state);
    return Tween(state);
}

Tween TweenManager::MoveAlong(SceneObject& object, std::vector<Vec3> waypoints, float duration,
                              TweenSpace space) {
    if (waypoints.empty()) return {};
    waypoints.insert(waypoints.begin(), PositionIn(object, space));
    auto path = std::make_shared<Polyline>(std::move(waypoints));
    SceneObject* target = &object;
    return Start(object, duration,
                 [target, path, space](float t) { SetPositionIn(*target, space, path->At(t)); });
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
            if (state->object.Get() == &object) state->alive = false;
        }
    }
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (auto* list : {&m_tweens, &m_started}) {
        for (const auto& state : *list) count += (state->alive && !state->object.IsEmpty()) ? 1 : 0;
    }
    return count;
}

void TweenManager::Update(float dt) {
    m_updating = true;
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        detail::TweenState& tween = *m_tweens[i];
        if (!tween.alive || tween.object.IsEmpty()) {
            tween.alive = false;
            continue;
        }
        tween.elapsed += dt;
        const float moving = tween.elapsed - tween.delay;
        if (moving < 0.0f) continue;
        const float progress = tween.duration > 0.0f ? moving / tween.duration : 1.0f;
        try {
            tween.apply(progress >= 1.0f ? 1.0f : Evaluate(tween.ease, progress));
        } catch (const std::exception& error) {
            Log::Exception(error);
            tween.alive = false;
            continue;
        }
        if (progress >= 1.0f) tween.Finish();
    }
    m_updating = false;
    std::erase_if(m_tweens, [](const auto& state) { return !state->alive || state->object.IsEmpty(); });
    for (auto& state : m_started) m_tweens.push_back(std::move(state));
    m_started.clear();
}

void TweenManager::AttachTo(FrameLoop& loop) {
    m_hook = loop.AddScopedHook(FrameLoop::Phase::Update, [this, &loop] {
        Update(static_cast<float>(loop.GetTime().DeltaTime()));
    });
}

}  // namespace engine
