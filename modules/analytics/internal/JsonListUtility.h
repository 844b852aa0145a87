#pragma once
// A list stored as a JSON object with the single field "list".
#include <string>
#include <string_view>
#include <vector>

namespace MirelModules::Analytics {

// Defined for std::string, std::int32_t, double and bool elements.
template <typename T>
class JsonListUtility {
public:
    static std::string ToJson(const std::vector<T>& list, bool prettyPrint = false);
    // The object's "list" (empty when the key is missing). Throws std::runtime_error when the text
    // is not such an object or an element is of another kind.
    static std::vector<T> FromJson(std::string_view json);
};

}  // namespace MirelModules::Analytics
