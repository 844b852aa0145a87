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

// How many leading bytes of the text need no escape.
inline std::size_t PlainPrefix(std::string_view text, std::size_t from = 0) {
    std::size_t end = from;
    while (end < text.size() && kPlainByte[static_cast<std::uint8_t>(text[end])]) ++end;
    return end - from;
}

// Appends "text" (with the quotes) when the whole text needs no escape; false, appending nothing,
// otherwise.
inline bool TryAppendQuoted(std::string& out, std::string_view text) {
    if (PlainPrefix(text) != text.size()) return false;
    const std::size_t at = out.size();
    out.resize(at + text.size() + 2);
    char* target = out.data() + at;
    target[0] = '"';
    if (!text.empty()) std::memcpy(target + 1, text.data(), text.size());
    target[text.size() + 1] = '"';
    return true;
}

}  // namespace MirelModules::Analytics::JsonPlainText
