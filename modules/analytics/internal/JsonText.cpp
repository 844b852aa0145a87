/*
 * Builds JSON by appending to a caller's string, without an intermediate tree. AppendMap writes
 * names and hands values to AppendValue, which picks the form by the type held and passes text to
 * AppendString. Strings first try the quick path of JsonPlainText; the byte-by-byte loop handles
 * escapes and UTF-8. Existing content of the string is kept, so calls can be chained to compose
 * larger documents.
 */
#include "modules/analytics/internal/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <variant>

#include "modules/analytics/framework/JsonPlainText.h"

namespace MirelModules::Analytics::JsonText {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[i + k]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms. That is
    // why the overlong test below needs to cover lengths 3 and 4 alone.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. For E2 82 AC the lead leaves 0x2, then 0x82, then
        // 0x20AC, the euro sign.
        codePoint = (codePoint << 6) | (byte(k) & 0x3F);
    }
    // The bit pattern can be right and the value still forbidden: E0 80 80 decodes to 0, which has
    // a shorter form, ED A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000, past the last
    // code point.
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) return 0;
    return length;
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // True means the complete literal has been written. The code below starts again from the
    // opening quote, so it relies on a refusal leaving out unchanged.
    if (JsonPlainText::TryAppendQuoted(out, text)) return;
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        // Runs of printable ASCII that need no escape are copied at once.
        if (const std::size_t plain = JsonPlainText::PlainPrefix(text, i); plain > 0) {
            out.append(text.data() + i, plain);
            i += plain;
            continue;
        }
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = SequenceLength(text, i);
            // Just one byte is skipped, so the following bytes are examined afresh and a valid
            // character after a bad byte survives. A text ending in the cut-off pair E2 82 gets
            // two replacement characters.
            if (length == 0) {
                out.append(kReplacement);
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            default:
                if (c < 0x20) {
                    out.append("\\u00");
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0x0F]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
        ++i;
    }
    out.push_back('"');
}

namespace {

template <typename T>
void AppendNumber(std::string& out, T value) {
    // 32 characters hold any 64-bit integer and the shortest form of any double, so the result's
    // error code is not checked.
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// The shortest text that reads back as the same number, always with a fraction or an exponent so
// that it reads back as a floating-point number.
template <typename T>
void AppendFloat(std::string& out, T value) {
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    // The search starts where this number begins, since earlier text in out may contain a dot or
    // an e. 5.0 is first written as 5 and gets ".0" appended, while 1e+30 stays as it is.
    const std::size_t before = out.size();
    AppendNumber(out, value);
    if (out.find_first_of(".e", before) == std::string::npos) out.append(".0");
}

}  // namespace

void AppendValue(std::string& out, const ParameterValue& value) {
    std::visit(
        [&out](const auto& content) {
            using T = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                out.append("null");
            else if constexpr (std::is_same_v<T, std::string>)
                AppendString(out, content);
            else if constexpr (std::is_same_v<T, bool>)
                out.append(content ? "true" : "false");
            else if constexpr (std::is_floating_point_v<T>)
                AppendFloat(out, content);
            else
                AppendNumber(out, content);
        },
        value);
}

void AppendMap(std::string& out, const ParameterMap& map) {
    out.push_back('{');
    bool first = true;
    for (const auto& [name, value] : map) {
        // '\0' stands for no separator before the first entry. When the quick path refuses a name,
        // the separator, the escaped name and the colon are written here instead.
        const char separator = first ? '\0' : ',';
        first = false;
        if (!JsonPlainText::TryAppendKey(out, separator, name)) {
            if (separator != '\0') out.push_back(separator);
            AppendString(out, name);
            out.push_back(':');
        }
        AppendValue(out, value);
    }
    out.push_back('}');
}

}  // namespace MirelModules::Analytics::JsonText
