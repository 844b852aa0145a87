/*
 * Looks a network name up in a fixed table where several names share one media source, so the
 * mapping cannot be reversed. "Instagram Installs" becomes "Facebook Ads", while "instagram
 * installs" comes back unchanged.
 */
#include "modules/analytics/internal/NetworkNameSimplifier.h"

#include <map>
#include <string_view>

namespace MirelModules::Analytics {

std::optional<std::string> NetworkNameSimplifier::Simplify(const std::optional<std::string>& network) {
    // Built on the first call and kept. The views point at string literals, which last as long as
    // the program, so the table owns no text; a hit is copied into a new string.
    static const std::map<std::string_view, std::string_view> kMediaSources = {
        {"Google Ads ACI", "googleadwords_int"},
        {"Google Ads ACE", "googleadwords_int"},
        {"Google Ads Pre-registration", "googleadwords_int"},
        {"Google Ads Shopping", "googleadwords_int"},
        {"Google Ads Search", "googleadwords_int"},
        {"Google Ads Display", "googleadwords_int"},
        {"Google Ads Video", "googleadwords_int"},
        {"Facebook Installs", "Facebook Ads"},
        {"Off-Facebook Installs", "Facebook Ads"},
        {"Instagram Installs", "Facebook Ads"},
        {"Facebook Messenger Installs", "Facebook Ads"},
        {"Snapchat Audience Network", "snapchat_int"},
        {"Snapchat Installs", "snapchat_int"},
        {"Twitter Installs", "Twitter"},
        {"Twitter Audience Platform", "Twitter"},
    };
    if (!network) return std::nullopt;
    if (auto it = kMediaSources.find(*network); it != kMediaSources.end()) return std::string(it->second);
    return network;
}

}  // namespace MirelModules::Analytics
