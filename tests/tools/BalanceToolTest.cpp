// siegepath-balance: its table from known level lines, and whole runs over a stand-in game whose
// level lines follow from the seed and variant it is given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/siegepath_balance/BalanceTable.h"
#include "tools/siegepath_balance/BalanceTool.h"

namespace balance {
namespace {

namespace fs = std::filesystem;

// Fills in what a level line does not carry, variant, match and seed, and lets ReadLevelLine add
// the rest. Match 0 gets seed 1. A line that does not read fails the test, but the record is still
// returned.
LevelRecord Level(const std::string& variant, int match, const std::string& line) {
    LevelRecord record;
    record.variant = variant;
    record.match = match;
    record.seed = static_cast<unsigned>(match + 1);
    const auto error = ReadLevelLine(line, record);
    EXPECT_FALSE(error) << *error;
    return record;
}

// Only the blue ballista numbers vary. The others are fixed per level: blue catapult 1 kill in 2
// shots, red ballista 0 in 1, red catapult 0 in 0, which is why four levels of A add up to 4/8 and
// 0/4.
std::string Line(int level, const char* outcome, const char* decidedBy, double seconds, int blueBallistaShots,
                 int blueBallistaKills) {
    std::ostringstream out;
    out << R"({"level":)" << level << R"(,"outcome":")" << outcome << R"(","decidedBy":")" << decidedBy
        << R"(","blueAlive":3,"redAlive":0,"battleSeconds":)" << seconds << R"(,"shots":{"blue":{"ballista":)"
        << blueBallistaShots << R"(,"catapult":2},"red":{"ballista":1,"catapult":0}},)"
        << R"("kills":{"blue":{"ballista":)" << blueBallistaKills
        << R"(,"catapult":1},"red":{"ballista":0,"catapult":0}}})";
    return out.str();
}

TEST(BalanceTable, SummarizesEachVariantFromItsLevels) {
    // For A the sorted lengths are 20, 30, 40, 90: the median is the 2nd and p90 the 4th. Blue
    // ballista kills are 2 + 1 + 3 + 0 = 6 of 14 shots. A castle fall counts for either side:
    // red's in A, blue's in B.
    const std::vector<LevelRecord> records = {
        Level("A", 0, Line(1, "victory", "red army beaten", 20.0, 4, 2)),
        Level("A", 0, Line(2, "defeat", "time up", 90.0, 5, 1)),
        Level("A", 1, Line(1, "victory", "red castle fell", 30.0, 3, 3)),
        Level("A", 1, Line(2, "victory", "red army beaten", 40.0, 2, 0)),
        Level("B", 0, Line(1, "defeat", "blue castle fell", 12.5, 1, 1)),
    };
    std::ostringstream table;
    PrintTable(table, Summarize(records));
    EXPECT_EQ(
        table.str(),
        "variant  matches  levels  wins  win %  median s  p90 s  time-ups  castle falls  blue ballista  "
        "blue catapult  red ballista  red catapult\n"
        "A              2       4     3   75.0     30.00  90.00         1             1           6/14  "
        "          4/8           0/4           0/0\n"
        "B              1       1     0    0.0     12.50  12.50         0             1            1/1  "
        "          1/2           0/1           0/0\n"
        "(weapon columns: kills/shots over all levels)\n");
}

TEST(BalanceTable, PercentilesByNearestRank) {
    struct Case {
        std::vector<double> values;
        double p;
        double expected;
    };
    // The rank is p percent of the count, rounded up, in sorted order. Of 10 values p90 is the
    // 9th; of 11 it is 9.9, so the 10th. Unsorted input is accepted, no interpolation takes place,
    // and an empty list gives 0.
    const Case cases[] = {
        {{}, 50, 0.0},
        {{7}, 90, 7.0},
        {{4, 1, 3, 2}, 50, 2.0},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 90, 9.0},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 90, 10.0},
    };
    for (const Case& c : cases) EXPECT_EQ(Percentile(c.values, c.p), c.expected) << c.values.size();
}

TEST(BalanceTable, LinesThatDoNotReadAreNamed) {
    LevelRecord record;
    // Covers broken JSON, missing fields, and a line with the outcome "draw" and empty weapon
    // counts. ReadLevelLine returns an error that tests as true; its wording is not checked here.
    for (const char* bad : {"{", R"({"level":1})",
                            R"({"level":1,"outcome":"draw","decidedBy":"x","blueAlive":0,"redAlive":0,)"
                            R"("battleSeconds":1,"shots":{},"kills":{}})"}) {
        EXPECT_TRUE(ReadLevelLine(bad, record)) << bad;
    }
}

