/*
 * Holds the one provider behind IosDevice's static getters, created at first use and exchanged by
 * SetProvider.
 */
#include "modules/user_consent/IosDevice.h"

#include <utility>

namespace MirelModules::UserConsent {

namespace {

std::shared_ptr<const IosDevice::IProvider>& InstalledProvider() {
    static std::shared_ptr<const IosDevice::IProvider> provider =
        std::make_shared<IosDevice::DefaultProvider>();
    return provider;
}

}  // namespace

// The reference is good only while that provider stays installed or has another owner.
const IosDevice::IProvider& IosDevice::Provider() { return *InstalledProvider(); }

void IosDevice::SetProvider(std::shared_ptr<const IProvider> provider) {
    InstalledProvider() = provider ? std::move(provider) : std::make_shared<DefaultProvider>();
}

}  // namespace MirelModules::UserConsent
