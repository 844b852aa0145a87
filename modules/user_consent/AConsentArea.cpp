/*
 * Keeps one yes/no answer in the preferences store with a cached copy, and runs the popup flow
 * that asks for it. Both the flow and a reset write through SetConsent, which updates store and
 * cache together. The flow is a coroutine that uses the area again after its wait, so the area
 * must outlive the running task.
 */
#include "modules/user_consent/AConsentArea.h"

#include <cctype>
#include <stdexcept>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/user_consent/AUserConsentPopup.h"
#include "modules/user_consent/ConsentPopupScene.h"
#include "modules/user_consent/UserConsentSettings.h"
#include "modules/user_consent/UserConsentTracker.h"

namespace MirelModules::UserConsent {

using Analytics::UserConsentDebug;

namespace {

std::string LowerCase(std::string text) {
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

engine::Scene& RequirePopupScene() {
    engine::Scene* scene = ConsentPopupScene();
    if (!scene) {
        throw std::logic_error(
            "No scene to show the user consent popup in: call SetConsentPopupScene first.");
    }
    return *scene;
}

void RequireTemplate(const engine::Template& recipe, const char* field, const std::string& name) {
    if (!recipe.IsEmpty()) return;
    throw std::runtime_error(
        std::string("The user consent settings' ") + field +
        (name.empty() ? std::string(" is not set.") : " names no known template (\"" + name + "\")."));
}

}  // namespace

AConsentArea::AConsentArea(std::shared_ptr<const UserConsentSettings> settings, PopupReference popup)
    : m_settings(std::move(settings)), m_popup(std::move(popup)) {
    // The parameter is empty after the move, so the check reads the member.
    if (!m_settings) throw std::invalid_argument("A consent area needs the user consent settings.");
    m_tracker = m_settings->Tracker();
    if (!m_tracker) throw std::invalid_argument("The user consent settings have no tracker.");
}

bool AConsentArea::Consent() {
    if (!m_cachedConsent) {
        // The default is cached but not written, so a user who was never asked still has no key
        // and Answer() stays nullopt.
        const int stored = engine::Preferences().GetInt(PrefsKey(), DefaultConsent() ? 1 : 0);
        m_cachedConsent = stored == 1;
    }
    return *m_cachedConsent;
}

std::optional<bool> AConsentArea::Answer() const {
    auto& prefs = engine::Preferences();
    const std::string key = PrefsKey();
    // GetInt alone could not tell a missing key from a stored 0. The cache is no help either,
    // since it may hold a mere default.
    if (!prefs.HasKey(key)) return std::nullopt;
    return prefs.GetInt(key, 0) == 1;
}

void AConsentArea::SetConsent(bool consent) {
    engine::Preferences().SetInt(PrefsKey(), consent ? 1 : 0);
    m_cachedConsent = consent;
}

// Writes the key even if none was stored before, so Answer() then gives the default instead of
// nullopt.
void AConsentArea::ResetConsent() { SetConsent(DefaultConsent()); }

engine::Task<void> AConsentArea::ShowPopupAsync() {
    const std::string logName = LogName();
    const std::string analyticsName = AnalyticsName();

    UserConsentDebug::Log(logName + " shown");
    m_tracker->OnPopupShown(analyticsName);
    m_onOpen.Invoke();

    engine::Scene& scene = RequirePopupScene();
    RequireTemplate(m_settings->Canvas(), "m_canvas", m_settings->CanvasName());
    engine::SceneObject& canvasObject = scene.Instantiate(m_settings->Canvas());
    canvasObject.SetName(CANVAS_OBJECT_NAME);
    // The canvas may be destroyed during the wait; the reference then tests false, where a plain
    // pointer would dangle.
    const engine::Ref<engine::SceneObject> canvas(canvasObject);

    EConsent answer = EConsent::CANCEL;
    std::exception_ptr failure;
    try {
        RequireTemplate(m_popup.recipe, m_popup.field.c_str(), m_popup.name);
        engine::SceneObject& popupObject = scene.Instantiate(m_popup.recipe, canvas.Get());
        auto* popupBehaviour = popupObject.GetBehaviour<AUserConsentPopup>();
        if (!popupBehaviour) {
            throw std::runtime_error("The root of the user consent popup template \"" +
                                     m_popup.recipe.Name() + "\" has no AUserConsentPopup.");
        }
        const engine::Ref<AUserConsentPopup> popup(popupBehaviour);
        co_await popup->WaitUntilClosed();
        // A popup destroyed while open fails the wait itself; this catches one that was closed and
        // then destroyed before the flow resumed.
        if (!popup)
            throw std::runtime_error("The user consent popup was destroyed before its answer was read.");
        answer = popup->Consent();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The canvas is removed first, then the caller gets the original exception.
        if (canvas && !canvas->IsDestroyPending()) canvas->GetScene().Destroy(*canvas);
        std::rethrow_exception(failure);
    }

    // CANCEL matches neither test, so the stored answer stays as it was, yet the button is still
    // logged and reported below.
    if (answer == EConsent::DENY) SetConsent(false);
    if (answer == EConsent::ACCEPT) SetConsent(true);
    const std::string answerName = ToString(answer);
    UserConsentDebug::Log(logName + " button pressed: " + answerName);
    m_tracker->OnPopupButtonPressed(analyticsName, LowerCase(answerName));

    if (canvas) canvas->GetScene().Destroy(*canvas);
    m_onClose.Invoke();
}

}  // namespace MirelModules::UserConsent
