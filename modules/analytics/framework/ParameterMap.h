#pragma once
// Event parameters and user properties: text keys mapped to a text, a 32-bit integer, a 32-bit
// float, a 64-bit float, a bool or no value. Every module that reports to analytics uses this map.
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <variant>

namespace MirelModules::Analytics {

// std::monostate is "no value" (null).
using ParameterValue = std::variant<std::monostate, std::string, std::int32_t, float, double, bool>;

// Ordered by key so that logs and stored forms come out the same on every run; the order of entries
// carries no meaning otherwise.
using ParameterMap = std::map<std::string, ParameterValue, std::less<>>;

inline bool IsNone(const ParameterValue& value) { return std::holds_alternative<std::monostate>(value); }

// Puts entries into a map, each replacing any value already under its key. Entries that come in
// ascending key order are placed next to the one before without a search (records fill the user
// properties of every event this way); any other order gives the same map, only with the search.
class OrderedPut {
public:
    explicit OrderedPut(ParameterMap& map) : m_map(map), m_next(map.begin()) {}

    template <typename V>
    void operator()(const std::string& key, V&& value) {
        m_next = std::next(m_map.insert_or_assign(m_next, key, std::forward<V>(value)));
    }

private:
    ParameterMap& m_map;
    ParameterMap::iterator m_next;  // where the next entry goes when it follows the last one
};

// Makes target hold every entry of first and of second, second's value winning under a key both
// have. The entries target already has under those keys are kept and given the new values, so a map
// refilled with much the same keys again and again is not built anew each time.
void AssignUnion(ParameterMap& target, const ParameterMap& first, const ParameterMap& second);

// The shared text form of a value (decimal integers, "True"/"False", floats with 7 or 15
// significant digits and "." as separator); no value gives the empty text.
std::string ParameterText(const ParameterValue& value);

}  // namespace MirelModules::Analytics
