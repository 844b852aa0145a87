/*
 * Answers from IosDevice and the native authorization functions, keeping two pieces of
 * process-wide state: the cached system version, and the current authorization request behind a
 * mutex. RequestTrackingAuthorizationAsync goes through three checks, then starts a request or
 * joins the running one and waits on its task. OnTrackingAuthorizationReply or FailRunningRequest
 * finishes that task. The reply carries no status, so a caller learns the outcome by asking
 * IsTrackingAllowed afterwards.
 */
#include "modules/user_consent/IDFA.h"

#include <charconv>
#include <mutex>

#include "modules/user_consent/IosDevice.h"
#include "modules/user_consent/TaskCompletionSource.h"
#include "modules/user_consent/TrackingAuthorizationNative.h"

namespace MirelModules::UserConsent {

namespace {

// Empty until the first read; a version that could not be parsed is cached too, as 0.0, until
// ReloadSystemVersion.
std::optional<IDFA::SystemVersion>& s_systemVersion() {
    static std::optional<IDFA::SystemVersion> version;
    return version;
}

// The running authorization request. The native reply may arrive on another thread.
struct AuthorizationRequest {
    std::mutex mutex;
    // Stays set after it has finished: a completed source counts as no running request, and the
    // next call that asks replaces it.
    std::optional<TaskCompletionSource> m_trackingAuthorizationRequest;
};

AuthorizationRequest& s_request() {
    static AuthorizationRequest request;
    return request;
}

// from_chars accepts a minus sign and stops at the first foreign character, hence the last two
// checks: "-1" and "5b" both fail, as does a number too large for int.
bool ParseNumber(std::string_view text, int& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

// "14.5.1" gives major 14, minor 5 and further {1}; "15" gives 15.0. One bad part discards the
// whole version: "14." ends in an empty part and reads as 0.0.
IDFA::SystemVersion IDFA::SystemVersion::Parse(const std::optional<std::string>& text) {
    if (!text) return {};
    std::vector<int> parts;
    std::string_view rest(*text);
    while (true) {
        const std::size_t dot = rest.find('.');
        int number = 0;
        if (!ParseNumber(rest.substr(0, dot), number)) return {};
        parts.push_back(number);
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    SystemVersion version;
    version.major = parts[0];
    if (parts.size() > 1) version.minor = parts[1];
    if (parts.size() > 2) version.further.assign(parts.begin() + 2, parts.end());
    return version;
}

const IDFA::SystemVersion& IDFA::CurrentSystemVersion() {
    auto& version = s_systemVersion();
    if (!version) version = SystemVersion::Parse(IosDevice::SystemVersion());
    return *version;
}

void IDFA::ReloadSystemVersion() { s_systemVersion() = SystemVersion::Parse(IosDevice::SystemVersion()); }

bool IDFA::PassesAuthorizationGate(const SystemVersion& version) {
    // Compared as one version: 15.0 is later than 14.5 although its minor number is smaller.
    return version.major > 14 || (version.major == 14 && version.minor >= 5);
}

IDFA::TrackingAuthorizationStatus IDFA::Status() {
    return static_cast<TrackingAuthorizationStatus>(
        TrackingAuthorizationNative().GetTrackingAuthorizationStatusExtern());
}

bool IDFA::IsTrackingAllowed() const {
    // On 14.0 to 14.4 the status already decides here, although PassesAuthorizationGate does not
    // yet let the request be made.
    if (CurrentSystemVersion().major > 13) return Status() == TrackingAuthorizationStatus::AUTHORIZED;
    return IosDevice::AdvertisingTrackingEnabled();
}

engine::Task<void> IDFA::RequestTrackingAuthorizationAsync() {
    if (IsValid(IosDevice::AdvertisingIdentifier())) co_return;
    if (!PassesAuthorizationGate(CurrentSystemVersion())) co_return;
    if (Status() != TrackingAuthorizationStatus::NOT_DETERMINED) co_return;

    engine::Task<void> running;
    bool ask = false;
    {
        auto& request = s_request();
        std::lock_guard lock(request.mutex);
        auto& source = request.m_trackingAuthorizationRequest;
        // Replacing a running source would leave its waiter without an answer: join it instead.
        if (!source || source->task().IsCompleted()) {
            source.emplace();
            ask = true;
        }
        // The task is taken under the lock and awaited after it is released, so the reply can lock
        // the mutex to complete it.
        running = source->task();
    }
    // Called outside the lock: a native part that replies at once on this thread would otherwise
    // lock the same non-recursive mutex twice.
    if (ask) {
        try {
            TrackingAuthorizationNative().RequestTrackingAuthorizationExtern(
                &IDFA::OnTrackingAuthorizationReply);
        } catch (...) {
            // Fail this request and the ones that joined it, so the next call can ask again.
            FailRunningRequest(std::current_exception());
            throw;
        }
    }
    co_await running;
}

void IDFA::FailRunningRequest(std::exception_ptr error) {
    auto& request = s_request();
    std::lock_guard lock(request.mutex);
    if (request.m_trackingAuthorizationRequest)
        request.m_trackingAuthorizationRequest->TrySetException(error);
}

// Reply is a plain function pointer without a context argument, so the request is found through
// the static s_request().
void IDFA::OnTrackingAuthorizationReply() {
    auto& request = s_request();
    std::lock_guard lock(request.mutex);
    if (request.m_trackingAuthorizationRequest) request.m_trackingAuthorizationRequest->TrySetCompleted();
}

engine::Task<std::string> IDFA::GetInternal() {
    std::optional<std::string> identifier = IosDevice::AdvertisingIdentifier();
    co_return identifier ? *identifier : std::string(INVALID);
}

}  // namespace MirelModules::UserConsent
