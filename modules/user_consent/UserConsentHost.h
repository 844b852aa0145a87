#pragma once
// The consent module run from a host's own loop, for a game without this engine, with callback
// forms of its awaitable calls:
//
//   UserConsentHost::Initialize({.resourceRoot = "res", .dataDirectory = "save"});
//   UserConsentHost::ShowPopup(UserConsentModule::LegalTerms(), [](bool shown) { ... });
//   UserConsentHost::GetAdvertisingId([](const std::string& id) { ... });
//   while (running) { ...; UserConsentHost::Step(); }   // once a frame
//   UserConsentHost::Shutdown(1.0);
//
// The popups are the host's own templates, registered with UserConsentTemplates before Initialize
// (the settings name them); they are made in the host loop's scene. Main thread only.
#include <functional>
#include <string>

#include "engine/core/HostLoop.h"

namespace MirelModules::UserConsent {

class AConsentArea;

class UserConsentHost {
public:
    // Joins the host loop (engine/core/HostLoop.h), shows the popups in its scene and sets the
    // module up (UserConsentModule::Initialize; a failure is logged and false is returned).
    static bool Initialize(const engine::HostOptions& options = {});
    static bool IsInitialized();
    static void Step();
    // Runs frames until no popup flow is running or `timeLimitSeconds` have passed, then leaves the
    // loop. Returns whether every flow had ended.
    static bool Shutdown(double timeLimitSeconds);

    // AConsentArea::ShowPopupAsync; onDone(true) once the flow is over, onDone(false) when it
    // failed (logged).
    static void ShowPopup(AConsentArea& area, std::function<void(bool completed)> onDone);
    // AAdvertisingIdentifier::GetAsync; onDone gets the identifier (the all-zero one when none).
    static void GetAdvertisingId(std::function<void(const std::string& id)> onDone);
};

}  // namespace MirelModules::UserConsent
