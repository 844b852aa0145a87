/*
 * Turns the server settings into JSON text and back, and checks a selection before use. FromJson
 * starts from the default values and passes each key through a typed reader that overwrites a
 * field only when the key holds a value. A value of the wrong kind or out of range throws, so a
 * caller gets complete settings or none. ToJson writes the same keys that FromJson reads, with
 * enums as numbers. IsValid is a separate step that FromJson does not run.
 */
#include "modules/game_configuration/MirelConfigServerSettings.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "modules/game_configuration/ConfigData.h"
#include "modules/game_configuration/GeneratedFileSettings.h"
#include "modules/game_configuration/internal/JsonObjectText.h"

namespace MirelModules::GameConfiguration {

namespace {

using Json = nlohmann::json;

// Throws on every path, so a reader that calls it goes on to its get only with a value of the
// checked type.
[[noreturn]] void Refuse(const char* key, const char* wanted) {
    throw ConfigFormatError(std::string("The server settings' '") + key + "' is not " + wanted);
}

void Read(const Json& object, const char* key, std::string& out) {
    const auto found = object.find(key);
    // Absent and null both leave the output as it was, which is how a default survives.
    if (found == object.end() || found->is_null()) return;
    if (!found->is_string()) Refuse(key, "a text");
    out = found->get<std::string>();
}

void Read(const Json& object, const char* key, bool& out) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return;
    if (!found->is_boolean()) Refuse(key, "true or false");
    out = found->get<bool>();
}

// Whole numbers only, within [min, max]: a float or an out-of-range number is refused, not cut.
template <typename T>
void ReadWhole(const Json& object, const char* key, T& out, long long min, long long max) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return;
    if (!found->is_number_integer()) Refuse(key, "a whole number");
    const bool isUnsigned = found->is_number_unsigned();
    // Compared as unsigned before the cast, because a number above the signed range would wrap:
    // 18446744073709551615 would turn into -1. The cast of max needs a max that is not negative.
    if (isUnsigned && found->get<unsigned long long>() > static_cast<unsigned long long>(max)) {
        Refuse(key, "a whole number in range");
    }
    const long long value =
        isUnsigned ? static_cast<long long>(found->get<unsigned long long>()) : found->get<long long>();
    // Negative numbers skip the unsigned test above and are caught here, as is anything below min:
    // a requestTimeout of 0 fails against its minimum of 1.
    if (value < min || value > max) Refuse(key, "a whole number in range");
    out = static_cast<T>(value);
}

void Read(const Json& object, const char* key, EServerType& out) {
    // Seeded with the current value so that a missing key writes the same value back. The bounds 0
    // and 1 are the enum's two values, so a 2 is refused before it can be cast.
    std::int32_t value = static_cast<std::int32_t>(out);
    ReadWhole(object, key, value, 0, 1);
    out = static_cast<EServerType>(value);
}

}  // namespace

// Collects every problem instead of stopping at the first: default settings give both messages.
// Earlier contents of the list are dropped.
bool MirelConfigServerSettings::IsValid(std::vector<std::string>& errors) const {
    errors.clear();
    if (serverOptions.empty()) errors.emplace_back("At least 1 server option has to be set");
    if (IsNullOrWhiteSpace(selectedServerAppId)) {
        errors.emplace_back("the selected server option has to have 'appId' defined");
    }
    return errors.empty();
}

// Keys that are not asked for here are ignored.
MirelConfigServerSettings MirelConfigServerSettings::FromJson(std::string_view text) {
    const Json root = ParseJsonObject(text, "The server settings are one JSON object");
    constexpr long long kMaxSeconds = 3600;
    constexpr long long kMaxBytes = 1LL << 30;
    MirelConfigServerSettings settings;
    ReadWhole(root, "requestTimeout", settings.requestTimeout, 1, kMaxSeconds);
    ReadWhole(root, "configRequestTimeout", settings.configRequestTimeout, 1, kMaxSeconds);
    if (const auto options = root.find("serverOptions"); options != root.end() && !options->is_null()) {
        if (!options->is_array()) Refuse("serverOptions", "a list");
        for (const Json& entry : *options) {
            // Needed because find on a JSON value that is no object reports the key as absent, so
            // an entry such as 5 would otherwise become an option made of defaults.
            if (!entry.is_object()) Refuse("serverOptions", "a list of objects");
            // Made anew for each entry, so a key missing in one entry does not take over the value
            // of the entry before it.
            ConfigServerData option;
            Read(entry, "serverName", option.serverName);
            Read(entry, "appId", option.appId);
            Read(entry, "serverType", option.serverType);
            settings.serverOptions.push_back(std::move(option));
        }
    }
    Read(root, "selectedServerAppId", settings.selectedServerAppId);
    Read(root, "selectedServerType", settings.selectedServerType);
    ReadWhole(root, "selectedIndex", settings.selectedIndex, 0, std::numeric_limits<std::int32_t>::max());
    Read(root, "developmentServerUrl", settings.developmentServerUrl);
    Read(root, "productionServerUrl", settings.productionServerUrl);
    ReadWhole(root, "maxHandshakeResponseBytes", settings.maxHandshakeResponseBytes, 1, kMaxBytes);
    ReadWhole(root, "maxConfigResponseBytes", settings.maxConfigResponseBytes, 1, kMaxBytes);
    Read(root, "followRedirects", settings.followRedirects);
    return settings;
}

// Uses the ordered JSON type so that keys appear in the order they are added here; the plain type
// would sort them by name.
std::string MirelConfigServerSettings::ToJson() const {
    nlohmann::ordered_json root;
    root["requestTimeout"] = requestTimeout;
    root["configRequestTimeout"] = configRequestTimeout;
    // Set to an array explicitly so that an empty list is written as [] and not null. The
    // reference must not be used once another key is added to root, since the ordered type keeps
    // its members in a vector that may move.
    auto& options = root["serverOptions"] = nlohmann::ordered_json::array();
    for (const auto& option : serverOptions) {
        options.push_back({{"serverName", option.serverName},
                           {"appId", option.appId},
                           {"serverType", static_cast<std::int32_t>(option.serverType)}});
    }
    root["selectedServerAppId"] = selectedServerAppId;
    root["selectedServerType"] = static_cast<std::int32_t>(selectedServerType);
    root["selectedIndex"] = selectedIndex;
    root["developmentServerUrl"] = developmentServerUrl;
    root["productionServerUrl"] = productionServerUrl;
    root["maxHandshakeResponseBytes"] = maxHandshakeResponseBytes;
    root["maxConfigResponseBytes"] = maxConfigResponseBytes;
    root["followRedirects"] = followRedirects;
    return root.dump(4);
}

}  // namespace MirelModules::GameConfiguration
