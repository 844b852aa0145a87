#pragma once
// The scene the consent popups are shown in. The app sets it once its scene exists; showing a popup
// without one is an error.
#include "engine/core/Scene.h"

namespace MirelModules::UserConsent {

// nullptr when none is set.
engine::Scene* ConsentPopupScene();
// nullptr clears it (do so before the scene goes away).
void SetConsentPopupScene(engine::Scene* scene);

// Sets the scene for the helper's lifetime, then puts the previous one back.
class ScopedConsentPopupScene {
public:
    explicit ScopedConsentPopupScene(engine::Scene& scene);
    ~ScopedConsentPopupScene();
    ScopedConsentPopupScene(const ScopedConsentPopupScene&) = delete;
    ScopedConsentPopupScene& operator=(const ScopedConsentPopupScene&) = delete;

private:
    engine::Scene* m_previous;
};

}  // namespace MirelModules::UserConsent
