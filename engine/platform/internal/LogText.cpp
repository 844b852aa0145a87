#include "engine/platform/internal/LogText.h"

#include <cstdint>

#include "engine/platform/Log.h"
#include "engine/platform/internal/LogMarkup.h"

namespace engine {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

void AppendByteEscape(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0f];
}

void AppendCodePointEscape(std::string& out, std::uint32_t codePoint) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(codePoint >> shift) & 0x0f];
}

// Code points a terminal or an editor treats as something other than a character: the C1 controls
// (some terminals take U+009B as ESC [), the line and paragraph separators, and the bidirectional
// overrides and isolates that can make a line read differently from what it holds.
bool IsInvisibleControl(std::uint32_t codePoint) {
    return (codePoint >= 0x80 && codePoint <= 0x9f) || codePoint == 0x2028 || codePoint == 0x2029 ||
           (codePoint >= 0x202a && codePoint <= 0x202e) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

// The length of the well-formed UTF-8 sequence at the start of `text` (no overlong forms, no
// surrogates, nothing beyond U+10FFFF) and its code point; 0 when the first byte starts none.
std::size_t DecodeUtf8(std::string_view text, std::uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1fu;
        lowest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0fu;
        lowest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07u;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xc0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (next & 0x3fu);
    }
    if (codePoint < lowest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) return 0;
    return length;
}

bool IsPlainAscii(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) return false;
    }
    return true;
}

// An ASCII control byte as its escape.
void AppendControlEscape(std::string& out, unsigned char byte) {
    switch (byte) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            AppendByteEscape(out, byte);
    }
}

// The UTF-8 sequence that `text` starts with, or its escape; returns how many bytes it took.
std::size_t AppendNonAscii(std::string& out, std::string_view text) {
    std::uint32_t codePoint = 0;
    const std::size_t length = DecodeUtf8(text, codePoint);
    if (length == 0) {
        AppendByteEscape(out, static_cast<unsigned char>(text[0]));
        return 1;
    }
    if (IsInvisibleControl(codePoint)) {
        AppendCodePointEscape(out, codePoint);
    } else {
        out.append(text.substr(0, length));
    }
    return length;
}

}  // namespace

void AppendPrintable(std::string& out, std::string_view text) {
    if (IsPlainAscii(text)) {
        out.append(text);
        return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            i += AppendNonAscii(out, text.substr(i));
            continue;
        }
        if (byte >= 0x20 && byte < 0x7f) {
            out += text[i];
        } else {
            AppendControlEscape(out, byte);
        }
        ++i;
    }
}

void AppendLogLines(std::string& out, std::string_view prefix, std::string_view text, bool colour) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    // Every record passes here; one buffer per thread keeps its capacity.
    thread_local std::string printable;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        printable.clear();
        AppendPrintable(printable, line);
        out.append(prefix);
        if (colour) {
            AppendMarkupAsAnsi(out, printable);
            out.append("\x1b[0m");
        } else {
            AppendWithoutMarkup(out, printable);
        }
        out += '\n';
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

namespace Log {

std::string Printable(std::string_view text) {
    std::string printable;
    printable.reserve(text.size());
    AppendPrintable(printable, text);
    return printable;
}

}  // namespace Log

}  // namespace engine
