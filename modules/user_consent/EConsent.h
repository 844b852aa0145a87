#pragma once
// A popup's answer.
#include <cstdint>
#include <string>

namespace MirelModules::UserConsent {

enum class EConsent : std::int32_t {
    DENY = 0,
    ACCEPT = 1,
    CANCEL = 2,
};

// "DENY", "ACCEPT", "CANCEL", or the decimal number for any other value.
std::string ToString(EConsent consent);

}  // namespace MirelModules::UserConsent
