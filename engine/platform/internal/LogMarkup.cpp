/*
 * Goes through a text from one '<' to the next and decides whether an opening tag, a closing tag
 * or a plain character stands there. Rewrite does this walk and copies all other text, while the
 * two Append functions differ only in the callbacks they pass and the string-returning functions
 * wrap them. Tags are not paired: a closing tag counts without an opening one, and it restores the
 * default colour even inside another tag.
 */
#include "engine/platform/internal/LogMarkup.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {

constexpr std::string_view kOpen = "<color=#";
constexpr std::string_view kClose = "</color>";
constexpr std::size_t kOpenLength = kOpen.size() + 7;  // "<color=#" "RRGGBB>"
constexpr std::string_view kDefaultColour = "\x1b[39m";

struct Rgb {
    unsigned channel[3];
};

// The colour of a well-formed opening tag at the start of `rest`.
std::optional<Rgb> OpeningTag(std::string_view rest) {
    // The length is checked first, so the reads below stay inside rest. The '>' must stand at
    // index 14.
    if (rest.size() < kOpenLength || !rest.starts_with(kOpen) || rest[kOpenLength - 1] != '>')
        return std::nullopt;
    Rgb colour{};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const char* first = rest.data() + kOpen.size() + 2 * channel;
        const auto [stop, error] = std::from_chars(first, first + 2, colour.channel[channel], 16);
        // from_chars stops at the first character that is no hex digit, so "1g" stops one short
        // and is refused, while "ff8000" gives 255, 128 and 0.
        if (error != std::errc() || stop != first + 2) return std::nullopt;
    }
    return colour;
}

// Appends the text to `out`, giving each opening tag's colour and each closing tag to the callbacks
// instead of copying them.
template <typename OnOpen, typename OnClose>
void Rewrite(std::string& out, std::string_view text, OnOpen onOpen, OnClose onClose) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t tag = text.find('<', i);
        if (tag == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, tag - i));
        const std::string_view rest = text.substr(tag);
        if (const auto colour = OpeningTag(rest)) {
            onOpen(out, *colour);
            i = tag + kOpenLength;
        } else if (rest.starts_with(kClose)) {
            onClose(out);
            i = tag + kClose.size();
        } else {
            out += '<';
            // Steps past this '<' only, so a second '<' directly behind it can still begin a tag.
            i = tag + 1;
        }
    }
}

}  // namespace

void AppendMarkupAsAnsi(std::string& out, std::string_view text) {
    Rewrite(
        out, text,
        [](std::string& to, const Rgb& colour) {
            // The channels follow in decimal: 255, 128, 0 ends as ESC[38;2;255;128;0m.
            to += "\x1b[38;2";
            for (const unsigned value : colour.channel) {
                to += ';';
                to += std::to_string(value);
            }
            to += 'm';
        },
        [](std::string& to) { to += kDefaultColour; });
}

void AppendWithoutMarkup(std::string& out, std::string_view text) {
    Rewrite(
        out, text, [](std::string&, const Rgb&) {}, [](std::string&) {});
}

std::string MarkupToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendMarkupAsAnsi(out, text);
    return out;
}

std::string WithoutMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendWithoutMarkup(out, text);
    return out;
}

}  // namespace engine
