#pragma once
// The behaviour on the root of a consent popup template. Its buttons call Close with the answer;
// the consent flow waits for that with WaitUntilClosed and then reads Consent().
//
// Only the first Close counts: a later one changes neither the answer nor the wait. A popup that is
// destroyed before it was closed (its scene went away) fails the wait with std::runtime_error, so
// the flow waiting on it ends with an error instead of never. A derived popup that overrides
// OnDestroy calls this class's OnDestroy.
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Behaviour.h"
#include "modules/user_consent/EConsent.h"

namespace MirelModules::UserConsent {

class AUserConsentPopup : public engine::Behaviour {
public:
    // The answer given to Close (DENY until then).
    EConsent Consent() const { return m_consent; }
    bool IsClosed() const { return m_closed; }

    void Close(EConsent consent);

    // Completes (with true) when the popup is closed. Used by the consent flow.
    engine::Task<bool> WaitUntilClosed() const { return m_taskCompletion.task(); }

    void OnDestroy() override;

protected:
    AUserConsentPopup() = default;

private:
    engine::TaskCompletionSourceOf<bool> m_taskCompletion;
    EConsent m_consent = EConsent::DENY;
    bool m_closed = false;
};

}  // namespace MirelModules::UserConsent
