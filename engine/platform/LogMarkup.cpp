#include "engine/platform/LogMarkup.h"

#include <charconv>

namespace engine {

namespace {

constexpr std::string_view kOpen = "<color=#";
constexpr std::string_view kClose = "</color>";
constexpr std::string_view kDefaultColour = "\x1b[39m";

// "RRGGBB>" at the start of `rest` as an ANSI foreground sequence; empty when it is not one.
std::string AnsiColour(std::string_view rest) {
    if (rest.size() < 7 || rest[6] != '>') return {};
    std::string sequence = "\x1b[38;2";
    for (std::size_t channel = 0; channel < 3; ++channel) {
        unsigned value = 0;
        const char* first = rest.data() + 2 * channel;
        const auto [stop, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc() || stop != first + 2) return {};
        // Appended in two steps: GCC 12 at -O3 sees an overlap (-Wrestrict) in ";" + text.
        sequence += ';';
        sequence += std::to_string(value);
    }
    return sequence + "m";
}

}  // namespace

std::string MarkupToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with(kOpen)) {
            if (std::string colour = AnsiColour(rest.substr(kOpen.size())); !colour.empty()) {
                out += colour;
                i += kOpen.size() + 7;
                continue;
            }
        } else if (rest.starts_with(kClose)) {
            out += kDefaultColour;
            i += kClose.size();
            continue;
        }
        // A malformed opening tag also ends up here: only its "<" is copied, and the scan goes on
        // from the next character.
        out += text[i++];
    }
    return out;
}

}  // namespace engine
