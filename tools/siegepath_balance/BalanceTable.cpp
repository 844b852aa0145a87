/*
 * Turns level records into a comparison of variants. Summarize folds the records into one
 * VariantSummary per variant, taking its median and 90th percentile from Percentile, and
 * PrintTable lays the summaries out as aligned text. WriteCsv bypasses the summaries and writes
 * the raw records. Side 0 is blue and 1 is red, weapon 0 is the ballista and 1 the catapult; the
 * loops and column titles rely on that order.
 */
#include "tools/siegepath_balance/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>

namespace balance {

// Takes a copy because it sorts. The result is a value from the list, not an interpolation: for 5
// values, p = 50 gives rank ceil(2.5) = 3, the middle one, and p = 90 gives ceil(4.5) = 5, the
// largest.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    // Ranks count from 1. The clamp keeps p = 0 from producing index -1, and it needs the empty
    // case handled above, where its upper bound would be below its lower.
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

std::vector<VariantSummary> Summarize(const std::vector<LevelRecord>& records) {
    std::vector<VariantSummary> summaries;
    // Holds positions and not pointers, since summaries may move its elements as it grows.
    std::map<std::string, std::size_t> index;
    std::map<std::string, std::vector<double>> lengths;
    std::map<std::string, std::set<int>> matches;
    for (const LevelRecord& record : records) {
        // The size before insertion is the index the new summary will get. Records of A, B, A give
        // A position 0 and B position 1, and the third record finds 0 again.
        auto [at, added] = index.try_emplace(record.variant, summaries.size());
        if (added) {
            summaries.emplace_back();
            summaries.back().variant = record.variant;
        }
        VariantSummary& summary = summaries[at->second];
        ++summary.levels;
        summary.wins += record.victory ? 1 : 0;
        // Time-ups need the exact text, castle falls just the ending, so the text may name a side
        // first. Other endings count in neither, so the two need not add up to levels.
        summary.timeUps += record.decidedBy == "time up" ? 1 : 0;
        summary.castleFalls += record.decidedBy.ends_with("castle fell") ? 1 : 0;
        for (int side = 0; side < 2; ++side) {
            for (int weapon = 0; weapon < 2; ++weapon) {
                summary.shots.At(side, weapon) += record.shots.At(side, weapon);
                summary.kills.At(side, weapon) += record.kills.At(side, weapon);
            }
        }
        lengths[record.variant].push_back(record.battleSeconds);
        // A match yields a record per level, so distinct match numbers are counted: three levels
        // of match 0 and two of match 1 make 5 levels but 2 matches.
        matches[record.variant].insert(record.match);
    }
    for (VariantSummary& summary : summaries) {
        summary.matches = static_cast<int>(matches[summary.variant].size());
        summary.medianBattleSeconds = Percentile(lengths[summary.variant], 50.0);
        summary.p90BattleSeconds = Percentile(lengths[summary.variant], 90.0);
    }
    return summaries;
}

namespace {

// The format must take exactly one double, as "%.2f" does; text beyond 63 characters is cut off.
std::string Cell(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Shows both counts and does not divide, so a weapon that fired nothing simply reads "0/0".
std::string KillsPerShot(const VariantSummary& s, int side, int weapon) {
    return std::to_string(s.kills.At(side, weapon)) + "/" + std::to_string(s.shots.At(side, weapon));
}

}  // namespace

void PrintTable(std::ostream& out, const std::vector<VariantSummary>& summaries) {
    // Columns: the outcomes, then kills/shots of each side's weapons.
    const std::vector<std::string> header = {
        "variant",  "matches",      "levels",        "wins",          "win %",        "median s",    "p90 s",
        "time-ups", "castle falls", "blue ballista", "blue catapult", "red ballista", "red catapult"};
    // The titles are a row like the others, so they count towards the column widths.
    std::vector<std::vector<std::string>> rows{header};
    for (const VariantSummary& s : summaries) {
        // Seven wins in 20 levels give 35.0; a summary without levels gives 0 instead of a
        // division by zero.
        const double winShare = s.levels > 0 ? 100.0 * s.wins / s.levels : 0.0;
        rows.push_back({s.variant, std::to_string(s.matches), std::to_string(s.levels),
                        std::to_string(s.wins), Cell("%.1f", winShare), Cell("%.2f", s.medianBattleSeconds),
                        Cell("%.2f", s.p90BattleSeconds), std::to_string(s.timeUps),
                        std::to_string(s.castleFalls), KillsPerShot(s, 0, 0), KillsPerShot(s, 0, 1),
                        KillsPerShot(s, 1, 0), KillsPerShot(s, 1, 1)});
    }
    // Sized by the header, so a row must not have more cells than there are titles, and its cells
    // must follow their order.
    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string pad(widths[i] - row[i].size(), ' ');
            // Names to the left, numbers to the right.
            line += i == 0 ? row[i] + pad : "  " + pad + row[i];
        }
        out << line << "\n";
    }
    out << "(weapon columns: kills/shots over all levels)\n";
}

void WriteCsv(std::ostream& out, const std::vector<LevelRecord>& records) {
    out << "variant,match,seed,level,outcome,decided_by,blue_alive,red_alive,battle_seconds";
    // These loops nest as kind, side, weapon, and the row loops below must nest the same way, or
    // counts land under the wrong title.
    for (const char* what : {"shots", "kills"}) {
        for (const char* side : kSideNames) {
            for (const char* weapon : kWeaponNames) out << "," << what << "_" << side << "_" << weapon;
        }
    }
    out << "\n";
    for (const LevelRecord& r : records) {
        out << r.variant << "," << r.match << "," << r.seed << "," << r.level << ","
            << (r.victory ? "victory" : "defeat") << "," << r.decidedBy << "," << r.blueAlive << ","
            << r.redAlive << "," << Cell("%.2f", r.battleSeconds);
        for (const WeaponCounts* counts : {&r.shots, &r.kills}) {
            for (int side = 0; side < 2; ++side) {
                for (int weapon = 0; weapon < 2; ++weapon) out << "," << counts->At(side, weapon);
            }
        }
        out << "\n";
    }
}

}  // namespace balance
