#pragma once
// The log channels of the modules. Each puts its fixed coloured tag in front of the message (the
// tags are rich-text markup of the log console and part of the text) and hands it to the platform
// log at the level of the call. Exceptions go to the platform's exception report unchanged.
//
// A message may be of any kind: texts are used as they are, numbers and booleans in the shared text
// form, optionals and parameter values by their content, types with ToString() through it, and
// "no value" (nullptr, std::nullopt, an empty parameter value) adds nothing to the prefix.
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/platform/Log.h"
#include "engine/platform/TextForm.h"
#include "modules/analytics/framework/ParameterMap.h"

namespace MirelModules::Analytics {

// A host's own logger for the modules' lines: the level, the channel's name ("Analytics Module",
// "Game Configuration", "User Consent", "MirelDebug") and the text, without the tag's markup. Set,
// it takes every line of the four channels in place of the platform log; empty gives them back.
// Set it before other threads log; it is called on whichever thread logs.
using HostLogSink =
    std::function<void(engine::LogLevel level, std::string_view channel, std::string_view text)>;
void SetHostLogSink(HostLogSink sink);

namespace detail {

// Hands the line to the host's sink; false when there is none.
bool WriteToHostSink(engine::LogLevel level, std::string_view channel, std::string_view text);
std::string ExceptionText(const std::exception_ptr& error);

template <typename T>
std::string MessageText(const T& message);

inline std::string MessageText(std::nullptr_t) { return {}; }
inline std::string MessageText(std::nullopt_t) { return {}; }
inline std::string MessageText(const char* message) { return message ? std::string(message) : std::string(); }
inline std::string MessageText(std::string_view message) { return std::string(message); }
inline std::string MessageText(const std::string& message) { return message; }
inline std::string MessageText(const ParameterValue& message) { return ParameterText(message); }
inline std::string MessageText(const std::exception& error) { return error.what(); }

template <typename T>
std::string MessageText(const std::optional<T>& message) {
    return message ? MessageText(*message) : std::string();
}

template <typename T>
std::string MessageText(const T& message) {
    if constexpr (std::is_same_v<T, bool>) {
        return engine::TextForm::Of(message);
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, message);
    } else if constexpr (std::is_enum_v<T>) {
        return ToString(message);  // found by argument-dependent lookup next to the enumeration
    } else if constexpr (std::is_floating_point_v<T>) {
        if constexpr (std::is_same_v<T, float>)
            return engine::TextForm::Of(message);
        else
            return engine::TextForm::Of(static_cast<double>(message));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return engine::TextForm::Of(static_cast<std::int64_t>(message));
    } else if constexpr (std::is_integral_v<T>) {
        return engine::TextForm::Of(static_cast<std::uint64_t>(message));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(message));
    } else {
        static_assert(
            requires {
                { message.ToString() } -> std::convertible_to<std::string>;
            },
            "a log message needs a text form");
        return message.ToString();
    }
}

template <typename Tag>
void WriteToChannel(engine::LogLevel level, std::string_view text);

// Texts go to the channel as they are; everything else is turned into text first.
template <typename Tag, typename M>
void WriteMessage(engine::LogLevel level, const M& message) {
    if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, std::string_view>) {
        WriteToChannel<Tag>(level, message);
    } else {
        WriteToChannel<Tag>(level, MessageText(message));
    }
}

// One implementation behind every channel; each channel opens the calls it has.
template <typename Tag>
class LogChannel {
protected:
    template <typename M>
    static void Log(const M& message) {
        WriteMessage<Tag>(engine::LogLevel::Info, message);
    }
    template <typename M>
    static void LogWarning(const M& message) {
        WriteMessage<Tag>(engine::LogLevel::Warning, message);
    }
    template <typename M>
    static void LogError(const M& message) {
        WriteMessage<Tag>(engine::LogLevel::Error, message);
    }
    static void LogException(const std::exception& error) {
        if (!WriteToHostSink(engine::LogLevel::Exception, Tag::NAME, error.what()))
            engine::Log::Exception(error);
    }
    static void LogException(std::exception_ptr error) {
        if (!WriteToHostSink(engine::LogLevel::Exception, Tag::NAME, ExceptionText(error))) {
            engine::Log::Exception(std::move(error));
        }
    }
};

struct AnalyticsTag {
    static constexpr std::string_view NAME = "Analytics Module";
    static constexpr std::string_view PREFIX = "<color=#00B6FF>[Analytics Module] </color>";
};
struct GameConfigTag {
    static constexpr std::string_view NAME = "Game Configuration";
    static constexpr std::string_view PREFIX = "<color=#D9E042>[Game Configuration] </color>";
};
struct UserConsentTag {
    static constexpr std::string_view NAME = "User Consent";
    static constexpr std::string_view PREFIX = "<color=#DB8C83>[User Consent] </color>";
};
struct MirelTag {
    static constexpr std::string_view NAME = "MirelDebug";
    static constexpr std::string_view PREFIX = "<color=#FFC700>[MirelDebug] </color>";
};

// The platform log's line: the channel's tag, then the text.
void WriteTaggedLine(std::string_view prefix, engine::LogLevel level, std::string_view text);

template <typename Tag>
void WriteToChannel(engine::LogLevel level, std::string_view text) {
    if (!WriteToHostSink(level, Tag::NAME, text)) WriteTaggedLine(Tag::PREFIX, level, text);
}

}  // namespace detail

// The analytics module's channel.
class AnalyticsDebug final : detail::LogChannel<detail::AnalyticsTag> {
public:
    static constexpr std::string_view PREFIX = detail::AnalyticsTag::PREFIX;
    using LogChannel::Log;
    using LogChannel::LogError;
    using LogChannel::LogException;
    using LogChannel::LogWarning;
};

// The game configuration module's channel.
class GameConfigDebug final : detail::LogChannel<detail::GameConfigTag> {
public:
    static constexpr std::string_view PREFIX = detail::GameConfigTag::PREFIX;
    using LogChannel::Log;
    using LogChannel::LogError;
    using LogChannel::LogException;
};

// The user consent module's channel.
class UserConsentDebug final : detail::LogChannel<detail::UserConsentTag> {
public:
    static constexpr std::string_view PREFIX = detail::UserConsentTag::PREFIX;
    using LogChannel::Log;
    using LogChannel::LogError;
    using LogChannel::LogException;
};

// The general-purpose channel of game code.
class MirelDebug final : detail::LogChannel<detail::MirelTag> {
public:
    static constexpr std::string_view PREFIX = detail::MirelTag::PREFIX;
    using LogChannel::Log;
    using LogChannel::LogError;
};

}  // namespace MirelModules::Analytics
