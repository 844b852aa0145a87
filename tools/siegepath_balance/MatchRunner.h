#pragma once
// Plays matches as separate siegepath processes, a few at a time, each on a data dir and level log
// of its own under a scratch folder, and reads back what every level logged.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/siegepath_balance/LevelRecord.h"

namespace balance {

struct MatchPlan {
    std::string variant;
    int match = 0;
    unsigned seed = 0;
};

struct MatchRunSettings {
    std::filesystem::path siegepath;
    std::filesystem::path scratch;
    int levels = 1;
    int jobs = 1;
    std::optional<int> army;
};

struct MatchResults {
    // Every level of every match that ran to its end, in plan order.
    std::vector<LevelRecord> levels;
    // One text per match that failed (it ended with an error or its log did not read).
    std::vector<std::string> failures;
};

// `progress(done, total)` is called after each match ends.
MatchResults RunMatches(const std::vector<MatchPlan>& plan, const MatchRunSettings& settings,
                        const std::function<void(int, int)>& progress);

}  // namespace balance
