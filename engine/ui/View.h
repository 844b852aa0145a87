#pragma once
// A full-screen view (or any panel) that is shown and hidden with a short scale animation. Hidden
// views are inactive. IsVisible() changes at once; the object is deactivated when hiding ends.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class View : public Behaviour {
public:
    static constexpr float kAnimationSeconds = 0.2f;
    // Views and popups animate on game time; while the clock is paused (a menu over the play) they
    // come and go at once rather than stand half-grown until play resumes.
    static bool Animates();

    // Shown and not deactivated since (by this view or by anyone else).
    bool IsVisible() const;
    // Activates the object and grows it in from slightly smaller (at once without animation).
    void Show(bool animated = true);
    // Shrinks it a little, then deactivates it (at once without animation).
    void Hide(bool animated = true);

    // The object's own scale when shown (taken when the view is first shown).
    Vec3 RestingScale() const { return m_restingScale; }

protected:
    void Awake() override;

private:
    bool m_visible = false;
    bool m_knowsScale = false;
    Vec3 m_restingScale{1.0f, 1.0f, 1.0f};
    Tween m_animation;
};

}  // namespace engine
