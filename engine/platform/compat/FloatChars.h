#pragma once
// Floating-point to_chars and from_chars over the C library, for standard libraries that lack them
// (the browser build's). Same results as the standard's: the plain to_chars writes the fewest digits
// that read back as the same value, in fixed or exponent form, whichever is shorter (fixed on a tie);
// the general form with a precision is printf's %.*g. Only the C locale is assumed ("." separator).
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace siege::compat {

struct ToCharsResult {
    char* ptr;
    std::errc ec;
};

struct FromCharsResult {
    const char* ptr;
    std::errc ec;
};

namespace detail {

inline ToCharsResult Copy(char* first, char* last, const char* text, std::size_t length) {
    if (static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

template <typename Floating>
Floating Parse(const char* text) {
    if constexpr (std::is_same_v<Floating, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// Fixed notation of a value given as its significant digits and decimal exponent (d.ddd x 10^exp).
inline std::string FixedForm(bool negative, const std::string& digits, int exponent) {
    std::string out = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else if (exponent + 1 >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(exponent + 1));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    return out;
}

inline std::string ExponentForm(bool negative, const std::string& digits, int exponent) {
    std::string out = negative ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return out + tail;
}

}  // namespace detail

template <typename Floating>
ToCharsResult ToChars(char* first, char* last, Floating value) {
    static_assert(std::is_floating_point_v<Floating>);
    if (std::isnan(value)) {
        return std::signbit(value) ? detail::Copy(first, last, "-nan", 4)
                                   : detail::Copy(first, last, "nan", 3);
    }
    if (std::isinf(value)) {
        return value < 0 ? detail::Copy(first, last, "-inf", 4) : detail::Copy(first, last, "inf", 3);
    }
    if (value == 0) {
        return std::signbit(value) ? detail::Copy(first, last, "-0", 2) : detail::Copy(first, last, "0", 1);
    }
    // The fewest significant digits that read back as the same value; printf rounds correctly, so
    // that is the nearest such text.
    constexpr int kMaxDigits = std::is_same_v<Floating, float> ? 9 : 17;
    char buffer[48];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        if (detail::Parse<Floating>(buffer) == value || precision == kMaxDigits) break;
    }
    const char* text = buffer;
    const bool negative = *text == '-';
    if (negative) ++text;
    std::string digits;
    for (; *text != 'e'; ++text) {
        if (*text != '.') digits += *text;
    }
    const int exponent = std::atoi(text + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string fixed = detail::FixedForm(negative, digits, exponent);
    const std::string scientific = detail::ExponentForm(negative, digits, exponent);
    if (scientific.size() < fixed.size())
        return detail::Copy(first, last, scientific.data(), scientific.size());
    // A whole number past its significant digits is written with its exact digits, not zeros (as
    // printf's %.0f, the same length).
    if (exponent + 1 > static_cast<int>(digits.size())) {
        char whole[400];
        const int length = std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        fixed.assign(whole, static_cast<std::size_t>(length));
    }
    const std::string& shorter = fixed;
    return detail::Copy(first, last, shorter.data(), shorter.size());
}

// to_chars(first, last, value, chars_format::general, precision).
template <typename Floating>
ToCharsResult ToCharsGeneral(char* first, char* last, Floating value, int precision) {
    static_assert(std::is_floating_point_v<Floating>);
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return {last, std::errc::value_too_large};
    return detail::Copy(first, last, buffer, static_cast<std::size_t>(length));
}

// from_chars(first, last, value) in the general format: no leading blank or "+", no "0x" prefix;
// the value is left alone when nothing is read or it is out of range.
template <typename Floating>
FromCharsResult FromChars(const char* first, const char* last, Floating& value) {
    static_assert(std::is_floating_point_v<Floating>);
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // What strtod would read beyond the general format (blanks, signs, hex) is refused up front.
    const bool startsNumber =
        p != last && (isDigit(*p) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
    if (!startsNumber) return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // "0x1p3" reads as 0 followed by "x1p3", as in the standard's general format.
    const std::size_t hex = text.find_first_of("xX");
    if (hex != std::string::npos && hex >= 1 && text[hex - 1] == '0' &&
        (hex == 1 || (hex == 2 && text[0] == '-')))
        text.resize(hex);
    char* end = nullptr;
    errno = 0;
    Floating parsed;
    if constexpr (std::is_same_v<Floating, float>) {
        parsed = std::strtof(text.c_str(), &end);
    } else {
        parsed = std::strtod(text.c_str(), &end);
    }
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // The C library reports a result below the smallest normal number as a range error too; only
    // one too large, or too small to be anything but zero, is out of range.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace siege::compat
