#pragma once
// The studio's game talks to the modules only through these calls (C++14, no module header).
#include <string>

namespace studio {

// Starts the configuration client against `serverUrl` and analytics; the modules' log lines go to
// `logFile` through the host's sink.
void Start(const std::string& resources, const std::string& dataDir, const std::string& serverUrl,
           const std::string& logFile);
// Once a frame.
void Step();
bool ConfigurationArrived();
// The studio's own field "snakeTickMs" of the configuration that arrived; -1 when it has none.
int SnakeTickMs();
bool AnalyticsRunning();
int PendingEvents();
void ReportLevel(int level, int tickMs);
// Ends both modules within a second each; whether everything in flight ended.
bool Stop();
// The standard the glue was compiled with.
long GlueStandard();

}  // namespace studio
