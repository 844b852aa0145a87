#pragma once
// The configuration module run from a host's own loop, for a game without this engine:
//
//   GameConfigurationHost::Initialize({.resourceRoot = "res", .dataDirectory = "save"});
//   MirelConfigServerDataLoader loader(settings, fileSettings);
//   loader.LoadAsync<ConfigData>(onLoaded);          // answers through its callbacks
//   while (running) { ...; GameConfigurationHost::Step(); }   // once a frame
//   GameConfigurationHost::Shutdown(2.0);            // lets requests in flight end, at most 2 s
//
// Reading a configuration and the typed lookups need none of this; the remote client's requests
// do. Main thread only.
#include "engine/core/HostLoop.h"

namespace MirelModules::GameConfiguration {

class GameConfigurationHost {
public:
    // Joins the host loop (engine/core/HostLoop.h) and runs the remote client's requests in it.
    static void Initialize(const engine::HostOptions& options = {});
    static bool IsInitialized();
    // One frame: requests advance and their callbacks run here.
    static void Step();
    // Runs frames until no request is in flight or `timeLimitSeconds` have passed, then leaves the
    // loop; a request still in flight fails when the loop goes. Returns whether every request had
    // ended.
    static bool Shutdown(double timeLimitSeconds);
};

}  // namespace MirelModules::GameConfiguration
