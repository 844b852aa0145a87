#pragma once
// The "Paused" overlay: shown over everything while the app is paused (the window lost its focus,
// which also stops the game clock), hidden again when it resumes.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/Notification.h"

namespace game {

class PauseOverlay final : public engine::Behaviour {
public:
    // The overlay object to show and hide; it must not be this behaviour's own object.
    explicit PauseOverlay(engine::SceneObject* overlay) : m_overlay(overlay) {}

    bool IsShown() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool paused);

    engine::Ref<engine::SceneObject> m_overlay;
    engine::Subscription m_pauseWatch;
};

}  // namespace game
