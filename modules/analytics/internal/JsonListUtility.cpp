/*
 * Writes a vector under the key "list" and reads it back, with one implementation for the four
 * element types instantiated at the end. Reading reports failures as std::runtime_error,
 * translating the JSON library's conversion errors, so callers need to catch just that type.
 */
#include "modules/analytics/internal/JsonListUtility.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

#include "modules/analytics/framework/JsonNesting.h"

namespace MirelModules::Analytics {

template <typename T>
std::string JsonListUtility<T>::ToJson(const std::vector<T>& list, bool prettyPrint) {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["list"] = list;
    // An indent of -1 writes everything on one line. The replace handler substitutes invalid
    // UTF-8, where the default handler would throw.
    return root.dump(prettyPrint ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

template <typename T>
std::vector<T> JsonListUtility<T>::FromJson(std::string_view json) {
    // Depth is checked on the raw text, before the parser builds a tree from it.
    if (JsonNesting::TooDeep(json)) throw std::runtime_error(JsonNesting::TooDeepMessage());
    const auto root = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) throw std::runtime_error("not a JSON object");
    const auto it = root.find("list");
    if (it == root.end() || it->is_null()) return {};
    if constexpr (std::is_same_v<T, std::int32_t>) {
        // Checked before the library converts: a float too large for the type would be cast as it is.
        if (it->is_array()) {
            for (const auto& item : *it) {
                // A float counts as whole when truncating changes nothing: 3.0 passes, 3.5 is
                // refused. 3000000000 is whole but exceeds the 32-bit maximum of 2147483647, so
                // the range test refuses it. Items that are not numbers are left to the conversion
                // below.
                const bool whole = item.is_number_integer() ||
                                   (item.is_number_float() &&
                                    item.template get<double>() == std::trunc(item.template get<double>()));
                const bool inRange = item.is_number() &&
                                     !(item.template get<double>() < std::numeric_limits<T>::min()) &&
                                     !(item.template get<double>() > std::numeric_limits<T>::max());
                if (item.is_number() && !(whole && inRange)) {
                    throw std::runtime_error("\"list\" holds a number that is not a 32-bit integer");
                }
            }
        }
    }
    try {
        return it->get<std::vector<T>>();
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(std::string("\"list\" is not a list of this kind: ") + error.what());
    }
}

// The member bodies live in this source file, so another element type needs its own line here or
// it will not link.
template class JsonListUtility<std::string>;
template class JsonListUtility<std::int32_t>;
template class JsonListUtility<double>;
template class JsonListUtility<bool>;

}  // namespace MirelModules::Analytics
