/*
 * Keeps one unowned scene pointer for the whole process, which the consent flow reads when it
 * shows a popup.
 */
#include "modules/user_consent/ConsentPopupScene.h"

namespace MirelModules::UserConsent {

namespace {
engine::Scene* s_scene = nullptr;
}

engine::Scene* ConsentPopupScene() { return s_scene; }

void SetConsentPopupScene(engine::Scene* scene) { s_scene = scene; }

ScopedConsentPopupScene::ScopedConsentPopupScene(engine::Scene& scene) : m_previous(s_scene) {
    s_scene = &scene;
}

// The previous scene may be null, which leaves none set; nested helpers must end in reverse order.
ScopedConsentPopupScene::~ScopedConsentPopupScene() { s_scene = m_previous; }

}  // namespace MirelModules::UserConsent
