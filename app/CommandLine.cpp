/*
 * Turns the program's arguments into AppOptions, or into an exit code with a text to print.
 * ParseCommandLine registers the options with CLI11 in three steps that share one Declared; the
 * last step links options the first two stored there, so it must run after them. Flags are written
 * straight into AppOptions during the parse, while options with a value land as text in Declared.
 * TakeTexts then converts and copies those texts and applies the rules that depend on several
 * options. ResolveDataDir stands apart and is asked with the finished options.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/platform/AppDirectories.h"
#include "engine/platform/WebAddress.h"

namespace game {

namespace {

constexpr int kUsageError = 2;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The whole text as an integer within [min, max], or the rule it breaks in words. Parsing stops at
// nothing: "12abc", "1.5", "" and values beyond any integer type are all refused, never wrapped.
template <typename Integer>
std::optional<std::string> ReadWhole(const std::string& name, const std::string& text, Integer min,
                                     Integer max, Integer& out) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // On overflow from_chars still moves past the digits, so stop == end means the text was a
    // number, just a huge one. "99999999999999999999" for --frames thus answers "must be at most
    // 2147483647"; with a trailing "x" it falls through to the whole-number message.
    if (error == std::errc::result_out_of_range && stop == end) {
        return name + (text.starts_with('-') ? " must be at least " + std::to_string(min)
                                             : " must be at most " + std::to_string(max));
    }
    // from_chars skips no blanks and takes no leading plus, so " 5" and "+5" are refused here too.
    if (error != std::errc() || stop != end || text.empty()) {
        return name + " must be a whole number, not " + Quoted(text);
    }
    // The range is compared in long long, which holds the bounds of both int and unsigned. "-1"
    // for --seed is therefore seen as below 0 rather than turning into 4294967295.
    if (value < static_cast<long long>(min)) return name + " must be at least " + std::to_string(min);
    if (value > static_cast<long long>(max)) return name + " must be at most " + std::to_string(max);
    // Written on success alone: after a refusal the caller's variable keeps its old value.
    out = static_cast<Integer>(value);
    return std::nullopt;
}

// Stream formatting drops trailing zeros, so a bound reads "600" where std::to_string would give
// "600.000000".
std::string Seconds(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The whole text as a finite number of seconds within [min, max], or the rule it breaks in words.
std::optional<std::string> ReadSeconds(const std::string& name, const std::string& text, double min,
                                       double max, double& out) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", hence the isfinite test; a NaN would otherwise pass
    // both range checks below, since its comparisons are false. Exponents are accepted: "1e2" is
    // 100 seconds.
    if (error != std::errc() || stop != end || text.empty() || !std::isfinite(value)) {
        return name + " must be a number of seconds, not " + Quoted(text);
    }
    if (value < min) return name + " must be at least " + Seconds(min) + " seconds";
    if (value > max) return name + " must be at most " + Seconds(max) + " seconds";
    out = value;
    return std::nullopt;
}

// The first rule the given numbers break, in words.
std::optional<std::string> ReadNumbers(const CLI::App& cli, const std::map<std::string, std::string>& texts,
                                       AppOptions& o) {
    // CLI11 throws on a name that was never declared, as texts.at does on a missing key, so each
    // name used below must match its spelling in DeclarePlayOptions.
    auto given = [&](const std::string& name) { return cli.count(name) > 0; };
    if (given("--frames")) {
        // Read into a plain int first, because ReadWhole needs an Integer& and o.frames is an
        // optional that stays empty unless the value is accepted.
        int frames = 0;
        if (auto error = ReadWhole("--frames", texts.at("--frames"), 0, kMaxFrames, frames)) return error;
        o.frames = frames;
    }
    if (given("--at")) {
        double at = 0.0;
        if (auto error = ReadSeconds("--at", texts.at("--at"), 0.0, kMaxScreenshotSeconds, at)) return error;
        o.screenshotAt = at;
    }
    if (given("--seed")) {
        unsigned seed = 0;
        // The bound is 0u, not 0: both bounds and the output must deduce the same Integer, here
        // unsigned.
        if (auto error = ReadWhole("--seed", texts.at("--seed"), 0u, kMaxSeed, seed)) return error;
        o.seed = seed;
    }
    if (given("--levels")) {
        // o.levels is no optional, so it is filled directly and keeps its default of 1 when the
        // option is absent.
        if (auto error = ReadWhole("--levels", texts.at("--levels"), 1, kMaxLevels, o.levels)) return error;
    }
    if (given("--army")) {
        int army = 0;
        if (auto error = ReadWhole("--army", texts.at("--army"), 1, kMaxArmy, army)) return error;
        o.army = army;
    }
    return std::nullopt;
}

// The help's label of a number option: its kind and the range ReadNumbers enforces.
template <typename Number>
std::string NumberLabel(const char* kind, Number min, Number max) {
    // For --frames this gives "INT in [0 - 2147483647]", and for --at "SECONDS in [0 - 600]".
    std::ostringstream label;
    label << kind << " in [" << min << " - " << max << "]";
    return label.str();
}

ParsedCommandLine UsageError(const std::string& message) {
    // Starts from a fresh result, so options already filled before the error are not handed back.
    ParsedCommandLine parsed;
    parsed.exitCode = kUsageError;
    parsed.message = "siegepath: " + message + "\nRun siegepath --help for the options.";
    return parsed;
}

}  // namespace

namespace {

// The options as CLI11 reads them: texts that are read whole once it has parsed, and the options
// the rules between them name.
struct Declared {
    // CLI11 keeps references to the variables its options fill, so this struct has to stay in
    // place and alive until the parse is over and the texts are taken.
    CLI::App cli{"Siegepath: a casual battle game", "siegepath"};
    // Numbers are taken as text and read whole after parsing, so every refusal says what is allowed;
    // the help labels each with its kind and range.
    std::map<std::string, std::string> numbers;
    std::string screenshot;
    std::string dataDir;
    std::string showConsent;
    std::string levelLog;
    std::string variant;
    std::string configServer;
    std::string analyticsServer;
    std::string recordFile;
    std::string replayFile;
    // These handles are owned by cli and stay null until the Declare functions set them. They
    // serve to link options with each other and to ask after the parse whether one was given.
    CLI::Option* headless = nullptr;
    CLI::Option* screenshotOption = nullptr;
    CLI::Option* dataDirOption = nullptr;
    CLI::Option* seed = nullptr;
    CLI::Option* autoplay = nullptr;
    CLI::Option* levels = nullptr;
    CLI::Option* army = nullptr;
    CLI::Option* levelLogOption = nullptr;
    CLI::Option* variantOption = nullptr;
    CLI::Option* showConsentOption = nullptr;
    CLI::Option* configServerOption = nullptr;
    CLI::Option* analyticsServerOption = nullptr;
    CLI::Option* record = nullptr;
    CLI::Option* replay = nullptr;
};

// How a run plays and when it stops.
void DeclarePlayOptions(Declared& d, AppOptions& o) {
    CLI::App& cli = d.cli;
    // Bound directly to the caller's options, which must therefore not move before the parse;
    // TakeTexts may still overwrite it for a replay.
    d.headless = cli.add_flag("--headless", o.headless, "No window: virtual time, as fast as the CPU allows");
    // Indexing creates the map entry that CLI11 will fill. References to std::map elements stay
    // valid as later options insert theirs, which a vector would not guarantee.
    cli.add_option("--frames", d.numbers["--frames"], "Stop after N frames")
        ->type_name(NumberLabel("INT", 0, kMaxFrames));
    d.screenshotOption =
        cli.add_option("--screenshot", d.screenshot, "Write the frame at --at seconds to a PNG")
            ->type_name("FILE");
    auto* atOption =
        cli.add_option("--at", d.numbers["--at"], "Game time in seconds of the --screenshot frame")
            ->type_name(NumberLabel("SECONDS", 0.0, kMaxScreenshotSeconds));
    // Needed in both directions: either option alone is refused, so after a successful parse the
    // file and its time are both present or both absent.
    d.screenshotOption->needs(atOption);
    atOption->needs(d.screenshotOption);
    d.dataDirOption = cli.add_option("--data-dir", d.dataDir,
                                     "Where the preferences store, the log and analytics.jsonl live")
                          ->type_name("DIR");
    d.seed =
        cli.add_option("--seed", d.numbers["--seed"], "Seed of the random generator (same seed, same game)")
            ->type_name(NumberLabel("INT", 0u, kMaxSeed));
    d.autoplay = cli.add_flag(
        "--autoplay", o.autoplay,
        "A scripted player plays; one line per level (outcome, living soldiers per side, battle seconds)");
    d.levels = cli.add_option("--levels", d.numbers["--levels"],
                              "With --autoplay: play N levels in a row (default 1)")
                   ->type_name(NumberLabel("INT", 1, kMaxLevels));
    d.army = cli.add_option("--army", d.numbers["--army"],
                            "With --autoplay: N soldiers in every army of both sides (a stress scene)")
                 ->type_name(NumberLabel("INT", 1, kMaxArmy));
    d.levelLogOption = cli.add_option("--level-log", d.levelLog,
                                      "With --autoplay: append one JSON line per level (outcome, battle "
                                      "seconds, shots and kills per weapon)")
                           ->type_name("FILE");
}

// What a run plays with: the configuration, a consent popup, sound and the log.
void DeclareContentOptions(Declared& d, AppOptions& o) {
    CLI::App& cli = d.cli;
    d.variantOption =
        cli.add_option("--variant", d.variant,
                       "Play this configuration variant (a name in Configs/VariantConfig) for this run")
            ->check([](const std::string& name) -> std::string {
                // The name becomes part of a resource path: letters, digits, '-' and '_' only.
                const bool plain = !name.empty() && name.find_first_not_of(
                                                        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                        "0123456789-_") == std::string::npos;
                // An empty string from a CLI11 check means the value is accepted; other text is
                // the reason for refusal. "summer-2" passes, while "../x" fails on its dots and
                // slash.
                return plain ? std::string() : "a variant name of letters, digits, '-' and '_'";
            })
            ->type_name("NAME");
    // No check is attached here; TakeTexts compares the value with the two allowed words after the
    // parse.
    d.showConsentOption =
        cli.add_option("--show-consent", d.showConsent, "Show a consent popup over the start view")
            ->type_name("legal|ads");
    d.configServerOption = cli.add_option("--config-server", d.configServer,
                                          "Load the configuration from this configuration service, e.g. "
                                          "http://127.0.0.1:8765/configuration-feeder (mirel-config serve)")
                               ->check([](const std::string& url) -> std::string {
                                   // An address of our own choosing only: no query, fragment, credentials
                                   // or blanks.
                                   const bool plain = url.find_first_of("?# \t\r\n") == std::string::npos;
                                   return plain && engine::WebAddress::Parse(url)
                                              ? std::string()
                                              : "an http:// or https:// address without a query";
                               })
                               ->type_name("URL");
    d.analyticsServerOption =
        cli.add_option("--analytics-server", d.analyticsServer,
                       "Send analytics events to this server instead of writing analytics.jsonl, e.g. "
                       "http://127.0.0.1:8124 (mirel-analytics collect)")
            ->check([](const std::string& url) -> std::string {
                // Unlike the test for --config-server, this one lets '?' through.
                const bool plain = url.find_first_of("# \t\r\n") == std::string::npos;
                return plain && engine::WebAddress::Parse(url) ? std::string()
                                                               : "an http:// or https:// address";
            })
            ->type_name("URL");
    cli.add_flag("--mute", o.mute, "No sound (headless runs never play any)");
    cli.add_flag("--verbose", o.verbose,
                 "Show every log message on the terminal, not only warnings and errors");
}

// Recording and replaying, and the rules of which options go together.
void DeclareReplayOptions(Declared& d, AppOptions& o) {
    CLI::App& cli = d.cli;
    d.record = cli.add_option("--record", d.recordFile,
                              "Write a replay of the run to FILE as it goes (seed, frame times, input)")
                   ->type_name("FILE");
    d.replay =
        cli.add_option("--replay", d.replayFile,
                       "Play the replay FILE to its end (headless unless --window); prints its level lines")
            ->type_name("FILE");
    auto* windowOption = cli.add_flag("--window", o.window, "With --replay: play it in a window");
    // One-way: --replay works without --window, but not the reverse.
    windowOption->needs(d.replay);
    // A replay brings its own seed and input, so options that would supply them are ruled out.
    // Excluding --autoplay also bars --levels, --army and --level-log, which need it.
    d.replay->excludes(d.record)
        ->excludes(d.headless)
        ->excludes(d.autoplay)
        ->excludes(d.seed)
        ->excludes(d.showConsentOption);
    d.record->excludes(d.showConsentOption);
    // The needs form a chain: --levels 5 requires --autoplay, which in turn requires --headless.
    // Plain --headless stays possible without a scripted player.
    d.autoplay->needs(d.headless);
    d.levels->needs(d.autoplay);
    d.army->needs(d.autoplay);
    d.levelLogOption->needs(d.autoplay);
}

// Takes what CLI11 read as text into the options; the first rule a value breaks, in words.
std::optional<std::string> TakeTexts(const Declared& d, AppOptions& o) {
    if (auto error = ReadNumbers(d.cli, d.numbers, o)) return error;
    // A dereferenced CLI11 option tests true when it was given on the command line. Options that
    // were not given leave their std::optional empty, so later code can tell absence from a value.
    if (*d.showConsentOption) {
        if (d.showConsent != "legal" && d.showConsent != "ads")
            return "--show-consent must be legal or ads, not " + Quoted(d.showConsent);
        o.showConsent = d.showConsent;
    }
    if (*d.screenshotOption) o.screenshotFile = d.screenshot;
    if (*d.dataDirOption) o.dataDir = d.dataDir;
    if (*d.configServerOption) o.configServer = d.configServer;
    if (*d.analyticsServerOption) o.analyticsServer = d.analyticsServer;
    if (*d.record) o.recordFile = d.recordFile;
    if (*d.replay) {
        o.replayFile = d.replayFile;
        // --replay excludes --headless, so the flag is still false here and the window choice
        // alone decides: no window unless --window was given. This has to precede the stop check
        // below, which reads o.headless.
        o.headless = !o.window;
    }
    if (*d.levelLogOption) o.levelLog = d.levelLog;
    if (*d.variantOption) o.variant = d.variant;
    // A run without a window needs something that ends it. The test is for presence, not value:
    // --headless --frames 0 is accepted, while --headless --mute is refused.
    if (o.headless && !o.frames && !o.screenshotFile && !o.autoplay && !o.replayFile) {
        return "--headless needs --autoplay, --frames N or --screenshot FILE --at SECONDS to know when to "
               "stop";
    }
    return std::nullopt;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    Declared declared;
    DeclarePlayOptions(declared, parsed.options);
    DeclareContentOptions(declared, parsed.options);
    DeclareReplayOptions(declared, parsed.options);
    // CLI11's vector overload consumes arguments from the back, so {"--frames", "10"} must arrive
    // as {"10", "--frames"}. It also expects no program name among them.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        declared.cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler must come first; otherwise --help
        // would end as a usage error with code 2.
        parsed.exitCode = 0;
        parsed.message = declared.cli.help();
        return parsed;
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what());
    }
    // Reached when CLI11 is satisfied; values can still be refused here, with the same message
    // form and exit code. If none is, exitCode stays empty, which tells the caller to go on and
    // run.
    if (auto error = TakeTexts(declared, parsed.options)) return UsageError(*error);
    return parsed;
}

std::optional<std::string> ResolveDataDir(const AppOptions& options) {
    // A given directory is returned as written, without a look at whether it exists, and the
    // platform default is then never asked for.
    if (options.dataDir) return options.dataDir;
    if (auto directory = engine::DefaultDataDirectory("siegepath")) return directory->string();
    return std::nullopt;
}

}  // namespace game
