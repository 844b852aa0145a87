#pragma once
// The base of the configuration loaders, and the parser that turns a downloaded or built-in text
// into a configuration record, reports its variant to the tracker and hands it to the caller.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modules/game_configuration/AConfigData.h"
#include "modules/game_configuration/ConfigFormatError.h"
#include "modules/game_configuration/GameConfigurationTracker.h"

namespace MirelModules::GameConfiguration {

class ADataLoader {
public:
    explicit ADataLoader(
        std::shared_ptr<GameConfigurationTracker> tracker = GameConfigurationTracker::Instance())
        : m_tracker(std::move(tracker)) {}
    virtual ~ADataLoader() = default;

    const std::shared_ptr<GameConfigurationTracker>& tracker() const { return m_tracker; }
    void SetTracker(std::shared_ptr<GameConfigurationTracker> tracker) { m_tracker = std::move(tracker); }

    // Passes the name of the configuration in use to the tracker (when there is one).
    void SetCurrentConfig(const std::string& config) {
        if (m_tracker) m_tracker->SetCurrentConfig(config);
    }

    virtual bool IsValid(std::vector<std::string>& errors) const = 0;

protected:
    std::shared_ptr<GameConfigurationTracker> m_tracker;
};

class IGenericServerDataParser {
public:
    virtual ~IGenericServerDataParser() = default;
    virtual void ParseAndReport(std::string_view configJson) = 0;
    // Parses now (the configuration becomes current) and returns the step that reports it, so a
    // caller can act between the two. Throws when the text does not parse.
    virtual std::function<void()> Parse(std::string_view configJson) = 0;
};

// T is a configuration record with `static std::shared_ptr<T> Parse(std::string_view)`.
// A host may say why a configuration that reads cannot be played (`Unplayable`, "" when it can,
// e.g. "has no settings"): such a text is refused like one that does not read, so a loader neither
// caches it nor hands it on.
template <typename T>
class JsonDataParser final : public IGenericServerDataParser {
public:
    using OnLoaded = std::function<void(std::shared_ptr<T>)>;
    using Unplayable = std::function<std::string(const T&)>;

    JsonDataParser(OnLoaded onLoaded, std::shared_ptr<GameConfigurationTracker> tracker,
                   Unplayable unplayable = {})
        : m_onLoaded(std::move(onLoaded)),
          m_tracker(std::move(tracker)),
          m_unplayable(std::move(unplayable)) {}

    // Parses the text (it becomes the current configuration), reports its variant, hands it on.
    // A text that does not parse throws; then neither the tracker nor the callback hears of it.
    void ParseAndReport(std::string_view configJson) override { Parse(configJson)(); }

    std::function<void()> Parse(std::string_view configJson) override {
        const auto previous = AConfigData::Current();
        std::shared_ptr<T> config = T::Parse(configJson);
        if (const std::string reason = m_unplayable ? m_unplayable(*config) : std::string();
            !reason.empty()) {
            // The refused text does not stay the one the typed lookups read.
            AConfigData::RestoreCurrent(previous);
            throw ConfigFormatError("The configuration " + reason);
        }
        return [config, onLoaded = m_onLoaded, tracker = m_tracker] {
            if (tracker) tracker->SetCurrentConfig(config->variant);
            if (onLoaded) onLoaded(config);
        };
    }

private:
    OnLoaded m_onLoaded;
    std::shared_ptr<GameConfigurationTracker> m_tracker;
    Unplayable m_unplayable;
};

}  // namespace MirelModules::GameConfiguration
