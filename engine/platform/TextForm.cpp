#include "engine/platform/TextForm.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine::TextForm {

namespace {

template <typename Integer>
std::string IntegerText(Integer value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// General format (fixed or exponent, whichever is shorter for the precision) without trailing
// zeros. std::to_chars ignores the C locale, so the separator is always ".". Non-finite values
// are spelled so that strtod reads them back.
template <typename Floating>
std::string FloatingText(Floating value, int significantDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, significantDigits);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string Of(bool value) { return value ? "True" : "False"; }
std::string Of(std::int32_t value) { return IntegerText(value); }
std::string Of(std::int64_t value) { return IntegerText(value); }
std::string Of(std::uint32_t value) { return IntegerText(value); }
std::string Of(std::uint64_t value) { return IntegerText(value); }
std::string Of(float value) { return FloatingText(value, 7); }
std::string Of(double value) { return FloatingText(value, 15); }

}  // namespace engine::TextForm
