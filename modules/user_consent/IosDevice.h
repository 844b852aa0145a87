#pragma once
// The iOS device facts the identifier for advertisers needs, each forwarded to a replaceable
// provider. Where no iOS device facts exist, DefaultProvider answers none, false and none.
#include <memory>
#include <optional>
#include <string>

namespace MirelModules::UserConsent {

class IosDevice {
public:
    class IProvider {
    public:
        virtual ~IProvider() = default;
        virtual std::optional<std::string> SystemVersion() const = 0;
        virtual bool AdvertisingTrackingEnabled() const = 0;
        virtual std::optional<std::string> AdvertisingIdentifier() const = 0;
    };

    class DefaultProvider final : public IProvider {
    public:
        std::optional<std::string> SystemVersion() const override { return std::nullopt; }
        bool AdvertisingTrackingEnabled() const override { return false; }
        std::optional<std::string> AdvertisingIdentifier() const override { return std::nullopt; }
    };

    static std::optional<std::string> SystemVersion() { return Provider().SystemVersion(); }
    static bool AdvertisingTrackingEnabled() { return Provider().AdvertisingTrackingEnabled(); }
    static std::optional<std::string> AdvertisingIdentifier() { return Provider().AdvertisingIdentifier(); }

    static const IProvider& Provider();
    // nullptr goes back to DefaultProvider.
    static void SetProvider(std::shared_ptr<const IProvider> provider);
};

}  // namespace MirelModules::UserConsent
