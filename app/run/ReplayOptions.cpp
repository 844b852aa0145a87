/*
 * Carries seed, army and variant into a replay's header and back into the options. Both functions
 * must agree on the names, since an unknown one is refused on reading.
 */
#include "app/run/ReplayOptions.h"

#include <charconv>
#include <system_error>
#include <utility>

namespace game {

// The seed must be settled beforehand, as it is dereferenced here. An unset army or variant gets
// no entry.
engine::ReplayHeader RecordingHeader(const AppOptions& options,
                                     std::vector<engine::PreferenceEntry> preferences) {
    engine::ReplayHeader header;
    header.version = SIEGE_VERSION;
    header.seed = *options.seed;
    if (options.army) header.options.emplace_back("army", std::to_string(*options.army));
    if (options.variant) header.options.emplace_back("variant", *options.variant);
    header.preferences = std::move(preferences);
    return header;
}

// Returns an empty string on success, else the reason. Options change entry by entry, so a refusal
// can leave the seed and earlier entries applied.
std::string ApplyRecordedOptions(const engine::ReplayHeader& header, AppOptions& options) {
    options.seed = header.seed;
    for (const auto& [name, value] : header.options) {
        if (name == "variant") {
            options.variant = value;
        } else if (name == "army") {
            int army = 0;
            const auto read = std::from_chars(value.data(), value.data() + value.size(), army);
            // The whole value must be the number: "12x" stops at the x and is refused, as is "0".
            if (read.ec != std::errc() || read.ptr != value.data() + value.size() || army < 1 ||
                army > kMaxArmy)
                return "its army size \"" + value + "\" is not one this version plays";
            options.army = army;
        } else {
            return "it was recorded with the option \"" + name + "\", which this version does not know";
        }
    }
    return {};
}

}  // namespace game
