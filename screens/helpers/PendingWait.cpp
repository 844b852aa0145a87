#include "screens/helpers/PendingWait.h"

#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/platform/Log.h"

namespace game {

PendingWait::PendingWait(engine::Behaviour& owner, std::string name, std::function<void()> onElapsed)
    : m_owner(owner), m_name(std::move(name)) {
    // A disabled owner hears nothing of its object being deactivated, so the wait also checks the
    // object when it falls due.
    m_owner.RegisterMethod(m_name, [this, onElapsed = std::move(onElapsed)] {
        if (m_owner.Owner().ActiveInHierarchy()) onElapsed();
    });
}

void PendingWait::Restart(double seconds) {
    Cancel();
    if (!m_owner.Owner().ActiveInHierarchy()) {
        engine::Log::Error("'" + m_owner.Owner().Name() + "' is inactive, so its wait of " +
                           std::to_string(seconds) + " s was not started");
        return;
    }
    m_owner.Invoke(m_name, seconds);
}

void PendingWait::Cancel() { m_owner.CancelInvoke(m_name); }

bool PendingWait::IsPending() const { return m_owner.IsInvoking(m_name); }

void PendingWait::OwnerDisabled() {
    if (!m_owner.Owner().ActiveInHierarchy()) Cancel();
}

}  // namespace game
