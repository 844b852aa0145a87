/*
 * Turns the command line into a list of matches, has RunMatches play them and prints the
 * comparison. The variants come from --variants or, without it, from the VariantConfig.json that
 * goes with the chosen game; names from either source pass the same check before a match is
 * planned. The levels that come back feed the table and the optional CSV, while the failures go to
 * err and make the exit code 1. The scratch folder is cleared before the run and removed after it,
 * once the results are in memory.
 */
#include "tools/siegepath_balance/BalanceTool.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tools/siegepath_balance/BalanceTable.h"
#include "tools/siegepath_balance/MatchRunner.h"

namespace balance {

namespace {

namespace fs = std::filesystem;

// Slashes, dots, spaces and the empty string are all refused, so a name can't act as a path of
// several parts.
bool PlainName(const std::string& name) {
    return !name.empty() &&
           name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
               std::string::npos;
}

// Follows the link to the running executable, so the result depends neither on the working
// directory nor on how the tool was started. The working directory serves only when the link can't
// be read.
fs::path SelfDirectory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : self.parent_path();
}

// The game beside this tool in an install, else in the build tree's app folder.
fs::path DefaultSiegepath() {
    // For a tool in build/tools this tries build/tools/siegepath, then build/app/siegepath. When
    // neither exists the first path is returned anyway, since --siegepath may still replace it.
    const fs::path here = SelfDirectory();
    for (const fs::path& candidate : {here / "siegepath", here.parent_path() / "app" / "siegepath"}) {
        if (fs::exists(candidate)) return candidate;
    }
    return here / "siegepath";
}

// The game's built-in resources: beside the game (as it looks for them), else the source tree's.
fs::path VariantConfigFile(const fs::path& siegepath) {
    // A bare name such as "siegepath" has an empty parent path, so this lookup is then relative to
    // the working directory.
    const fs::path beside = siegepath.parent_path() / "resources" / "Configs" / "VariantConfig.json";
    if (fs::exists(beside)) return beside;
    return fs::path(SIEGE_RESOURCE_DIR) / "Configs" / "VariantConfig.json";
}

// A bar redrawn in place after every match, on a terminal only: in a pipe or a file each redraw
// would be one more line of the log. Elsewhere the summary line at the end is all there is.
class ProgressBar {
public:
    // The clock starts here, so construct the bar right before the run. Seconds() works even when
    // nothing is drawn, and the final summary relies on that.
    ProgressBar(std::ostream& err, bool drawn)
        : m_err(err), m_drawn(drawn), m_start(std::chrono::steady_clock::now()) {}
    void Show(int done, int total) {
        if (!m_drawn) return;
        constexpr int kWidth = 40;
        // Rounds down, so 7 of 30 matches give 7 * 40 / 30 = 9 marks and the bar fills only at the
        // end. A total of 0 counts as full, which avoids dividing by zero. `done` must stay within
        // 0..total, or a string length below would turn negative before its cast.
        const int filled = total > 0 ? done * kWidth / total : kWidth;
        m_err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << done << "/" << total
              << " matches, " << static_cast<int>(Seconds()) << " s" << std::flush;
        if (done == total) m_err << "\n";
    }
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::ostream& m_err;
    bool m_drawn;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace

std::vector<std::string> VariantNames(const std::string& variantConfigText) {
    std::vector<std::string> names;
    try {
        const auto json = nlohmann::json::parse(variantConfigText);
        // A missing key or a value of the wrong type throws a json exception just as bad syntax
        // does, so all of them reach the caller as one runtime_error.
        for (const auto& entry : json.at("Variants")) names.push_back(entry.at("variant").get<std::string>());
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(std::string("the variant list does not read: ") + error.what());
    }
    if (names.empty()) throw std::runtime_error("the variant list names no variant");
    return names;
}

int RunBalanceTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   bool errIsTerminal) {
    CLI::App cli("Plays seeded autoplay matches of each configuration variant and compares them",
                 "siegepath-balance");
    int matches = 20;
    int levels = 10;
    unsigned seed = 1;
    // hardware_concurrency() may return 0 when the count is unknown; at least one job is needed.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string variantList;
    std::string csvFile;
    std::string siegepath = DefaultSiegepath().string();
    int army = 0;
    cli.add_option("--matches,-m", matches, "Matches per variant (default 20)")->check(CLI::PositiveNumber);
    cli.add_option("--levels,-l", levels, "Levels per match (default 10)")->check(CLI::PositiveNumber);
    cli.add_option("--seed", seed, "Seed of the first match; match i plays seed + i (default 1)");
    cli.add_option("--variants", variantList,
                   "Comma-separated variants to play (default: all of Configs/VariantConfig)");
    cli.add_option("--jobs,-j", jobs, "Matches played at once (default: all cores)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--csv", csvFile, "Also write one row per level to this file");
    cli.add_option("--siegepath", siegepath, "The game to run (default: the one beside this tool)");
    auto* armyOption = cli.add_option("--army", army, "Soldiers in every army (the game's --army)")
                           ->check(CLI::PositiveNumber);
    // CLI11 takes a vector of arguments in reverse order, as it consumes them from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // A request for help also arrives as a ParseError, with code 0; every other CLI11 code
        // becomes 2.
        const int code = cli.exit(error, out, err);
        return code == 0 ? 0 : 2;
    }

