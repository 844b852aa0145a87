#pragma once
// The embedded default service clients of the desktop build: every call is appended as one JSON
// line to analytics.jsonl in the data directory, so a developer can read exactly what the game
// reports. Keys and tokens are recorded only as being set, never by value. Without a data
// directory nothing is written.
#include <filesystem>
#include <functional>
#include <string>

namespace MirelModules::Analytics {

// The app calls this at start-up (its --data-dir). An empty path writes nothing.
void SetDataDirectory(const std::filesystem::path& directory);
std::filesystem::path DataDirectory();
// <data dir>/analytics.jsonl, or empty when no data directory is set.
std::filesystem::path AnalyticsLogPath();
// Where the lines go instead of the file, each without its line end (a browser page's console);
// an empty function goes back to the file. Called on whichever thread made the call.
void SetLineSink(std::function<void(const std::string&)> sink);

}  // namespace MirelModules::Analytics
