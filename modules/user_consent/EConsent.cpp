/*
 * Gives the answers the names used in the consent flow's log and, in lower case, its reports.
 */
#include "modules/user_consent/EConsent.h"

namespace MirelModules::UserConsent {

std::string ToString(EConsent consent) {
    switch (consent) {
        case EConsent::DENY:
            return "DENY";
        case EConsent::ACCEPT:
            return "ACCEPT";
        case EConsent::CANCEL:
            return "CANCEL";
    }
    // Reached only by a number cast to EConsent: 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(consent));
}

}  // namespace MirelModules::UserConsent
