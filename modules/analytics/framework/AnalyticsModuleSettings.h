#pragma once
// The authored settings of the analytics module: keys and switches of the analytics services,
// session and attribution timings, and the trackers the module serves. Read from the built-in
// resource "Analytics/Settings" (a JSON object whose keys are the field names below; `trackers`
// is a list of tracker asset names, created through TrackerRegistry).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/analytics/framework/AScriptableTracker.h"

namespace MirelModules::Analytics {

enum class EAdjustEnvironment : std::int32_t { Sandbox = 0, Production = 1 };
enum class EAdjustLogLevel : std::int32_t {
    Verbose = 1,
    Debug = 2,
    Info = 3,
    Warn = 4,
    Error = 5,
    Assert = 6,
    Suppress = 7,
};

std::string ToString(EAdjustEnvironment environment);
std::string ToString(EAdjustLogLevel logLevel);

class AnalyticsModuleSettings {
public:
    static constexpr std::string_view RESOURCE_PATH = "Analytics/Settings";

    // In seconds, the maximum time a game is allowed to be paused before a session is considered complete.
    float maxSessionPauseTime = 300.0f;
    std::string amplitudeApiKey;
    bool enableAmplitudeLogs = false;
    bool trackCarrier = false;
    bool trackAdvertisingId = true;
    bool trackCity = true;
    bool trackIPAddress = true;
    bool trackIDFV = true;
    bool trackIDFA = true;
    bool trackCountry = true;
    bool enableFacebook = true;
    std::string facebookAppId;
    bool enableFirebaseAndroid = false;
    bool enableFirebaseIOS = false;
    bool enableAdjust = true;
    std::optional<std::string> adjustIosAppToken;
    std::optional<std::string> adjustAndroidAppToken;
    EAdjustEnvironment adjustEnvironment = EAdjustEnvironment::Sandbox;
    EAdjustLogLevel adjustLogLevel = EAdjustLogLevel::Verbose;
    // Path of the Adjust signature library file (only for iOS); read by the authoring check alone.
    std::optional<std::string> adjustSigSdkFile;
    float maxWaitForInstallParameters = 60.0f;
    float simulateDelayForInstallParameters = 0.0f;
    std::vector<std::shared_ptr<AScriptableTracker>> trackers;

    // Desktop builds only: the attribution the local attribution client reports, as the JSON
    // object text of its fields; none reports no attribution.
    std::optional<std::string> desktopAttribution;
    // Desktop and web builds only: where the Amplitude client sends its events (the service's HTTP
    // API, or a collector); empty sends nothing and writes analytics.jsonl.
    std::string amplitudeServerUrl;

    // This is the Android build: the iOS fields are kept but not read.
    bool IsFirebaseEnabled() const { return enableFirebaseAndroid; }
    const std::optional<std::string>& AdjustAppToken() const { return adjustAndroidAppToken; }

    // The settings from the built-in resources, or nullptr when there is no such resource or it
    // cannot be read (logged). Trackers whose asset is not registered are left out with an error.
    static std::shared_ptr<AnalyticsModuleSettings> Load();
    // The same from a JSON text; throws std::runtime_error with the reason when it cannot be read.
    static std::shared_ptr<AnalyticsModuleSettings> FromJson(std::string_view text);

    // Authoring checks; not run when the app runs. The result is true exactly when errors is empty.
    bool IsValid(std::vector<std::string>& errors);
    // Adds "Missing Adjust Signature SDK File" to the errors of the last validation when no file is set.
    void CheckAdjustSignatureFile();
    const std::vector<std::string>& Errors() const { return m_errors; }

private:
    std::vector<std::string> m_errors;
};

}  // namespace MirelModules::Analytics
