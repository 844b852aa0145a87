/*
 * Converts between duration texts and seconds through two tables that share one index, the numeric
 * code of Interval: kFactors gives the length of a unit and Units() its spellings. Parsing splits
 * the text, reads the count, looks the unit up and multiplies, while printing walks the same codes
 * from WEEK down to SECOND. A new unit therefore needs an entry at the same position in both
 * tables and in the enum.
 */
#include "modules/game_configuration/Duration.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/platform/TextForm.h"
#include "modules/game_configuration/TextParts.h"

namespace MirelModules::GameConfiguration {

namespace {

constexpr std::array<float, 5> kFactors = {1.0f, 60.0f, 3600.0f, 86400.0f, 604800.0f};

struct UnitNames {
    const char* singular;
    const char* plural;
    std::vector<std::string_view> accepted;
};

// Built on the first call and kept for the life of the program. The names are string literals, so
// a view returned from this table stays valid for callers to keep.
const std::array<UnitNames, 5>& Units() {
    static const std::array<UnitNames, 5> units = {{
        {"second", "seconds", {"s", "sec", "secs", "second", "seconds"}},
        {"minute", "minutes", {"m", "min", "mins", "minute", "minutes"}},
        {"hour", "hours", {"h", "hour", "hours"}},
        {"day", "days", {"d", "day", "days"}},
        {"week", "weeks", {"w", "week", "weeks"}},
    }};
    return units;
}

// Guards each index taken from an Interval, because a cast can give the enum a code such as -1 or
// 5 that has no table entry.
bool IsInTable(Duration::Interval interval) {
    const int code = static_cast<int>(interval);
    return code >= 0 && code < static_cast<int>(kFactors.size());
}

float ParseNumber(std::string_view text) {
    std::string_view digits = text;
    // std::from_chars does not accept a leading plus, so "+2" is reduced to "2" first; a lone "+"
    // leaves nothing and is refused below.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses trailing characters: "2x" reads as 2 but stops before the x. A number
    // too large for a float sets the error code and throws the same exception.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw std::invalid_argument("Input string '" + std::string(text) + "' was not in a correct format.");
    }
    return value;
}

}  // namespace

float Duration::ParseToSeconds(std::string_view text) {
    // Only the blank separates: a tab stays inside its part.
    const std::vector<std::string_view> parts = SplitKeepingEmpty(text, ' ');
    if (parts.size() != 2) throw DurationSyntaxError();

    const std::string_view number = TrimWhiteSpace(parts[0]);
    // "2 hours" gives 2 * 3600 = 7200, " h" gives 0 and "5 " gives 5 seconds, while "5" without a
    // blank has one part and has already thrown.
    const float count = number.empty() ? 0.0f : ParseNumber(number);
    const std::string_view unit = TrimWhiteSpace(parts[1]);
    const Interval interval = unit.empty() ? Interval::SECOND : ParseDurationInterval(unit);
    const float seconds = count * IntervalToSeconds(interval);
    // Catches "inf" and "nan", which std::from_chars accepts as numbers, and products that
    // overflow, such as 1e38 weeks.
    if (!std::isfinite(seconds)) {
        throw std::invalid_argument("The duration '" + std::string(text) +
                                    "' is not a finite number of seconds.");
    }
    return seconds;
}

Duration::Interval Duration::ParseDurationInterval(std::string_view text) {
    const auto& units = Units();
    for (std::size_t i = 0; i < units.size(); ++i) {
        for (std::string_view accepted : units[i].accepted) {
            // The match is exact and case-sensitive, so "Hours" is unknown. The position of the
            // entry becomes the enum value.
            if (accepted == text) return static_cast<Interval>(i);
        }
    }
    throw DurationFormatError("Incorrect interval '" + std::string(text) + "'");
}

float Duration::IntervalToSeconds(Interval interval) {
    return IsInTable(interval) ? kFactors[static_cast<std::size_t>(interval)] : 0.0f;
}

std::optional<std::string_view> Duration::IntervalToString(Interval interval, float count) {
    if (!IsInTable(interval)) return std::nullopt;
    const auto& unit = Units()[static_cast<std::size_t>(interval)];
    return std::string_view(count > 1.0f ? unit.plural : unit.singular);
}

std::string Duration::ToString() const {
    std::string text;
    float rest = secondsValue;
    for (int code = static_cast<int>(Interval::WEEK); code >= static_cast<int>(Interval::SECOND); --code) {
        const auto interval = static_cast<Interval>(code);
        const float factor = IntervalToSeconds(interval);
        // Written as a negation so that NaN, which fails each comparison, skips every unit and
        // gives the empty text.
        if (!(rest >= factor)) continue;
        if (!text.empty()) text += ' ';
        // The count keeps its fraction, so one unit takes the whole span: 5400 skips week and day,
        // gives 5400 / 3600 = 1.5 hours and leaves 0, which skips minutes and seconds.
        const float count = rest / factor;
        text += engine::TextForm::Of(count);
        text += ' ';
        text += *IntervalToString(interval, count);
        rest -= factor * count;
    }
    return text;
}

}  // namespace MirelModules::GameConfiguration
