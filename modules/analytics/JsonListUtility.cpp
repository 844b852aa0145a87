/*
 * Converts a list to and from JSON text by wrapping it in an object under the key "list"; both
 * directions must agree on that key.
 */
#include "modules/analytics/JsonListUtility.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace MirelModules::Analytics {

template <typename T>
std::string JsonListUtility<T>::ToJson(const std::vector<T>& list, bool prettyPrint) {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["list"] = list;
    // An indent of -1 gives one line; invalid UTF-8 is replaced instead of making dump throw.
    return root.dump(prettyPrint ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

template <typename T>
std::vector<T> JsonListUtility<T>::FromJson(std::string_view json) {
    const auto root = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) throw std::runtime_error("not a JSON object");
    const auto it = root.find("list");
    // A missing or null list reads as empty, unlike one of the wrong kind, which throws.
    if (it == root.end() || it->is_null()) return {};
    try {
        return it->get<std::vector<T>>();
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(std::string("\"list\" is not a list of this kind: ") + error.what());
    }
}

// The template bodies live in this file, so a further element type needs its own line here.
template class JsonListUtility<std::string>;
template class JsonListUtility<std::int32_t>;
template class JsonListUtility<double>;
template class JsonListUtility<bool>;

}  // namespace MirelModules::Analytics
