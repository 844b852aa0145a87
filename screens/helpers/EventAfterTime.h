#pragma once
// Invokes its event a set time after it was last enabled: each enabling restarts the delay, so the
// event fires once, that long after the most recent enabling. Disabling alone keeps the wait;
// deactivating or destroying the object ends it.
#include "engine/core/Behaviour.h"
#include "engine/core/WiredEvent.h"
#include "screens/helpers/PendingWait.h"

namespace game {

class EventAfterTime final : public engine::Behaviour {
public:
    explicit EventAfterTime(float time = 0.0f);

    engine::WiredEvent<>& Event() { return m_event; }
    float Time() const { return m_time; }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::WiredEvent<> m_event;
    float m_time;
    PendingWait m_pendingWait;
};

}  // namespace game
