#pragma once
// The analytics module run from a host's own loop, for a game without this engine:
//
//   AnalyticsHost::Initialize({.resourceRoot = "res", .dataDirectory = "save"}, std::nullopt,
//                             [](bool started) { ... });
//   while (running) { ...; AnalyticsHost::Step(); }   // once a frame: sessions, queue, sends
//   AnalyticsHost::Shutdown(2.0);                     // the session ends, sends in flight finish
//
// The module's own trackers (the session tracker, the consent tracker) are registered here when
// the host has not; a host registers its own before Initialize. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/HostLoop.h"

namespace MirelModules::Analytics {

class AnalyticsHost {
public:
    // Joins the host loop (engine/core/HostLoop.h), makes the module's object there and starts it
    // (AnalyticsModule::Initialize). onStarted (optional) is called once the start-up has ended:
    // true when the module runs, false when it failed (the failure is logged).
    static void Initialize(const engine::HostOptions& options = {},
                           std::optional<std::string> customUserId = std::nullopt,
                           std::function<void(bool started)> onStarted = {});
    static bool IsInitialized();
    static void Step();
    // The app's quit: the session ends and the events are handed to the services; frames run
    // until no web request is in flight or `timeLimitSeconds` have passed; then the module's object
    // goes, the HTTP sender stops and the loop is left. Returns whether everything in flight had
    // ended. What is still queued or unsent stays in the store for the next start.
    static bool Shutdown(double timeLimitSeconds);
};

}  // namespace MirelModules::Analytics
