/*
 * Builds the analytics settings from a JSON resource and checks whether they can be used. Load
 * fetches the text; FromJson parses it and passes each known field through a SettingsReader, which
 * leaves absent fields at their defaults and throws on a field of the wrong kind. Load turns such
 * an exception into a log entry and nullptr, so its callers get fully read settings or none, while
 * direct callers of FromJson must catch it. IsValid is a separate step, since settings that were
 * read can still lack a key or token.
 */
#include "modules/analytics/framework/AnalyticsModuleSettings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/Resources.h"
#include "modules/analytics/framework/JsonNesting.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/framework/TrackerRegistry.h"

namespace MirelModules::Analytics {

namespace {

using Json = nlohmann::json;

// Ends the reading of the whole settings text. The message must not quote the value found, because
// Load writes it to the log.
[[noreturn]] void Refuse(std::string_view field, std::string_view expected) {
    throw std::runtime_error("\"" + std::string(field) + "\" must be " + std::string(expected));
}

// Reads the fields that are present; absent fields keep the value a new settings object has.
class SettingsReader {
public:
    // Keeps a reference, so the parsed root must outlive the reader; FromJson holds both as
    // locals, the root first.
    explicit SettingsReader(const Json& root) : m_root(root) {}

    // A null is not a boolean and is refused, unlike in the text fields; the number reader below
    // does the same.
    void Read(std::string_view field, bool& value) const {
        if (const Json* found = Find(field)) {
            if (!found->is_boolean()) Refuse(field, "true or false");
            value = found->get<bool>();
        }
    }
    void Read(std::string_view field, float& value) const {
        if (const Json* found = Find(field)) {
            if (!found->is_number()) Refuse(field, "a number");
            // Integers count as numbers too, so 30 and 30.0 read alike.
            value = static_cast<float>(found->get<double>());
        }
    }
    void Read(std::string_view field, std::string& value) const {
        if (const Json* found = Find(field)) {
            // Null empties the text, whereas an absent field keeps its default.
            if (found->is_null())
                value.clear();
            else if (found->is_string())
                value = found->get<std::string>();
            else
                Refuse(field, "a text");
        }
    }
    void Read(std::string_view field, std::optional<std::string>& value) const {
        if (const Json* found = Find(field)) {
            if (found->is_null())
                value.reset();
            else if (found->is_string())
                value = found->get<std::string>();
            else
                Refuse(field, "a text or null");
        }
    }
    // An enumeration by name or by number; only the listed values are accepted.
    template <typename E>
    void Read(std::string_view field, E& value, std::initializer_list<E> allowed) const {
        const Json* found = Find(field);
        if (!found) return;
        for (E candidate : allowed) {
            const bool byName = found->is_string() && found->get<std::string>() == ToString(candidate);
            // A number must be written as an integer: 1 is compared with the enumeration's values,
            // 1.0 is not.
            const bool byNumber = found->is_number_integer() &&
                                  found->get<std::int64_t>() == static_cast<std::int64_t>(candidate);
            if (byName || byNumber) {
                value = candidate;
                return;
            }
        }
        // Reached for an unlisted value and for a wrong type alike; the message lists the accepted
        // names, separated by commas.
        std::string names;
        for (E candidate : allowed) names += (names.empty() ? "" : ", ") + ToString(candidate);
        Refuse(field, "one of " + names);
    }
    // Stores the object as compact JSON text without checking its members. Null removes a default,
    // while an absent field keeps it.
    void ReadAttribution(std::string_view field, std::optional<std::string>& value) const {
        if (const Json* found = Find(field)) {
            if (found->is_null())
                value.reset();
            else if (found->is_object())
                value = found->dump();
            else
                Refuse(field, "an object or null");
        }
    }
    // A bad entry costs just that entry, logged and skipped, while a value that is not a list
    // refuses the settings as a whole. Trackers are added in the order of the list, and a
    // registered name listed twice is added twice.
    void ReadTrackers(std::string_view field,
                      std::vector<std::shared_ptr<AScriptableTracker>>& trackers) const {
        const Json* found = Find(field);
        if (!found || found->is_null()) return;
        if (!found->is_array()) Refuse(field, "a list of tracker asset names");
        for (const Json& entry : *found) {
            if (!entry.is_string()) {
                AnalyticsDebug::LogError(
                    "Analytics/Settings: a tracker entry is not an asset name and is left out.");
                continue;
            }
            const auto name = entry.get<std::string>();
            if (auto tracker = TrackerRegistry::Get(name)) {
                trackers.push_back(std::move(tracker));
            } else {
                AnalyticsDebug::LogError("Analytics/Settings: no tracker asset \"" + name +
                                         "\" is registered; it is left out.");
            }
        }
    }

private:
    // nullptr means the field is absent. A field that holds JSON null gives a pointer to that
    // null, so readers can treat the two cases differently.
    const Json* Find(std::string_view field) const {
        auto it = m_root.find(field);
        return it == m_root.end() ? nullptr : &*it;
    }
    const Json& m_root;
};

// Blank covers absent, empty and whitespace-only text. The character is taken as unsigned because
// isspace is undefined for most negative values.
bool IsBlank(const std::optional<std::string>& text) {
    return !text ||
           std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

std::shared_ptr<AnalyticsModuleSettings> AnalyticsModuleSettings::FromJson(std::string_view text) {
    // Nesting is checked on the raw text before the parser builds anything from it, so a text that
    // is too deep is refused early.
    if (JsonNesting::TooDeep(text)) throw std::runtime_error(JsonNesting::TooDeepMessage());
    // With exceptions off, a syntax error gives a discarded value, and the messages below quote
    // none of the text.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) throw std::runtime_error("the text is not JSON");
    if (!root.is_object()) throw std::runtime_error("the text is not a JSON object");

    auto settings = std::make_shared<AnalyticsModuleSettings>();
    auto& s = *settings;
    const SettingsReader read(root);
    read.Read("maxSessionPauseTime", s.maxSessionPauseTime);
    read.Read("amplitudeApiKey", s.amplitudeApiKey);
    read.Read("enableAmplitudeLogs", s.enableAmplitudeLogs);
    read.Read("trackCarrier", s.trackCarrier);
    read.Read("trackAdvertisingId", s.trackAdvertisingId);
    read.Read("trackCity", s.trackCity);
    read.Read("trackIPAddress", s.trackIPAddress);
    read.Read("trackIDFV", s.trackIDFV);
    read.Read("trackIDFA", s.trackIDFA);
    read.Read("trackCountry", s.trackCountry);
    read.Read("enableFacebook", s.enableFacebook);
    read.Read("facebookAppId", s.facebookAppId);
    read.Read("enableFirebaseAndroid", s.enableFirebaseAndroid);
    read.Read("enableFirebaseIOS", s.enableFirebaseIOS);
    read.Read("enableAdjust", s.enableAdjust);
    read.Read("adjustIosAppToken", s.adjustIosAppToken);
    read.Read("adjustAndroidAppToken", s.adjustAndroidAppToken);
    read.Read("adjustEnvironment", s.adjustEnvironment,
              {EAdjustEnvironment::Sandbox, EAdjustEnvironment::Production});
    read.Read("adjustLogLevel", s.adjustLogLevel,
              {EAdjustLogLevel::Verbose, EAdjustLogLevel::Debug, EAdjustLogLevel::Info, EAdjustLogLevel::Warn,
               EAdjustLogLevel::Error, EAdjustLogLevel::Assert, EAdjustLogLevel::Suppress});
    read.Read("adjustSigSdkFile", s.adjustSigSdkFile);
    read.Read("maxWaitForInstallParameters", s.maxWaitForInstallParameters);
    read.Read("simulateDelayForInstallParameters", s.simulateDelayForInstallParameters);
    read.ReadAttribution("desktopAttribution", s.desktopAttribution);
    read.Read("amplitudeServerUrl", s.amplitudeServerUrl);
    // Read last, so a refused field above ends the reading before a tracker is looked up in the
    // registry.
    read.ReadTrackers("trackers", s.trackers);
    return settings;
}

std::shared_ptr<AnalyticsModuleSettings> AnalyticsModuleSettings::Load() {
    const auto text = engine::Resources::LoadText(RESOURCE_PATH);
    // A missing resource gives nullptr without a log entry here; unreadable settings give nullptr
    // with one.
    if (!text) return nullptr;
    try {
        return FromJson(*text);
    } catch (const std::exception& error) {
        // The reason names a field and what it should hold, never the field's value (keys stay private).
        AnalyticsDebug::LogError("Analytics/Settings could not be read: " + std::string(error.what()));
        return nullptr;
    }
}

// Collects the problems instead of stopping at the first. The Facebook and Adjust checks apply
// when those services are enabled, the Amplitude key check in any case.
bool AnalyticsModuleSettings::IsValid(std::vector<std::string>& errors) {
    m_errors.clear();
    if (IsBlank(amplitudeApiKey)) m_errors.emplace_back("Invalid Amplitude key.");
    if (enableFacebook && IsBlank(facebookAppId)) m_errors.emplace_back("Invalid Facebook App Id.");
    if (enableAdjust && IsBlank(AdjustAppToken())) m_errors.emplace_back("Adjust app token cannot be empty");
    // The caller's list is replaced, not extended, so earlier entries in it are lost.
    errors = m_errors;
    return m_errors.empty();
}

// Adds to the kept list without clearing it, so an entry made here lasts until the next IsValid
// call and does not reach a list that was copied out before.
void AnalyticsModuleSettings::CheckAdjustSignatureFile() {
    if (!adjustSigSdkFile || adjustSigSdkFile->empty())
        m_errors.emplace_back("Missing Adjust Signature SDK File");
}

}  // namespace MirelModules::Analytics
