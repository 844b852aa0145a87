/*
 * Puts a consent popup up during construction and later tells in words what became of it, judging
 * by the scene and the popup's task at the moment of asking.
 */
#include "app/run/ConsentPreview.h"

#include "engine/core/Scene.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Log.h"
#include "modules/user_consent/AConsentArea.h"
#include "modules/user_consent/ConsentPreview.h"
#include "modules/user_consent/UserConsentModule.h"

namespace game {

// Member order matters: the legal consent is read before the popup goes up, so an acceptance given
// in the popup is not mistaken for an earlier one.
ConsentPreview::ConsentPreview(engine::Scene& scene, std::string which)
    : m_scene(scene),
      m_which(std::move(which)),
      m_legalAcceptedBefore(MirelModules::UserConsent::UserConsentModule::LegalTerms().Consent()),
      m_shown(MirelModules::UserConsent::ShowConsentPopupForPreview(scene, m_which)) {
    m_shown.ContinueWith([](const engine::Task<void>& shown) {
        // Quitting with the popup still open takes it away unanswered; that is no fault.
        if (shown.IsFaulted() && !engine::AppLifecycle::HasQuit()) engine::Log::Exception(shown.Exception());
    });
}

// A canvas in the scene outranks the other reasons. Being answered is what remains once earlier
// acceptance and a faulted task are ruled out.
std::string ConsentPreview::Shown() const {
    using MirelModules::UserConsent::AConsentArea;
    const std::string popup = m_which == "legal" ? "the Legal Terms popup" : "the Personalized Ads popup";
    if (m_scene.FindObject(AConsentArea::CANVAS_OBJECT_NAME, true)) return popup;
    if (m_which == "legal" && m_legalAcceptedBefore)
        return "no consent popup: the legal terms are accepted already";
    if (m_shown.IsFaulted()) return "no consent popup: " + popup + " could not be shown";
    return "no consent popup: " + popup + " was answered";
}

}  // namespace game
