/*
 * Turns a button's answer or the popup's destruction into the single outcome that the waiting flow
 * receives.
 */
#include "modules/user_consent/AUserConsentPopup.h"

#include <stdexcept>

namespace MirelModules::UserConsent {

void AUserConsentPopup::Close(EConsent consent) {
    if (m_closed) return;
    m_closed = true;
    // Stored before the wait completes, because the resumed flow reads it.
    m_consent = consent;
    m_taskCompletion.TrySetResult(true);
}

void AUserConsentPopup::OnDestroy() {
    // Has no effect after Close, which has already completed the wait.
    m_taskCompletion.TrySetException(std::make_exception_ptr(
        std::runtime_error("The user consent popup was destroyed before it was closed.")));
}

}  // namespace MirelModules::UserConsent
