/*
 * Shows and hides an object by pairing a scale tween with its active flag. Show activates the
 * object and then grows it; Hide shrinks it and leaves the deactivation to a delayed FinishHide,
 * which also puts the resting scale back. That scale is taken once, by whichever of Awake, Show or
 * Hide runs first, before a tween can change it.
 */
#include "engine/ui/View.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// How much smaller a view starts when it appears and ends when it goes.
constexpr float kShrink = 0.85f;
}  // namespace

bool View::Animates() {
    const Time* time = Time::TryCurrent();
    return time == nullptr || !time->IsPaused();
}

void View::Awake() {
    RegisterMethod("FinishHide", [this] {
        Owner().SetActive(false);
        Owner().SetLocalScale(m_restingScale);
    });
    // Show or Hide may have run before Awake, and the object could by now stand at a shrunken
    // scale.
    if (!m_knowsScale) {
        m_restingScale = Owner().LocalScale();
        m_knowsScale = true;
    }
    m_visible = Owner().ActiveInHierarchy() || m_visible;
}

bool View::IsVisible() const { return m_visible && Owner().ActiveInHierarchy(); }

void View::Show(bool animated) {
    SceneObject& object = Owner();
    if (!m_knowsScale) {
        m_restingScale = object.LocalScale();
        m_knowsScale = true;
    }
    m_animation.Kill();
    // A FinishHide left over from an earlier Hide would switch the reshown view off again.
    if (IsInvoking("FinishHide")) CancelInvoke("FinishHide");
    m_visible = true;
    object.SetActive(true);
    if (!animated || !Animates()) {
        object.SetLocalScale(m_restingScale);
        return;
    }
    // A resting scale of 2 starts at 1.7.
    object.SetLocalScale(m_restingScale * kShrink);
    m_animation = TweenManager::Current().ScaleTo(object, m_restingScale, kAnimationSeconds);
}

void View::Hide(bool animated) {
    SceneObject& object = Owner();
    if (!m_knowsScale) {
        m_restingScale = object.LocalScale();
        m_knowsScale = true;
    }
    m_animation.Kill();
    m_visible = false;
    if (!animated || !Animates() || !object.ActiveInHierarchy()) {
        if (IsInvoking("FinishHide")) CancelInvoke("FinishHide");
        object.SetActive(false);
        object.SetLocalScale(m_restingScale);
        return;
    }
    m_animation = TweenManager::Current().ScaleTo(object, m_restingScale * kShrink, kAnimationSeconds);
    // Deactivated by a delayed call, which runs even while nothing drives tweens.
    Invoke("FinishHide", kAnimationSeconds);
}

}  // namespace engine
