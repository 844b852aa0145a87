#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "engine/platform/AppDirectories.h"
#include "engine/platform/WebAddress.h"

namespace game {

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    AppOptions& o = parsed.options;

    CLI::App cli("Siegepath: a casual battle game", "siegepath");
    long long frames = 0;
    std::string screenshot;
    double at = 0.0;
    std::string dataDir;
    unsigned seed = 0;
    auto* headlessOption =
        cli.add_flag("--headless", o.headless, "No window: virtual time, as fast as the CPU allows");
    auto* framesOption =
        cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    auto* screenshotOption =
        cli.add_option("--screenshot", screenshot, "Write the frame at --at seconds to a PNG");
    auto* atOption = cli.add_option("--at", at, "Game time in seconds of the --screenshot frame")
                         ->check(CLI::NonNegativeNumber);
    screenshotOption->needs(atOption);
    atOption->needs(screenshotOption);
    auto* dataDirOption = cli.add_option("--data-dir", dataDir, "Where the preferences store lives");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator (same seed, same game)");
    auto* autoplayOption = cli.add_flag(
        "--autoplay", o.autoplay,
        "A scripted player plays; one line per level (outcome, living soldiers per side, battle seconds)");
    auto* levelsOption =
        cli.add_option("--levels", o.levels, "With --autoplay: play N levels in a row (default 1)")
            ->check(CLI::PositiveNumber);
    std::string showConsent;
    auto* showConsentOption = cli.add_option("--show-consent", showConsent,
                                             "Show a consent popup over the start view: legal or ads")
                                  ->check(CLI::IsMember({"legal", "ads"}));
    std::string configServer;
    auto* configServerOption =
        cli.add_option("--config-server", configServer,
                       "Load the configuration from this configuration service, e.g. "
                       "http://127.0.0.1:8765/configuration-feeder (mirel-config serve)")
            ->check(
                [](const std::string& url) -> std::string {
                    // An address of our own choosing only: no query, fragment, credentials or blanks.
                    const bool plain = url.find_first_of("?# \t\r\n") == std::string::npos;
                    return plain && engine::WebAddress::Parse(url)
                               ? std::string()
                               : "an http:// or https:// address without a query";
                },
                "URL");
    cli.add_flag("--mute", o.mute, "No sound (headless runs never play any)");
    autoplayOption->needs(headlessOption);
    levelsOption->needs(autoplayOption);

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        parsed.exitCode = 0;
        parsed.message = cli.help();
        return parsed;
    } catch (const CLI::ParseError& error) {
        parsed.exitCode = error.get_exit_code() == 0 ? 2 : error.get_exit_code();
        parsed.message = std::string(error.what()) + "\nRun with --help for the options.";
        return parsed;
    }
    if (*framesOption) o.frames = frames;
    if (*screenshotOption) {
        o.screenshotFile = screenshot;
        o.screenshotAt = at;
    }
    if (*dataDirOption) o.dataDir = dataDir;
    if (*seedOption) o.seed = seed;
    if (*showConsentOption) o.showConsent = showConsent;
    if (*configServerOption) o.configServer = configServer;
    return parsed;
}

std::optional<std::string> ResolveDataDir(const AppOptions& options) {
    if (options.dataDir) return options.dataDir;
    if (auto directory = engine::DefaultDataDirectory("siegepath")) return directory->string();
    return std::nullopt;
}

}  // namespace game
