/*
 * Checks the text, level and destination of what the logging channels write. One table of calls
 * drives two tests: the first expects coloured tags in the platform log, the second expects the
 * same lines at a host's sink with the tag as a separate plain name. Between them, other tests
 * cover how values of different types turn into text and how exceptions are reported. The sink is
 * global state, so the test that sets it also clears it before it ends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "modules/analytics/framework/ETrackingEndpoint.h"
#include "modules/analytics/framework/LogChannels.h"

namespace MirelModules::Analytics {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// One logging call with the platform line it must produce. The call is a plain function pointer,
// which works because the lambdas in the table capture nothing.
struct ChannelCase {
    const char* name;
    void (*log)();
    LogLevel level;
    const char* text;
};

// The order matters: the sink test replays this table and compares the result by position with its
// own list, so a new row here needs one at the same place there.
const ChannelCase kChannelCases[] = {
    {"AnalyticsLog", [] { AnalyticsDebug::Log("hello"); }, LogLevel::Info,
     "<color=#00B6FF>[Analytics Module] </color>hello"},
    {"AnalyticsWarning", [] { AnalyticsDebug::LogWarning("careful"); }, LogLevel::Warning,
     "<color=#00B6FF>[Analytics Module] </color>careful"},
    {"AnalyticsError", [] { AnalyticsDebug::LogError("broken"); }, LogLevel::Error,
     "<color=#00B6FF>[Analytics Module] </color>broken"},
    {"GameConfigLog", [] { GameConfigDebug::Log("loaded"); }, LogLevel::Info,
     "<color=#D9E042>[Game Configuration] </color>loaded"},
    {"GameConfigError", [] { GameConfigDebug::LogError("bad"); }, LogLevel::Error,
     "<color=#D9E042>[Game Configuration] </color>bad"},
    {"UserConsentLog", [] { UserConsentDebug::Log("asked"); }, LogLevel::Info,
     "<color=#DB8C83>[User Consent] </color>asked"},
    {"UserConsentError", [] { UserConsentDebug::LogError("denied"); }, LogLevel::Error,
     "<color=#DB8C83>[User Consent] </color>denied"},
    {"MirelLog", [] { MirelDebug::Log("game"); }, LogLevel::Info, "<color=#FFC700>[MirelDebug] </color>game"},
    {"MirelError", [] { MirelDebug::LogError("oops"); }, LogLevel::Error,
     "<color=#FFC700>[MirelDebug] </color>oops"},
};

TEST(LogChannels, EachChannelPrefixesItsTagAndLogsAtTheLevelOfTheCall) {
    for (const auto& channelCase : kChannelCases) {
        SCOPED_TRACE(channelCase.name);
        // A new capture for each row keeps earlier lines out, so exactly one entry can be
        // required.
        LogCapture capture;
        channelCase.log();
        const auto entries = capture.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, channelCase.level);
        EXPECT_EQ(entries[0].text, channelCase.text);
    }
}

// Values without content (nullptr, an empty optional, an empty ParameterValue, a null C string)
// log the prefix alone. A float is written in its own short form, so 0.1f gives 0.1 and not the
// longer digits it has as a double.
TEST(LogChannels, MessagesOfAnyKindUseTheirTextForm) {
    LogCapture capture;
    AnalyticsDebug::Log(nullptr);
    AnalyticsDebug::Log(std::optional<int>{});
    AnalyticsDebug::Log(std::optional<int>{12});
    AnalyticsDebug::Log(true);
    AnalyticsDebug::Log(-42);
    AnalyticsDebug::Log(0.1f);
    AnalyticsDebug::Log(2.5);
    AnalyticsDebug::Log(ETrackingEndpoint::FIREBASE);
    // The named value above logs its name, while this one comes out as its number.
    AnalyticsDebug::Log(static_cast<ETrackingEndpoint>(1));
    AnalyticsDebug::Log(ParameterValue{});
    // The cast selects the handling of C strings; a bare nullptr has a type of its own and is
    // covered by the first call.
    AnalyticsDebug::Log(static_cast<const char*>(nullptr));
    AnalyticsDebug::Log('x');
    const std::string prefix(AnalyticsDebug::PREFIX);
    std::vector<std::string> texts;
    for (const auto& entry : capture.Entries()) texts.push_back(entry.text);
    EXPECT_EQ(texts, (std::vector<std::string>{prefix, prefix, prefix + "12", prefix + "True", prefix + "-42",
                                               prefix + "0.1", prefix + "2.5", prefix + "FIREBASE",
                                               prefix + "1", prefix, prefix, prefix + "x"}));
}

// Both ways to hand over an exception are used: the object itself and an exception_ptr.
TEST(LogChannels, ExceptionsGoToTheExceptionReportWithoutPrefix) {
    LogCapture capture;
    AnalyticsDebug::LogException(std::runtime_error("start-up failed"));
    GameConfigDebug::LogException(std::make_exception_ptr(std::logic_error("parse failed")));
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Exception);
    // Only a fragment is looked for, so the report may hold more than the exception's message.
    EXPECT_NE(entries[0].text.find("start-up failed"), std::string::npos);
    EXPECT_EQ(entries[0].text.find("[Analytics Module]"), std::string::npos);
    EXPECT_EQ(entries[1].level, LogLevel::Exception);
    EXPECT_NE(entries[1].text.find("parse failed"), std::string::npos);
}

// A host's sink takes the channels' lines in place of the platform log: level, channel, plain text.
TEST(LogChannels, AHostsSinkGetsEveryChannelsLinesWithoutTheirMarkup) {
    // Owns its strings because the sink receives string views, which need not outlive the call.
    struct Line {
        LogLevel level;
        std::string channel;
        std::string text;
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> lines;
    LogCapture platform;
    // The sink holds a reference to the local vector, so it has to be removed before this test
    // returns.
    SetHostLogSink([&lines](LogLevel level, std::string_view channel, std::string_view text) {
        lines.push_back({level, std::string(channel), std::string(text)});
    });
    for (const auto& c : kChannelCases) c.log();
    AnalyticsDebug::LogException(std::runtime_error("start-up failed"));
    UserConsentDebug::LogException(std::make_exception_ptr(std::logic_error("popup failed")));
    // Cleared before the first ASSERT, since a failing ASSERT returns at once and would leave the
    // sink pointing at a dead vector.
    SetHostLogSink({});

    EXPECT_TRUE(platform.Entries().empty()) << "the platform log gets nothing while a sink is set";
    // Nine rows from the table, then the two exceptions. Here an exception does carry its channel,
    // and its text is the bare message.
    const std::vector<Line> expected{
        {LogLevel::Info, "Analytics Module", "hello"},
        {LogLevel::Warning, "Analytics Module", "careful"},
        {LogLevel::Error, "Analytics Module", "broken"},
        {LogLevel::Info, "Game Configuration", "loaded"},
        {LogLevel::Error, "Game Configuration", "bad"},
        {LogLevel::Info, "User Consent", "asked"},
        {LogLevel::Error, "User Consent", "denied"},
        {LogLevel::Info, "MirelDebug", "game"},
        {LogLevel::Error, "MirelDebug", "oops"},
        {LogLevel::Exception, "Analytics Module", "start-up failed"},
        {LogLevel::Exception, "User Consent", "popup failed"},
    };
    // Stops on a length mismatch, which keeps the indexing of expected below within bounds.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lines[i] == expected[i]) << lines[i].channel << ": " << lines[i].text;
    }

    // Without a sink the lines are the platform log's again.
    AnalyticsDebug::Log("back");
    EXPECT_TRUE(platform.Has(LogLevel::Info, "<color=#00B6FF>[Analytics Module] </color>back"));
}

}  // namespace
}  // namespace MirelModules::Analytics
