/*
 * Runs each planned match as a child process from a single thread, with at most `jobs` alive at
 * once. RunMatches starts children through Spawn, blocks until one ends, finds its plan index by
 * process id and lets ReadMatch turn its exit status and log into records or a failure text.
 * Results wait in one slot per plan index, so the order in which matches end does not change the
 * output. A failed match does not stop the others.
 */
#include "tools/siegepath_balance/MatchRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace balance {

namespace {

namespace fs = std::filesystem;

// What is kept about a live child: `index` picks its plan entry and its result slots, and the two
// paths are read once it has ended.
struct Running {
    std::size_t index = 0;
    fs::path log;
    fs::path errors;
};

// The first argument is the program path, which Spawn also uses as the file to start. Each match
// gets its own data dir and log, so matches running side by side do not share files.
std::vector<std::string> ArgumentsFor(const MatchPlan& match, const MatchRunSettings& settings,
                                      const fs::path& dataDir, const fs::path& log) {
    std::vector<std::string> args = {settings.siegepath.string(),
                                     "--headless",
                                     "--autoplay",
                                     "--mute",
                                     "--levels",
                                     std::to_string(settings.levels),
                                     "--seed",
                                     std::to_string(match.seed),
                                     "--variant",
                                     match.variant,
                                     "--data-dir",
                                     dataDir.string(),
                                     "--level-log",
                                     log.string()};
    if (settings.army) {
        args.emplace_back("--army");
        args.push_back(std::to_string(*settings.army));
    }
    return args;
}

// Starts one match with its output thrown away and its errors kept; the process id, or -1 with
// `error` set.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& errors, std::string& error) {
    // These actions run in the child before the program starts, so the tool's own streams stay as
    // they are.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The pointers borrow the strings in `args`, which must stay unchanged until posix_spawn
    // returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so a bare name means a file in the current folder. It
    // returns the error number instead of setting errno, which is why `failed` goes to strerror.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        error = "cannot start " + args[0] + ": " + std::strerror(failed);
        return -1;
    }
    return pid;
}

// Gives an empty string when the file is missing or empty; ReadMatch then leaves the detail out of
// its message.
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string Describe(const MatchPlan& match) {
    return "variant " + match.variant + " match " + std::to_string(match.match) + " (seed " +
           std::to_string(match.seed) + ")";
}

// The levels a finished match logged, or the reason it failed.
std::optional<std::string> ReadMatch(const MatchPlan& match, const MatchRunSettings& settings, int status,
                                     const Running& running, std::vector<LevelRecord>& levels) {
    // The exit status has meaning only when WIFEXITED holds. Otherwise the child was ended by a
    // signal, since waitpid is not asked to report stopped children.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                                  : "signal " + std::to_string(WTERMSIG(status));
        const std::string said = FirstLine(running.errors);
        return Describe(match) + " ended with " + how + (said.empty() ? "" : ": " + said);
    }
    std::ifstream in(running.log);
    // Levels gather here first and move to `levels` only after every check, so a failed match adds
    // none of its levels to the results.
    std::vector<LevelRecord> read;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        LevelRecord record;
        record.variant = match.variant;
        record.match = match.match;
        record.seed = match.seed;
        if (auto error = ReadLevelLine(line, record))
            return Describe(match) + ": a level line does not read: " + *error;
        read.push_back(std::move(record));
    }
    // Also catches a log that was never written: it opens as an empty stream and gives, for
    // example, "logged 0 of 5 levels".
    if (static_cast<int>(read.size()) != settings.levels) {
        return Describe(match) + " logged " + std::to_string(read.size()) + " of " +
               std::to_string(settings.levels) + " levels";
    }
    levels.insert(levels.end(), read.begin(), read.end());
    return std::nullopt;
}

}  // namespace

MatchResults RunMatches(const std::vector<MatchPlan>& plan, const MatchRunSettings& settings,
                        const std::function<void(int, int)>& progress) {
    // Sized up front and never resized, so each match can write to its own slot by plan index
    // whatever the order of ending.
    std::vector<std::vector<LevelRecord>> levels(plan.size());
    std::vector<std::optional<std::string>> failures(plan.size());
    std::map<pid_t, Running> running;
    std::size_t next = 0;
    int done = 0;
    const int total = static_cast<int>(plan.size());
    // Every match that ends or cannot start passes through here once, so `done` counts failures
    // too.
    const auto finish = [&](std::size_t index, std::optional<std::string> failure) {
        failures[index] = std::move(failure);
        ++done;
        if (progress) progress(done, total);
    };
    // Each round fills the free job slots, then waits for one child. With 5 matches and 2 jobs, 0
    // and 1 start first; if 1 ends first, 2 starts while 0 still plays. `jobs` must be at least 1
    // for the loop to advance.
    while (next < plan.size() || !running.empty()) {
        while (next < plan.size() && static_cast<int>(running.size()) < settings.jobs) {
            const std::size_t index = next++;
            const fs::path dir = settings.scratch / ("match-" + std::to_string(index));
            // A folder that cannot be made needs no check here: the errors file inside it cannot
            // be opened either, and the match is reported as failed.
            std::error_code ignored;
            fs::create_directories(dir, ignored);
            Running entry{index, dir / "levels.jsonl", dir / "errors.txt"};
            std::string error;
            const pid_t pid =
                Spawn(ArgumentsFor(plan[index], settings, dir / "data", entry.log), entry.errors, error);
            // A match that did not start takes no job slot, so the inner loop goes straight on to
            // the next one.
            if (pid < 0) {
                finish(index, Describe(plan[index]) + ": " + error);
                continue;
            }
            running.emplace(pid, entry);
        }
        // Happens when every match started in this round failed to start; there is no child to
        // wait for.
        if (running.empty()) continue;
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended < 0) {
            // A signal handler interrupted the wait; the children are still running, so wait
            // again.
            if (errno == EINTR) continue;
            break;  // no children left to wait for: nothing more will end
        }
        const auto found = running.find(ended);
        // waitpid(-1) reports any child of this process, so an id that was not started here is
        // passed over.
        if (found == running.end()) continue;
        // Copied because erase destroys the map entry. Erasing frees the job slot for the next
        // round.
        const Running entry = found->second;
        running.erase(found);
        finish(entry.index, ReadMatch(plan[entry.index], settings, status, entry, levels[entry.index]));
    }
    MatchResults results;
    // Joins the slots in plan order, for levels and failures alike.
    for (std::size_t i = 0; i < plan.size(); ++i) {
        results.levels.insert(results.levels.end(), levels[i].begin(), levels[i].end());
        if (failures[i]) results.failures.push_back(*failures[i]);
    }
    return results;
}

}  // namespace balance
