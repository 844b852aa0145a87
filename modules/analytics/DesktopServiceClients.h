#pragma once
// The embedded default service clients of the desktop build: every call is appended as one JSON
// line to analytics.jsonl in the data directory, so a developer can read exactly what the game
// reports. Keys and tokens are recorded only as being set, never by value. Without a data
// directory nothing is written.
//
// With an analytics server (SetAnalyticsServer, or "amplitudeServerUrl" in the analytics settings)
// the Amplitude client sends its events there instead (AmplitudeHttpClient); the log then shows its
// set-up calls only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "modules/analytics/AmplitudeSender.h"

namespace MirelModules::Analytics {

// The app calls this at start-up (its --data-dir). An empty path writes nothing.
void SetDataDirectory(const std::filesystem::path& directory);
std::filesystem::path DataDirectory();
// <data dir>/analytics.jsonl, or empty when no data directory is set.
std::filesystem::path AnalyticsLogPath();
// Where the lines go instead of the file, each without its line end (a browser page's console);
// an empty function goes back to the file. Called on whichever thread made the call.
void SetLineSink(std::function<void(const std::string&)> sink);

// The analytics server of this run (an http(s) address; one without a path gets "/2/httpapi"),
// taken at the Amplitude client's Init. std::nullopt leaves it to the settings; an empty text sends
// nothing, whatever they say.
void SetAnalyticsServer(std::optional<std::string> address);
std::optional<std::string> AnalyticsServer();
// How the desktop client batches and retries (tests and tools); taken at its Init.
void SetDesktopSenderOptions(const AmplitudeSenderOptions& options);
class AmplitudeHttpClient;
// The desktop client's sender while it sends; nullptr when it writes the log.
AmplitudeHttpClient* DesktopAmplitudeSender();
// Ends the desktop client's sending before the preferences store goes: what was not accepted stays
// stored for the next run (a batch in flight is sent again then). The host calls it at its end.
void StopSendingAnalytics();

}  // namespace MirelModules::Analytics
