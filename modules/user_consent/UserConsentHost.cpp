/*
 * Runs consent popups and identifier requests from a loop the host drives, turning each task into
 * a callback. Initialize joins the loop, hands its scene to the popups and sets the module up;
 * Step then advances the loop. ShowPopup keeps a count of running flows, and Shutdown runs frames
 * until that count is zero or the time is up.
 */
#include "modules/user_consent/UserConsentHost.h"

#include <exception>
#include <utility>

#include "engine/async/WhenDone.h"
#include "engine/core/Scene.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/user_consent/AConsentArea.h"
#include "modules/user_consent/ConsentPopupScene.h"
#include "modules/user_consent/UserConsentModule.h"

namespace MirelModules::UserConsent {

using Analytics::UserConsentDebug;

namespace {
engine::HostLoopEntry s_entry;
int s_flowsRunning = 0;

void LogFailure(std::exception_ptr failure) { UserConsentDebug::LogException(std::move(failure)); }
}  // namespace

bool UserConsentHost::Initialize(const engine::HostOptions& options) {
    // A repeated call keeps the joined loop and its scene, ignoring the new options, but runs the
    // module set-up again. After a false return the host can therefore simply call Initialize once
    // more.
    if (!s_entry.Joined()) SetConsentPopupScene(&s_entry.Join(options).GetScene());
    try {
        UserConsentModule::Initialize();
        return true;
    } catch (const std::exception& failure) {
        UserConsentDebug::LogException(failure);
        return false;
    }
}

bool UserConsentHost::IsInitialized() { return s_entry.Joined(); }

void UserConsentHost::Step() { s_entry.Step(); }

bool UserConsentHost::Shutdown(double timeLimitSeconds) {
    if (!s_entry.Joined()) return true;
    const bool ended = s_entry.RunUntil([] { return s_flowsRunning == 0; }, timeLimitSeconds);
    // The popups let go of the scene before the loop that supplied it is left.
    SetConsentPopupScene(nullptr);
    s_entry.Leave();
    return ended;
}

void UserConsentHost::ShowPopup(AConsentArea& area, std::function<void(bool completed)> onDone) {
    // Counted before the flow starts, since accepted legal terms give a task that is already
    // complete: the count goes 0, 1, 0 and not below zero.
    ++s_flowsRunning;
    engine::WhenDone<void>(area.ShowPopupAsync(), [onDone = std::move(onDone)](const engine::Task<>& flow) {
        // Lowered ahead of onDone, so the flow that just ended no longer counts while the host's
        // callback runs.
        --s_flowsRunning;
        if (flow.IsFaulted()) LogFailure(flow.Exception());
        if (onDone) onDone(flow.IsCompletedSuccessfully());
    });
}

void UserConsentHost::GetAdvertisingId(std::function<void(const std::string& id)> onDone) {
    // These requests are not counted in s_flowsRunning, so Shutdown does not wait for them.
    engine::WhenDone<std::string>(
        UserConsentModule::AdvertisingIdentifier().GetAsync(),
        [onDone = std::move(onDone)](const engine::Task<std::string>& request) {
            // Result is read only after success; a request that failed still reaches onDone, with
            // an empty string.
            const std::string id = request.IsCompletedSuccessfully() ? request.Result() : std::string();
            if (request.IsFaulted()) LogFailure(request.Exception());
            if (onDone) onDone(id);
        });
}

}  // namespace MirelModules::UserConsent
