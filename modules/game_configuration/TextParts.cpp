/*
 * Small text helpers for splitting, trimming and testing for blank text. Splitting and trimming
 * return views into the caller's text, which must outlive them.
 */
#include "modules/game_configuration/TextParts.h"

#include <algorithm>
#include <cctype>

namespace MirelModules::GameConfiguration {

namespace {
// The cast is needed because std::isspace is undefined for negative values other than EOF, which a
// plain char can hold.
bool IsWhiteSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::vector<std::string_view> SplitKeepingEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            // The rest is always added, even when empty: ",a," gives "", "a" and "", and an empty
            // text gives one empty part.
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, found - start));
        start = found + 1;
    }
}

std::string_view TrimWhiteSpace(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Empty text counts as blank, since all_of is true for an empty range.
bool IsNullOrWhiteSpace(std::string_view text) { return std::all_of(text.begin(), text.end(), IsWhiteSpace); }

}  // namespace MirelModules::GameConfiguration
