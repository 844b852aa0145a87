#pragma once
// A time span written by designers as a number and a unit ("2 hours", "30 s"), kept in seconds and
// printed back in the largest unit that fits ("1.5 minutes").
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace MirelModules::GameConfiguration {

// A duration text that is not a number and a unit separated by exactly one blank.
class DurationSyntaxError : public std::runtime_error {
public:
    DurationSyntaxError() : std::runtime_error("") {}
};

// A unit text that no unit accepts; the message is "Incorrect interval '<text>'".
class DurationFormatError : public std::invalid_argument {
public:
    explicit DurationFormatError(const std::string& message) : std::invalid_argument(message) {}
};

class Duration {
public:
    enum class Interval { SECOND = 0, MINUTE = 1, HOUR = 2, DAY = 3, WEEK = 4 };

    // The only persisted field: {"secondsValue": ...}.
    float secondsValue = 0.0f;

    Duration() = default;
    // Parses a duration text (see ParseToSeconds).
    explicit Duration(std::string_view text) : secondsValue(ParseToSeconds(text)) {}
    explicit Duration(float seconds) : secondsValue(seconds) {}

    operator float() const { return secondsValue; }  // NOLINT: a duration reads as its seconds

    // "<number> <unit>": one blank between the two; an empty number is 0 and an empty unit is
    // seconds. Throws DurationSyntaxError for another shape, std::invalid_argument for a number
    // that does not parse or a span that is not a finite float and DurationFormatError for an unknown unit.
    static float ParseToSeconds(std::string_view text);
    static Interval ParseDurationInterval(std::string_view text);
    // The unit's length in seconds; 0 for a code outside the table.
    static float IntervalToSeconds(Interval interval);
    // The plural when count > 1, else the singular; nullopt for a code outside the table.
    static std::optional<std::string_view> IntervalToString(Interval interval, float count);

    // The span in the largest unit whose length does not exceed it ("90" -> "1.5 minutes"); the
    // empty text for spans below one second.
    std::string ToString() const;

    friend bool operator==(const Duration& a, const Duration& b) { return a.secondsValue == b.secondsValue; }
};

}  // namespace MirelModules::GameConfiguration
