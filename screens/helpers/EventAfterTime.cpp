/*
 * Leaves the delay to a PendingWait, which decides on disabling whether the wait goes on.
 */
#include "screens/helpers/EventAfterTime.h"

namespace game {

EventAfterTime::EventAfterTime(float time)
    : m_time(time), m_pendingWait(*this, "EventAfterTime", [this] { m_event.Invoke(); }) {}

void EventAfterTime::OnEnable() { m_pendingWait.Restart(m_time); }

void EventAfterTime::OnDisable() { m_pendingWait.OwnerDisabled(); }

}  // namespace game
