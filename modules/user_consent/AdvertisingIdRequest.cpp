#include "modules/user_consent/AdvertisingIdRequest.h"

#include <utility>

namespace MirelModules::UserConsent {

namespace {

bool DesktopRequest(const AdvertisingIdCallback&) { return false; }

AdvertisingIdRequest& InstalledRequest() {
    static AdvertisingIdRequest request = DesktopRequest;
    return request;
}

}  // namespace

const AdvertisingIdRequest& PlatformAdvertisingIdRequest() { return InstalledRequest(); }

void SetPlatformAdvertisingIdRequest(AdvertisingIdRequest request) {
    InstalledRequest() = request ? std::move(request) : AdvertisingIdRequest(DesktopRequest);
}

ScopedAdvertisingIdRequest::ScopedAdvertisingIdRequest(AdvertisingIdRequest request)
    : m_previous(PlatformAdvertisingIdRequest()) {
    SetPlatformAdvertisingIdRequest(std::move(request));
}

ScopedAdvertisingIdRequest::~ScopedAdvertisingIdRequest() {
    SetPlatformAdvertisingIdRequest(std::move(m_previous));
}

}  // namespace MirelModules::UserConsent
