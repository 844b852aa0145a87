#pragma once
// The mirel-config command line:
//   mirel-config fetch --server URL --app-id ID [--production] [--data-dir DIR]
//       runs a full load against the service and prints where the configuration came from
//       (service, cache or default) and its variant; exits 0 only for the service (3 cache,
//       4 default, 1 none, 2 usage)
//   mirel-config serve --dir DIR [--port N]
//       a local configuration service on 127.0.0.1 answering from the JSON files of DIR
//   mirel-config cached [--data-dir DIR]     shows the cached client id, data version and configuration
//   mirel-config clear [--config] [--user] [--data-dir DIR]
//       clears the configuration cache and/or the client id (both when neither is named)
// The data dir holds the same preferences store the game uses.
#include <ostream>
#include <string>
#include <vector>

namespace MirelTools {

// Runs the tool with the arguments after the program name; returns the exit code.
int RunMirelConfig(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace MirelTools
