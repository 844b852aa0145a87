// Duration texts: a text parses to a finite number of seconds or is refused with one of the three
// documented errors; what parses prints back without failing.
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "modules/game_configuration/Duration.h"

using MirelModules::GameConfiguration::Duration;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    try {
        const float seconds = Duration::ParseToSeconds(text);
        if (!std::isfinite(seconds)) std::abort();  // a span no float holds was read
        const std::string printed = Duration(seconds).ToString();
        (void)printed;
    } catch (const std::invalid_argument&) {  // DurationFormatError is one
    } catch (const MirelModules::GameConfiguration::DurationSyntaxError&) {
    }
    try {
        (void)Duration::ParseDurationInterval(text);
    } catch (const MirelModules::GameConfiguration::DurationFormatError&) {
    }
    return 0;
}
