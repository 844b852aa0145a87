/*
 * Parses the command line of the analytics tool and runs its one subcommand, `collect`.
 * RunMirelAnalytics fills the options and turns parser outcomes into output and exit codes, then
 * Collect prepares the folder, starts the server and waits for a stop signal. Request lines come
 * from server threads while the main thread prints too, so both take one mutex around the output
 * stream.
 */
#include "tools/mirel_analytics/MirelAnalyticsTool.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <mutex>

#include "tools/common/StopSignals.h"
#include "tools/mirel_analytics/AnalyticsCollector.h"
#include "tools/mirel_analytics/CollectorServer.h"

namespace MirelTools {

namespace fs = std::filesystem;

namespace {

constexpr int kCannotRun = 1;
constexpr int kUsage = 2;

// Runs the collector until SIGINT or SIGTERM.
int Collect(const std::string& dir, int port, const CollectorOptions& options, std::ostream& out,
            std::ostream& err) {
    // The result of creating the folder is not looked at, since the is_directory check that
    // follows decides for both a new and an existing folder.
    std::error_code error;
    fs::create_directories(dir, error);
    if (!fs::is_directory(dir, error)) {
        err << "--dir " << dir << " is not a folder and cannot be made one\n";
        return kUsage;
    }
    StopSignals stopSignals;

    // Declared before the server, so it still exists while the last handler logs.
    std::mutex outMutex;
    try {
        // The server keeps a reference to the collector; declared in this order, the server is
        // destroyed first.
        AnalyticsCollector collector(dir, options);
        CollectorServer server(collector, [&](const std::string& line) {
            std::lock_guard lock(outMutex);
            out << line << std::endl;
        });
        if (server.Start(port) == 0) {
            err << "cannot listen on 127.0.0.1:" << port << " (in use?)\n";
            return kCannotRun;
        }
        {
            // Requests may already be logging once Start has returned, hence the lock.
            std::lock_guard lock(outMutex);
            out << "collecting at " << server.Endpoint() << " into "
                << fs::absolute(collector.EventsFile()).string() << " (" << collector.Kept()
                << " events there already; Ctrl-C stops)" << std::endl;
        }
        stopSignals.Wait();
        // Stop joins the listening thread before the final count is read.
        server.Stop();
        std::lock_guard lock(outMutex);
        out << "stopped with " << collector.Kept() << " events kept\n";
    } catch (const std::exception& failure) {
        err << failure.what() << "\n";
        return kCannotRun;
    }
    return 0;
}

}  // namespace

int RunMirelAnalytics(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App cli("Developer tools of the analytics module.", "mirel-analytics");
    // Exactly one subcommand is required, so after a successful parse it is certain that `collect`
    // was given.
    cli.require_subcommand(1);
    auto* collect = cli.add_subcommand(
        "collect",
        "Runs a local collector on 127.0.0.1 that takes events as the Amplitude HTTP API (v2) does, "
        "drops copies by insert id and appends each new event to DIR/events.jsonl.");
    std::string dir;
    int port = 8124;
    CollectorOptions options;
    collect->add_option("--dir", dir, "Folder of events.jsonl")->required();
    collect->add_option("--port", port, "Port on 127.0.0.1 (0: any free one)")->check(CLI::Range(0, 65535));
    collect
        ->add_option("--fail", options.failRate,
                     "Share of requests that fail on purpose: half answer 500, half keep the events and "
                     "reset the connection")
        ->check(CLI::Range(0.0, 1.0));
    collect->add_option("--slow", options.slowMs, "Every answer waits this many milliseconds")
        ->check(CLI::Range(0, 600000));
    collect->add_flag("--throttle", options.throttle,
                      "At most one batch a second; the others get 429 with Retry-After: 1");
    collect->add_option("--seed", options.seed, "Seed of the failures on purpose (0: random)");

    // CLI11 takes a vector of arguments from its back, so {collect, --dir, x} has to be passed as
    // {x, --dir, collect}.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // The two help exceptions derive from ParseError, so their handlers must come first;
        // otherwise asking for help would end as a usage error.
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << cli.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& failure) {
        err << failure.what() << "\n"
            << "Run with --help for more information.\n";
        return kUsage;
    }
    // required() is satisfied by an option given with an empty value, so that case is refused
    // here.
    if (dir.empty()) {
        err << "--dir must name a folder\n";
        return kUsage;
    }
    return Collect(dir, port, options, out, err);
}

}  // namespace MirelTools
