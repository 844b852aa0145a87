#pragma once
// An install attribution as the Adjust client reports it. Texts the client leaves out are none.
#include <optional>
#include <string>
#include <string_view>

namespace MirelModules::Analytics {

struct AdjustAttribution {
    std::optional<std::string> adid;
    std::optional<std::string> network;
    std::optional<std::string> adgroup;
    std::optional<std::string> campaign;
    std::optional<std::string> creative;
    std::optional<std::string> clickLabel;
    std::optional<std::string> trackerName;
    std::optional<std::string> trackerToken;
    std::optional<std::string> costType;
    std::optional<double> costAmount;
    std::optional<std::string> costCurrency;

    // From a JSON object with these field names (absent or null fields are none); nullopt when the
    // text is not such an object.
    static std::optional<AdjustAttribution> FromJson(std::string_view text);
    std::string ToJson() const;

    bool operator==(const AdjustAttribution&) const = default;
};

}  // namespace MirelModules::Analytics
