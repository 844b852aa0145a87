#pragma once
// For the people who design the consent screens: shows one consent popup in the app's scene.
#include <string_view>

#include "engine/async/Task.h"
#include "engine/core/Scene.h"

namespace MirelModules::UserConsent {

// Makes `scene` the consent popup scene and runs ShowPopupAsync of the area named by `which`:
// "legal" (legal terms; shows nothing once they are accepted, which is logged) or "ads"
// (personalized ads). Any other name throws std::invalid_argument at once.
engine::Task<void> ShowConsentPopupForPreview(engine::Scene& scene, std::string_view which);

}  // namespace MirelModules::UserConsent
