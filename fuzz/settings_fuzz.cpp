// The analytics and consent settings files on arbitrary text: each reads or is refused with an
// exception; settings that read can be validated.
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "modules/analytics/framework/AnalyticsModuleSettings.h"
#include "modules/user_consent/UserConsentSettings.h"

using namespace MirelModules;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t choice = fuzz::TakeChoice(data, size);
    const std::string_view text = fuzz::Text(data, size);
    try {
        if (choice % 2 == 0) {
            const auto settings = Analytics::AnalyticsModuleSettings::FromJson(text);
            std::vector<std::string> errors;
            settings->IsValid(errors);
        } else {
            const auto settings = UserConsent::UserConsentSettings::FromJson(text);
            (void)settings;
        }
    } catch (const std::exception&) {
    }
    return 0;
}