TEST(BalanceTable, TheCsvHasOneRowPerLevel) {
    std::ostringstream csv;
    WriteCsv(csv, {Level("A", 0, Line(1, "victory", "red army beaten", 20.0, 4, 2))});
    EXPECT_EQ(csv.str(),
              "variant,match,seed,level,outcome,decided_by,blue_alive,red_alive,battle_seconds,"
              "shots_blue_ballista,shots_blue_catapult,shots_red_ballista,shots_red_catapult,"
              "kills_blue_ballista,kills_blue_catapult,kills_red_ballista,kills_red_catapult\n"
              "A,0,1,1,victory,red army beaten,3,0,20.00,4,2,1,0,2,1,0,0\n");
}

// A stand-in for the game: each level's line follows from the seed and the variant; seed 13 fails.
class StandInGame {
public:
    // The directory name depends only on the process id, so two of these must not be alive at once
    // in one process: they would share the files, and the first destructor would remove them for
    // both.
    StandInGame() : m_dir(fs::temp_directory_path() / ("balance-test-" + std::to_string(::getpid()))) {
        fs::create_directories(m_dir);
        m_script = m_dir / "siegepath";
        std::ofstream script(m_script);
        script << R"(#!/bin/sh
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed=$2; shift ;;
    --levels) levels=$2; shift ;;
    --variant) variant=$2; shift ;;
    --level-log) log=$2; shift ;;
  esac
  shift
done
if [ "$seed" = 13 ]; then echo "the stand-in gives up" >&2; exit 3; fi
extra=0; [ "$variant" = B ] && extra=5
level=1
while [ $level -le $levels ]; do
  outcome=defeat; decided="time up"
  if [ $(( (seed + level) % 2 )) -eq 0 ]; then outcome=victory; decided="red army beaten"; fi
  printf '{"level":%d,"outcome":"%s","decidedBy":"%s","blueAlive":1,"redAlive":0,"battleSeconds":%d,"shots":{"blue":{"ballista":%d,"catapult":0},"red":{"ballista":0,"catapult":1}},"kills":{"blue":{"ballista":1,"catapult":0},"red":{"ballista":0,"catapult":0}}}\n' \
    $level $outcome "$decided" $(( seed * 10 + level + extra )) $seed >> "$log"
  level=$((level + 1))
done
)";
        // Closing writes out the buffered script; the system may also refuse to run a file that is
        // still open for writing.
        script.close();
        // A newly written file has no execute permission, and the tool starts this one as a
        // program.
        fs::permissions(m_script, fs::perms::owner_all);
    }
    ~StandInGame() {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    const fs::path& Path() const { return m_script; }
    fs::path File(const char* name) const { return m_dir / name; }

private:
    fs::path m_dir;
    fs::path m_script;
};

struct ToolRun {
    int exitCode = -1;
    std::string table;
    std::string errors;
};

// Calls the tool in the test process and gathers its result. Whether errors go to a terminal is
// passed in, since a string stream cannot tell.
ToolRun RunTool(std::vector<std::string> args, bool errIsTerminal = false) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.exitCode = RunBalanceTool(args, out, err, errIsTerminal);
    run.table = out.str();
    run.errors = err.str();
    return run;
}

