#pragma once
// The common case of writing a JSON string literal: a text of printable ASCII with no quote or
// backslash stands in the JSON text as it is. The stored forms are rewritten often, so this case
// skips the escaping and checking of the general writers.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace MirelModules::Analytics::JsonPlainText {

// Per byte: printable ASCII other than '"' and '\\'.
inline constexpr std::array<bool, 256> kPlainByte = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// How many leading bytes of the text need no escape. Eight bytes are tested at a time: a byte below
// 0x20, from 0x80 up, a quote or a backslash stops the run.
inline std::size_t PlainPrefix(std::string_view text, std::size_t from = 0) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::size_t end = from;
    while (end + 8 <= text.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + end, 8);
        const std::uint64_t quote = word ^ (kOnes * '"');
        const std::uint64_t backslash = word ^ (kOnes * '\\');
        // A byte's high bit ends up set when it is below 0x20 or zero after the xor (high bytes too).
        const std::uint64_t stop =
            ((word - kOnes * 0x20) | (quote - kOnes) | (backslash - kOnes) | word) & kHigh;
        if (stop != 0) break;
        end += 8;
    }
    while (end < text.size() && kPlainByte[static_cast<std::uint8_t>(text[end])]) ++end;
    return end - from;
}

// Appends "text" (with the quotes) when the whole text needs no escape; false, appending nothing,
// otherwise.
inline bool TryAppendQuoted(std::string& out, std::string_view text) {
    if (PlainPrefix(text) != text.size()) return false;
    // Short texts (most keys and values) go out in one append.
    char quoted[64];
    if (text.size() + 2 <= sizeof quoted) {
        quoted[0] = '"';
        if (!text.empty()) std::memcpy(quoted + 1, text.data(), text.size());
        quoted[text.size() + 1] = '"';
        out.append(quoted, text.size() + 2);
    } else {
        out.push_back('"');
        out.append(text);
        out.push_back('"');
    }
    return true;
}

// Appends the separator (when not 0), "key" and ':' in one go when the key needs no escape;
// false, appending nothing, otherwise.
inline bool TryAppendKey(std::string& out, char separator, std::string_view key) {
    char quoted[64];
    if (key.size() + 4 > sizeof quoted || PlainPrefix(key) != key.size()) return false;
    std::size_t n = 0;
    if (separator != 0) quoted[n++] = separator;
    quoted[n++] = '"';
    if (!key.empty()) std::memcpy(quoted + n, key.data(), key.size());
    n += key.size();
    quoted[n++] = '"';
    quoted[n++] = ':';
    out.append(quoted, n);
    return true;
}

}  // namespace MirelModules::Analytics::JsonPlainText
