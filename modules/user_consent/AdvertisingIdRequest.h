#pragma once
// The platform's advertising identifier request, as GAID uses it. A request takes a callback that
// receives (identifier, tracking-enabled flag, error text) and returns false when the platform cannot
// provide an identifier at all; the callback may then never be called. A platform may call the
// callback on any thread.
//
// The desktop platform has no advertising identifier, so its request always answers false. Tests and
// other platforms install their own request.
#include <functional>
#include <optional>
#include <string>

namespace MirelModules::UserConsent {

using AdvertisingIdCallback =
    std::function<void(const std::optional<std::string>& identifier, bool trackingEnabled,
                       const std::optional<std::string>& error)>;
using AdvertisingIdRequest = std::function<bool(AdvertisingIdCallback callback)>;

// The request in use (the desktop one until another is installed).
const AdvertisingIdRequest& PlatformAdvertisingIdRequest();
// Installs a request; an empty function goes back to the desktop one.
void SetPlatformAdvertisingIdRequest(AdvertisingIdRequest request);
// Whether a platform request is installed: false on the desktop, which has no advertising identifier.
bool HasPlatformAdvertisingIdRequest();

// Installs a request for the helper's lifetime, then puts the previous one back.
class ScopedAdvertisingIdRequest {
public:
    explicit ScopedAdvertisingIdRequest(AdvertisingIdRequest request);
    ~ScopedAdvertisingIdRequest();
    ScopedAdvertisingIdRequest(const ScopedAdvertisingIdRequest&) = delete;
    ScopedAdvertisingIdRequest& operator=(const ScopedAdvertisingIdRequest&) = delete;

private:
    AdvertisingIdRequest m_previous;
};

}  // namespace MirelModules::UserConsent
