#pragma once
#include <cstdint>
#include <string>

namespace MirelModules::Analytics {

enum class EProgressionEvent : std::int32_t {
    D3PROGRESSION_TOP_5 = 3005,
    D3PROGRESSION_TOP_20 = 3020,
    D3PROGRESSION_TOP_50 = 3050,
};

// The value's name ("D3PROGRESSION_TOP_20"), or its decimal digits for any other number.
std::string ToString(EProgressionEvent progressionEvent);

}  // namespace MirelModules::Analytics
