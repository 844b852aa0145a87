#pragma once
// What every harness shares: the input as text, and a choice byte. (What the code logs is not
// looked at: run.sh closes the harnesses' stderr, and libFuzzer keeps its own reports.)
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits off the first byte as a choice between the harness's targets.
inline std::uint8_t TakeChoice(const std::uint8_t*& data, std::size_t& size) {
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    ++data;
    --size;
    return choice;
}

}  // namespace fuzz
