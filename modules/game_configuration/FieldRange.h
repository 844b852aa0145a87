#pragma once
// What a number field of a configuration item may hold. A value outside its range (negative, not
// finite, or larger than anything the game can use) is refused where the text is read, so it never
// reaches the timers, the physics or the variant draw.
#include <cmath>
#include <string>
#include <string_view>

namespace MirelModules::GameConfiguration {

struct FieldRange {
    double min;
    double max;
    const char* what;  // how the refusal names the field's kind

    bool Holds(double value) const { return std::isfinite(value) && value >= min && value <= max; }
};

namespace Ranges {
inline constexpr FieldRange Seconds{0.0, 86400.0, "a time in seconds from 0 to 86400"};
inline constexpr FieldRange Count{0.0, 10000.0, "a count from 0 to 10000"};
inline constexpr FieldRange Distance{0.0, 1000.0, "a distance in world units from 0 to 1000"};
inline constexpr FieldRange Speed{0.0, 1000.0, "a speed in world units per second from 0 to 1000"};
inline constexpr FieldRange Force{0.0, 1.0e6, "a force from 0 to 1000000"};
inline constexpr FieldRange Weight{0.0, 1.0e6, "a weight from 0 to 1000000"};
// Every soldier is a physics body: a thousand already strains a frame.
inline constexpr FieldRange Soldiers{0.0, 1000.0, "a number of soldiers from 0 to 1000"};
}  // namespace Ranges

// "The value of 'levelTime' (3e+09) is not a time in seconds from 0 to 86400".
inline std::string OutOfRangeMessage(std::string_view field, std::string_view valueText,
                                     const FieldRange& range) {
    return "The value of '" + std::string(field) + "' (" + std::string(valueText) + ") is not " + range.what;
}

}  // namespace MirelModules::GameConfiguration
