/*
 * Converts an attribution from and to JSON. Both directions go through ForEachText, the one table
 * pairing JSON names with text fields, so a text field added there is read and written alike. The
 * cost amount is a number and is handled beside it in each direction.
 */
#include "modules/analytics/AdjustAttribution.h"

#include <nlohmann/json.hpp>

#include "modules/analytics/framework/JsonNesting.h"

namespace MirelModules::Analytics {

namespace {

using Json = nlohmann::ordered_json;

template <typename Visit>
void ForEachText(AdjustAttribution& a, Visit visit) {
    visit("adid", a.adid);
    visit("network", a.network);
    visit("adgroup", a.adgroup);
    visit("campaign", a.campaign);
    visit("creative", a.creative);
    visit("clickLabel", a.clickLabel);
    visit("trackerName", a.trackerName);
    visit("trackerToken", a.trackerToken);
    visit("costType", a.costType);
    visit("costCurrency", a.costCurrency);
}

}  // namespace

std::optional<AdjustAttribution> AdjustAttribution::FromJson(std::string_view text) {
    if (JsonNesting::TooDeep(text)) return std::nullopt;
    const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // With exceptions off, malformed text yields a discarded value instead of a throw.
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    AdjustAttribution attribution;
    // One field of the wrong type rejects the whole object: an adid of 5 gives nullopt, an adid of
    // null just leaves that field empty.
    bool sound = true;
    ForEachText(attribution, [&](const char* name, std::optional<std::string>& field) {
        auto it = root.find(name);
        if (it == root.end() || it->is_null()) return;
        if (it->is_string())
            field = it->get<std::string>();
        else
            sound = false;
    });
    if (auto it = root.find("costAmount"); it != root.end() && !it->is_null()) {
        if (it->is_number())
            attribution.costAmount = it->get<double>();
        else
            sound = false;
    }
    if (!sound) return std::nullopt;
    return attribution;
}

std::string AdjustAttribution::ToJson() const {
    Json root = Json::object();
    // ForEachText hands out mutable references, which a const object cannot give, hence the copy.
    auto copy = *this;
    ForEachText(copy, [&](const char* name, std::optional<std::string>& field) {
        root[name] = field ? Json(*field) : Json(nullptr);
    });
    root["costAmount"] = costAmount ? Json(*costAmount) : Json(nullptr);
    // Written on one line; invalid UTF-8 in a field is replaced, where the default handler would
    // throw.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace MirelModules::Analytics
