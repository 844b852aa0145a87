#pragma once
// What a designer compares between variants: per variant, how often blue won, how long battles
// lasted, how levels ended, and how much each side's weapons shot and killed.
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/siegepath_balance/LevelRecord.h"

namespace balance {

struct VariantSummary {
    std::string variant;
    int matches = 0;
    int levels = 0;
    int wins = 0;
    double medianBattleSeconds = 0.0;
    double p90BattleSeconds = 0.0;
    int timeUps = 0;
    int castleFalls = 0;
    WeaponCounts shots;
    WeaponCounts kills;
};

// One summary per variant, in the order the variants first appear in `records`.
std::vector<VariantSummary> Summarize(const std::vector<LevelRecord>& records);

// The nearest-rank percentile (0 < p <= 100) of `values`; 0 for none.
double Percentile(std::vector<double> values, double p);

void PrintTable(std::ostream& out, const std::vector<VariantSummary>& summaries);
// A header and one row per level, in the order of `records`.
void WriteCsv(std::ostream& out, const std::vector<LevelRecord>& records);

}  // namespace balance
