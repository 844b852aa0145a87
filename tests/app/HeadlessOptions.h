#pragma once
// Headless test runs of the whole app, each on a data dir of its own: named for the run and this
// process under the temp folder, so test processes running side by side never share a store.
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace game {

inline std::filesystem::path TestDataDir(const std::string& runName) {
    return std::filesystem::temp_directory_path() /
           ("siegepath-" + runName + "-" + std::to_string(::getpid()));
}

inline AppOptions HeadlessOptions(const std::string& runName, std::optional<unsigned> seed = std::nullopt) {
    AppOptions options;
    options.headless = true;
    options.seed = seed;
    options.dataDir = TestDataDir(runName).string();
    return options;
}

}  // namespace game
