#include "screens/widgets/ValueText.h"

#include <array>
#include <charconv>

namespace game {

std::string ValueText(std::int32_t value) { return std::to_string(value); }

std::string ValueText(float value) {
    // to_chars ignores the locale, so the separator is the same everywhere.
    std::array<char, 32> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 7);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace game
