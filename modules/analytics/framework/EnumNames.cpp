/*
 * Gives the enumerations of the analytics module their text names, for log messages and for
 * matching enumeration names in the settings. Each ToString covers the listed values in a switch
 * and passes any other number to Digits. They stand in the namespace of the enumerations, where
 * the log templates find them by argument-dependent lookup.
 */
#include <string>

#include "modules/analytics/framework/AnalyticsModuleSettings.h"
#include "modules/analytics/framework/EProgressionEvent.h"
#include "modules/analytics/framework/ETrackingEndpoint.h"

namespace MirelModules::Analytics {

namespace {
std::string Digits(std::int32_t value) { return std::to_string(value); }
}  // namespace

std::string ToString(ETrackingEndpoint endPoint) {
    switch (endPoint) {
        case ETrackingEndpoint::AMPLITUDE:
            return "AMPLITUDE";
        case ETrackingEndpoint::FIREBASE:
            return "FIREBASE";
        case ETrackingEndpoint::ADJUST:
            return "ADJUST";
    }
    // Without a default case, compilers can warn about an enumerator the switch misses. Unlisted
    // numbers end up here: 1 gives "1".
    return Digits(static_cast<std::int32_t>(endPoint));
}

std::string ToString(EProgressionEvent progressionEvent) {
    switch (progressionEvent) {
        case EProgressionEvent::D3PROGRESSION_TOP_5:
            return "D3PROGRESSION_TOP_5";
        case EProgressionEvent::D3PROGRESSION_TOP_20:
            return "D3PROGRESSION_TOP_20";
        case EProgressionEvent::D3PROGRESSION_TOP_50:
            return "D3PROGRESSION_TOP_50";
    }
    // 3020 is named above, while 3021 comes out as "3021".
    return Digits(static_cast<std::int32_t>(progressionEvent));
}

// SettingsReader compares settings text with these names, so renaming one makes settings that use
// the old name unreadable.
std::string ToString(EAdjustEnvironment environment) {
    switch (environment) {
        case EAdjustEnvironment::Sandbox:
            return "Sandbox";
        case EAdjustEnvironment::Production:
            return "Production";
    }
    return Digits(static_cast<std::int32_t>(environment));
}

// These names are matched against settings text too, and appear in the refusal message.
std::string ToString(EAdjustLogLevel logLevel) {
    switch (logLevel) {
        case EAdjustLogLevel::Verbose:
            return "Verbose";
        case EAdjustLogLevel::Debug:
            return "Debug";
        case EAdjustLogLevel::Info:
            return "Info";
        case EAdjustLogLevel::Warn:
            return "Warn";
        case EAdjustLogLevel::Error:
            return "Error";
        case EAdjustLogLevel::Assert:
            return "Assert";
        case EAdjustLogLevel::Suppress:
            return "Suppress";
    }
    return Digits(static_cast<std::int32_t>(logLevel));
}

}  // namespace MirelModules::Analytics
