#pragma once
// Where an event is sent. There is no endpoint 1; an event carrying any other number is logged by
// the analytics module and sent nowhere, so values outside the list are representable on purpose.
#include <cstdint>
#include <string>

namespace MirelModules::Analytics {

enum class ETrackingEndpoint : std::int32_t {
    AMPLITUDE = 0,
    FIREBASE = 2,
    ADJUST = 3,
};

// "AMPLITUDE", "FIREBASE", "ADJUST", or the decimal number for any other value.
std::string ToString(ETrackingEndpoint endPoint);

}  // namespace MirelModules::Analytics