TEST(BalanceTool, PlaysEachVariantsSeededMatchesAndTabulatesThem) {
    const StandInGame game;
    const std::string csv = game.File("levels.csv").string();
    const std::vector<std::string> args = {"--siegepath", game.Path().string(),
                                           "--variants",  "A,B",
                                           "--matches",   "3",
                                           "--levels",    "2",
                                           "--seed",      "4",
                                           "--jobs",      "4",
                                           "--csv",       csv};
    // For A the lengths are 41, 42, 51, 52, 61, 62: the median is the 3rd, 51, and p90 the 6th,
    // 62. Shots equal the seed on each level, so 2 * (4 + 5 + 6) = 30.
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Seeds 4, 5, 6 with two levels each: wins where seed + level is even, one per match; lengths
    // seed * 10 + level (B five more).
    EXPECT_EQ(
        run.table,
        "variant  matches  levels  wins  win %  median s  p90 s  time-ups  castle falls  blue ballista  "
        "blue catapult  red ballista  red catapult\n"
        "A              3       6     3   50.0     51.00  62.00         3             0           6/30  "
        "          0/0           0/0           0/6\n"
        "B              3       6     3   50.0     56.00  67.00         3             0           6/30  "
        "          0/0           0/0           0/6\n"
        "(weapon columns: kills/shots over all levels)\n");
    // Not on a terminal: no bar redrawn line over line, one summary line at the end.
    EXPECT_EQ(run.errors.find('\r'), std::string::npos) << run.errors;
    // Two variants of three matches make 6, and two levels in each make 12.
    EXPECT_TRUE(run.errors.starts_with("6 matches, 12 levels in ")) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;

    std::ifstream in(csv);
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    // The header and 12 levels. Rows stand in order of variant, match and level although four jobs
    // run side by side.
    ASSERT_EQ(rows.size(), 13u);
    // Seed 4 + level 1 is odd, so a defeat, after 4 * 10 + 1 = 41 seconds.
    EXPECT_EQ(rows[1], "A,0,4,1,defeat,time up,1,0,41.00,4,0,0,1,1,0,0,0");
    // The last row is B's third match: seed 6 + level 2 is even, so a victory, after 60 + 2 + 5 =
    // 67 seconds.
    EXPECT_EQ(rows[12], "B,2,6,2,victory,red army beaten,1,0,67.00,6,0,0,1,1,0,0,0");

    // The same seeds give the same table, however the matches were spread; on a terminal the bar is
    // drawn over itself after every match.
    std::vector<std::string> oneAtATime = args;
    // Index 11 is the value after --jobs; adding or moving an argument above means changing this
    // index too.
    oneAtATime[11] = "1";
    const ToolRun shown = RunTool(oneAtATime, true);
    EXPECT_EQ(shown.table, run.table);
    EXPECT_EQ(std::count(shown.errors.begin(), shown.errors.end(), '\r'), 6) << shown.errors;
    EXPECT_NE(shown.errors.find("] 6/6 matches, "), std::string::npos) << shown.errors;
    // The newline ahead of the summary keeps it from overwriting the finished bar.
    EXPECT_NE(shown.errors.find("\n6 matches, 12 levels in "), std::string::npos) << shown.errors;
}

TEST(BalanceTool, AFailedMatchIsNamedAndTheOthersAreStillTabulated) {
    const StandInGame game;
    // Three matches from seed 12 use 12, 13 and 14, and the script exits with 3 on 13. The run as
    // a whole then returns 1, while the table still counts the other 2 matches.
    const ToolRun run = RunTool({"--siegepath", game.Path().string(), "--variants", "A", "--matches", "3",
                                 "--levels", "1", "--seed", "12", "--jobs", "2"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("variant A match 1 (seed 13) ended with exit status 3: the stand-in gives up"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.table.find("\nA              2       2"), std::string::npos) << run.table;
}

TEST(BalanceTool, RefusesWhatItCannotPlay) {
    const StandInGame game;
    // A variant name holding a path and a match count of 0 are refused as bad usage with 2; a game
    // that cannot be started is a failed run and gives 1.
    EXPECT_EQ(RunTool({"--siegepath", game.Path().string(), "--variants", "../A"}).exitCode, 2);
    EXPECT_EQ(RunTool({"--matches", "0"}).exitCode, 2);
    const ToolRun missing =
        RunTool({"--siegepath", game.File("none").string(), "--variants", "A", "--matches", "1"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.errors.find("cannot start"), std::string::npos) << missing.errors;
}

TEST(BalanceTool, ReadsTheVariantList) {
    // Takes the names in the order of the list; the weights play no part in the result. An empty
    // list throws just as broken JSON does, so a caller does not get an empty result for either.
    EXPECT_EQ(VariantNames(R"({"Variants":[{"variant":"A","weight":1},{"variant":"B","weight":2}]})"),
              (std::vector<std::string>{"A", "B"}));
    EXPECT_THROW(VariantNames(R"({"Variants":[]})"), std::runtime_error);
    EXPECT_THROW(VariantNames("{"), std::runtime_error);
}

}  // namespace
}  // namespace balance
