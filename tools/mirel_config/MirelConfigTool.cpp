/*
 * Command line tool that loads a game configuration through the game's own loader, shows or clears
 * what that loader cached, or serves configurations locally. RunMirelConfig parses the arguments
 * into one Options value; `serve` runs straight away, while the other commands first get a
 * preferences store installed as the engine's global one. Fetch, ShowCached and Clear all work on
 * that store, which is saved and replaced by the previous one before the function returns.
 */
#include "tools/mirel_config/MirelConfigTool.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AppDirectories.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "modules/game_configuration/ConfigData.h"
#include "modules/game_configuration/MirelConfigServerDataLoader.h"
#include "modules/game_configuration/WebRequestHelper.h"
#include "tools/common/StopSignals.h"
#include "tools/mirel_config/LocalConfigService.h"

namespace MirelTools {

namespace fs = std::filesystem;
using namespace MirelModules::GameConfiguration;

namespace {

// Shared by all the subcommands. A value set here is the default that stays when its option is not
// given.
struct Options {
    std::string server;
    std::string appId;
    bool production = false;
    std::string dataDir;
    bool clearConfig = false;
    bool clearUser = false;
    int waitSeconds = 60;
    std::string serveDir;
    int port = 8765;
};

// Exit codes of fetch: scripts tell a configuration from the service from a fallback.
constexpr int kFromService = 0;
// Also what Serve returns when it cannot listen on its port.
constexpr int kNoConfiguration = 1;
constexpr int kUsage = 2;
constexpr int kFromCache = 3;
constexpr int kFromDefault = 4;

constexpr const char* kExitCodes =
    "Exit codes of fetch: 0 the configuration came from the service (or the service named the cached "
    "one unchanged), 3 from the cache, 4 the built-in default, 1 no configuration at all (or no answer "
    "in time), 2 a usage error.";

// The game's own data dir unless one is given, so the tool sees the caches the game keeps.
std::optional<fs::path> ResolveDataDir(const std::string& given) {
    if (!given.empty()) return fs::path(given);
    return engine::DefaultDataDirectory("siegepath");
}

const char* SourceName(EConfigSource source) {
    switch (source) {
        case EConfigSource::Server:
            return "service";
        case EConfigSource::Cache:
            return "cache";
        case EConfigSource::Default:
            return "default";
        case EConfigSource::None:
            break;
    }
    return "none";
}

// An address the service is asked at: an http(s) address without a query or fragment of its own.
bool IsServiceAddress(const std::string& url) {
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    return scheme && url.find_first_of("?#") == std::string::npos &&
           url.find_first_of(" \t\r\n") == std::string::npos;
}

// Runs the game's loader in a small frame loop on this thread until it delivers, fails or runs out
// of time, then reports where the configuration came from. The exit code repeats that source for
// scripts.
int Fetch(const Options& options, std::ostream& out, std::ostream& err) {
    // required() lets an empty value through, so it is refused here.
    if (options.appId.empty()) {
        err << "--app-id must name the app: it is sent with every request\n";
        return kUsage;
    }
    if (!options.server.empty() && !IsServiceAddress(options.server)) {
        err << "--server must be an http:// or https:// address without a query, e.g. "
               "https://host/configuration-feeder\n";
        return kUsage;
    }
    const EServerType type = options.production ? EServerType::PRODUCTION : EServerType::DEVELOPMENT;
    auto settings = std::make_shared<MirelConfigServerSettings>();
    // Replaces the address of the chosen endpoint alone; without --server the address already in
    // the settings is used.
    if (!options.server.empty()) {
        (type == EServerType::PRODUCTION ? settings->productionServerUrl : settings->developmentServerUrl) =
            options.server;
    }
    settings->selectedServerAppId = options.appId;
    settings->selectedServerType = type;
    settings->serverOptions.push_back({"command line", options.appId, type});

    // Done before the loader is created, so that this thread, which runs the frames below, is the
    // engine's main thread.
    engine::MainThread::BindToCurrentThread();
    engine::Time time(engine::Time::Mode::Virtual);
    engine::Scene scene;
    engine::FrameLoop loop(scene, time);
    // The helper is given a pointer to a local scene, so it has to be taken back before this
    // function returns.
    WebRequestHelper::SetScene(&scene);

    MirelConfigServerDataLoader loader(settings, std::make_shared<GeneratedFileSettings>());
    std::shared_ptr<ConfigData> loaded;
    bool failed = false;
    // Both callbacks write to locals of this function by reference, so they must not run after it
    // returns.
    loader.OnConfigDataLoadError = [&] { failed = true; };
    // Flushed, so that the log lines of the requests (on standard error) follow it in a shared stream.
    out << "asking " << settings->GetServerUrl(type) << " for app id '" << options.appId << "'" << std::endl;
    loader.LoadAsync<ConfigData>([&](std::shared_ptr<ConfigData> config) { loaded = std::move(config); });

    // The limit is measured in real time. Each pass tells the loop that 0.02 has gone by but
    // sleeps only 2 ms, so counting frames would not give the wait asked for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.waitSeconds);
    while (!loaded && !failed && std::chrono::steady_clock::now() < deadline) {
        loop.RunFrame(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    WebRequestHelper::SetScene(nullptr);
    // Drops work still queued for this thread, which may refer to the loader, the scene or the
    // captured locals. This matters most after a timeout, when a request may be unfinished.
    engine::async::DiscardMainThreadWork();

    if (!loaded) {
        // Without a configuration there are two cases: the loader reported an error, or the
        // deadline passed with neither callback called.
        err << (failed ? "no configuration could be provided\n" : "gave up waiting for the service\n");
        return kNoConfiguration;
    }
    const bool unchanged = loader.CacheConfirmedByService();
    out << "source: " << SourceName(loader.LastSource()) << (unchanged ? ", unchanged on the service" : "")
        << "\n";
    // The service chose the name: escaped, so it cannot drive the terminal or forge a line.
    out << "variant: " << engine::Log::Printable(loaded->variant) << "\n";
    out << "settings items: " << loaded->settings.size() << ", weapons items: " << loaded->weapons.size()
        << "\n";
    switch (loader.LastSource()) {
        case EConfigSource::Server:
            return kFromService;
        case EConfigSource::Cache:
            // A cached copy that the service confirmed as current counts as coming from the
            // service and exits with 0; an unconfirmed one exits with 3.
            if (unchanged) return kFromService;
            err << "the configuration did not come from the service (cache)\n";
            return kFromCache;
        case EConfigSource::Default:
            err << "the configuration did not come from the service (built-in default)\n";
            return kFromDefault;
        case EConfigSource::None:
            break;
    }
    return kNoConfiguration;
}

// Runs the local service until SIGINT or SIGTERM.
int Serve(const Options& options, std::ostream& out, std::ostream& err) {
    std::error_code error;
    if (!fs::is_directory(options.serveDir, error)) {
        err << "--dir " << options.serveDir << " is not a folder\n";
        return kUsage;
    }
    StopSignals stopSignals;

    // The mutex, the service and the server are declared in the order they depend on each other,
    // so the server is destroyed first and its handlers never outlive what they use.
    std::mutex outMutex;
    LocalConfigService service(options.serveDir, [&](const std::string& line) {
        std::lock_guard lock(outMutex);
        out << line << std::endl;
    });
    LocalConfigServer server(service);
    if (server.Start(options.port) == 0) {
        err << "cannot listen on 127.0.0.1:" << options.port << " (is another server using it?)\n";
        return kNoConfiguration;
    }
    {
        // Requests can be logged from server threads as soon as Start has returned.
        std::lock_guard lock(outMutex);
        out << "serving " << fs::absolute(options.serveDir).string() << " at " << server.Base()
            << " (Ctrl-C stops)" << std::endl;
    }
    stopSignals.Wait();
    // Joins the server's thread, so the last line can be written without the lock.
    server.Stop();
    out << "stopped\n";
    return 0;
}

// Reads from the installed store without changing it. Finding nothing, or a configuration that
// does not parse, is still a result to show, so the code is 0.
int ShowCached(std::ostream& out) {
    auto& prefs = engine::Preferences();
    auto show = [&](const char* label, const char* key) {
        // Texts the service chose: escaped, so they cannot drive the terminal.
        out << label << ": "
            << (prefs.HasKey(key) ? engine::Log::Printable(prefs.GetString(key, "")) : std::string("(none)"))
            << "\n";
    };
    show("client id", MirelConfigServerDataLoader::CACHED_CLIENT_ID_KEY);
    show("data version", MirelConfigServerDataLoader::CACHED_DATA_VERSION_KEY);
    if (!prefs.HasKey(MirelConfigServerDataLoader::CACHED_GAME_CONFIG_KEY)) {
        out << "configuration: (none)\n";
        return 0;
    }
    const std::string text = prefs.GetString(MirelConfigServerDataLoader::CACHED_GAME_CONFIG_KEY, "");
    out << "configuration: " << text.size() << " bytes";
    // The line is already begun with the size; whichever branch follows ends it, with the variant
    // or the reason the text does not read.
    try {
        const auto config = ConfigData::Parse(text);
        out << ", variant " << engine::Log::Printable(config->variant) << "\n";
    } catch (const ConfigFormatError& failure) {
        out << ", does not read: " << engine::Log::Printable(failure.what()) << "\n";
    }
    return 0;
}

int Clear(const Options& options, std::ostream& out, std::ostream& err) {
    // With neither flag both caches go. With --user alone this is false and the configuration
    // stays; naming both flags clears both as well.
    const bool both = !options.clearConfig && !options.clearUser;
    // Used only for its two clear methods, so it gets no settings.
    MirelConfigServerDataLoader loader(nullptr, nullptr, nullptr);
    if (both || options.clearConfig) {
        loader.ClearConfigCache();
    }
    if (both || options.clearUser) {
        loader.ClearUserCache();
    }
    // Saved before the check, so that a failed write is known by the time the outcome is reported.
    engine::Preferences().Save();
    // Saying "cleared" of a store that kept nothing would be a failure reported as success.
    if (engine::Preferences().HasFailedToWrite()) {
        err << "the preferences store could not be written; nothing was cleared\n";
        return 1;
    }
    if (both || options.clearConfig) out << "configuration cache cleared\n";
    if (both || options.clearUser) out << "client id cleared\n";
    return 0;
}

}  // namespace

// Everything that reads or writes preferences happens between the two SetPreferences calls below;
// parsing errors, `serve` and an unusable data dir return before the first of them.
int RunMirelConfig(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    CLI::App cli(
        "Fetch, show and clear the game configuration of a remote configuration service, or serve "
        "one locally",
        "mirel-config");
    cli.footer(kExitCodes);
    // Exactly one subcommand must be given, which the final else of the dispatch relies on.
    cli.require_subcommand(1);
    // The same option is added again to fetch, cached and clear, writing to the same field, so it
    // may stand before or after the subcommand's name.
    cli.add_option("--data-dir", options.dataDir,
                   "Where the preferences store lives (default: the game's data dir)");

    auto* fetch = cli.add_subcommand("fetch", "Load the configuration as the game's client does");
    fetch->add_option("--server", options.server,
                      "Base address of the service for this run, ending in /configuration-feeder");
    fetch->add_option("--app-id", options.appId, "App id sent with every request")->required();
    fetch->add_flag("--production", options.production, "Use the production endpoint (default: development)");
    fetch->add_option("--wait", options.waitSeconds, "Longest wait for the service, in seconds")
        ->check(CLI::Range(1, 3600));
    fetch->add_option("--data-dir", options.dataDir, "Where the preferences store lives");
    fetch->footer(kExitCodes);

    auto* serve = cli.add_subcommand(
        "serve", "Run a local configuration service on 127.0.0.1 answering from the JSON files of a folder");
    serve
        ->add_option("--dir", options.serveDir,
                     "Folder of configuration files: <app id>.json, else GameConfig.json")
        ->required();
    serve->add_option("--port", options.port, "Port to listen on (default 8765; 0 takes a free one)")
        ->check(CLI::Range(0, 65535));

    auto* cached = cli.add_subcommand("cached", "Show the cached client id, data version and configuration");
    cached->add_option("--data-dir", options.dataDir, "Where the preferences store lives");

    auto* clear = cli.add_subcommand("clear", "Clear the caches (both unless one is named)");
    clear->add_flag("--config", options.clearConfig, "Clear the cached configuration and its data version");
    clear->add_flag("--user", options.clearUser, "Clear the client id");
    clear->add_option("--data-dir", options.dataDir, "Where the preferences store lives");

    // CLI11 takes a vector of arguments from its back: {fetch, --app-id, x} must be passed as {x,
    // --app-id, fetch}.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& failure) {
        std::ostringstream help;
        // Asking for help also arrives as a ParseError. exit() writes the matching text and
        // returns 0 for help, so help goes to out and real errors go to err.
        const int code = cli.exit(failure, help, help);
        (code == 0 ? out : err) << help.str();
        // One code for every usage error, whatever the parser's own number for it.
        return code == 0 ? 0 : kUsage;
    }

    // Leaves before the data dir is resolved, so serving neither creates that folder nor opens the
    // store.
    if (*serve) return Serve(options, out, err);

    const auto dataDir = ResolveDataDir(options.dataDir);
    std::unique_ptr<engine::IPreferencesStore> store;
    if (dataDir) {
        std::error_code error;
        // A folder that already exists is not an error here.
        fs::create_directories(*dataDir, error);
        if (error) {
            err << "cannot use the data dir " << dataDir->string() << ": " << error.message() << "\n";
            return 1;
        }
        store = engine::MakeSqlitePreferencesStore((*dataDir / "preferences.sqlite").string());
    } else {
        // With no data dir the commands still work, but what they store is gone when the run ends.
        store = engine::MakeMemoryPreferencesStore();
    }
    // The engine is handed a raw pointer to a store owned by this function, so the previous store
    // is put back before this one is destroyed. That also lets a caller run the tool in-process
    // and keep its own preferences.
    engine::IPreferencesStore* previous = &engine::Preferences();
    engine::SetPreferences(store.get());
    engine::Resources::SetRoot(engine::ResourceRootBesideExecutable(SIEGE_RESOURCE_DIR));

    int code = 0;
    if (*fetch)
        code = Fetch(options, out, err);
    else if (*cached)
        code = ShowCached(out);
    else
        code = Clear(options, out, err);

    // Must come before the switch back, while Preferences() still means this run's store, or what
    // fetch cached might not be written.
    engine::Preferences().Save();
    engine::SetPreferences(previous);
    return code;
}

}  // namespace MirelTools