    std::vector<std::string> variants;
    try {
        if (variantList.empty()) {
            const fs::path file = VariantConfigFile(siegepath);
            std::ifstream in(file);
            if (!in) throw std::runtime_error("cannot read " + file.string());
            std::stringstream text;
            text << in.rdbuf();
            variants = VariantNames(text.str());
        } else {
            std::stringstream names(variantList);
            for (std::string name; std::getline(names, name, ',');) {
                // "a,,b" gives a and b. Spaces aren't trimmed, so "a, b" fails the name check
                // below, and "," alone leaves an empty list.
                if (!name.empty()) variants.push_back(name);
            }
        }
    } catch (const std::runtime_error& error) {
        err << "siegepath-balance: " << error.what() << "\n";
        return 2;
    }
    for (const std::string& name : variants) {
        if (!PlainName(name)) {
            err << "siegepath-balance: the variant name '" << name
                << "' is not a plain name (letters, digits, '-' and '_')\n";
            return 2;
        }
    }
    if (variants.empty()) {
        err << "siegepath-balance: no variant to play\n";
        return 2;
    }

    std::vector<MatchPlan> plan;
    for (const std::string& variant : variants) {
        // With --seed 5 and three matches, each variant gets seeds 5, 6 and 7, so variants are
        // compared on equal seeds.
        for (int i = 0; i < matches; ++i) plan.push_back({variant, i, seed + static_cast<unsigned>(i)});
    }
    MatchRunSettings settings;
    settings.siegepath = siegepath;
    settings.levels = levels;
    settings.jobs = jobs;
    // Set only when --army was given; otherwise the optional stays empty rather than carrying the
    // 0.
    if (*armyOption) settings.army = army;
    settings.scratch = fs::temp_directory_path() / ("siegepath-balance-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(settings.scratch, ignored);

    ProgressBar bar(err, errIsTerminal);
    const MatchResults results =
        RunMatches(plan, settings, [&bar](int done, int total) { bar.Show(done, total); });
    fs::remove_all(settings.scratch, ignored);

    for (const std::string& failure : results.failures) err << "siegepath-balance: " << failure << "\n";
    PrintTable(out, Summarize(results.levels));
    err << plan.size() << " matches, " << results.levels.size() << " levels in "
        << static_cast<int>(bar.Seconds() * 10) / 10.0 << " s on " << jobs << " processes at once\n";
    if (!csvFile.empty()) {
        std::ofstream csv(csvFile);
        WriteCsv(csv, results.levels);
        // Flushing first brings out errors in rows still buffered, and a file that never opened
        // fails here too.
        if (!csv.flush()) {
            err << "siegepath-balance: cannot write " << csvFile << "\n";
            return 1;
        }
    }
    return results.failures.empty() ? 0 : 1;
}

}  // namespace balance
