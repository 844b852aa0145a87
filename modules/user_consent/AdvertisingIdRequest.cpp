/*
 * Holds one process-wide request function and a flag telling whether it was installed or is the
 * built-in desktop one. Both change together in the setter, which the scoped helper uses to
 * install and to restore.
 */
#include "modules/user_consent/AdvertisingIdRequest.h"

#include <utility>

namespace MirelModules::UserConsent {

namespace {

bool DesktopRequest(const AdvertisingIdCallback&) { return false; }

AdvertisingIdRequest& InstalledRequest() {
    static AdvertisingIdRequest request = DesktopRequest;
    return request;
}

bool& Installed() {
    static bool installed = false;
    return installed;
}

}  // namespace

const AdvertisingIdRequest& PlatformAdvertisingIdRequest() { return InstalledRequest(); }

void SetPlatformAdvertisingIdRequest(AdvertisingIdRequest request) {
    // Read before the move on the next line, which would leave the function unspecified.
    Installed() = static_cast<bool>(request);
    InstalledRequest() = request ? std::move(request) : AdvertisingIdRequest(DesktopRequest);
}

bool HasPlatformAdvertisingIdRequest() { return Installed(); }

// With nothing installed, an empty function is remembered instead of the desktop one, so restoring
// it also turns the flag back to false.
ScopedAdvertisingIdRequest::ScopedAdvertisingIdRequest(AdvertisingIdRequest request)
    : m_previous(HasPlatformAdvertisingIdRequest() ? PlatformAdvertisingIdRequest()
                                                   : AdvertisingIdRequest()) {
    SetPlatformAdvertisingIdRequest(std::move(request));
}

ScopedAdvertisingIdRequest::~ScopedAdvertisingIdRequest() {
    SetPlatformAdvertisingIdRequest(std::move(m_previous));
}

}  // namespace MirelModules::UserConsent
