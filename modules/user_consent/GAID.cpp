#include "modules/user_consent/GAID.h"

#include "engine/async/TaskCompletionSource.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/user_consent/AdvertisingIdRequest.h"

namespace MirelModules::UserConsent {

using Analytics::UserConsentDebug;

engine::Task<std::string> GAID::GetInternal() {
    engine::Task<std::string> answer;
    {
        // The completion source and the callback go out of scope before the wait, so a platform
        // that drops the callback unanswered frees this wait instead of keeping it alive forever.
        engine::TaskCompletionSourceOf<std::string> completion;
        answer = completion.task();
        // Only the first answer counts: a platform that calls back twice cannot fail the source.
        AdvertisingIdCallback callback = [completion](const std::optional<std::string>& identifier,
                                                      bool trackingEnabled,
                                                      const std::optional<std::string>& error) mutable {
            const bool noError = !error.has_value() || error->empty();
            if (noError && trackingEnabled && IsValid(identifier)) {
                completion.TrySetResult(*identifier);
                return;
            }
            if (!noError)
                UserConsentDebug::LogError("Error while getting Advertising Identifier:\n" + *error);
            completion.TrySetResult(INVALID);
        };
        // A copy stays with the request: an asynchronous platform may call it after this frame.
        const AdvertisingIdRequest request = PlatformAdvertisingIdRequest();
        if (!request(callback)) callback(std::string(INVALID), false, std::nullopt);
    }
    co_return co_await answer;
}

}  // namespace MirelModules::UserConsent
