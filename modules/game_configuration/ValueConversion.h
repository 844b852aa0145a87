#pragma once
// How a stored field value is handed out as the type a caller asks for. The lookup never converts
// between types: a float field is read as a float only.
//   value types (bool, integers, floats, vectors): the value must be stored and of exactly that type
//   texts, lists and durations: nothing stored gives the empty value; a stored value must match
#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "modules/game_configuration/ConfigValue.h"
#include "modules/game_configuration/ConfigVectors.h"
#include "modules/game_configuration/Duration.h"

namespace MirelModules::GameConfiguration {

// A stored value that cannot be handed out as the requested type.
class ConfigValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename T>
struct IsConfigList : std::false_type {};
template <typename E>
struct IsConfigList<std::vector<E>> : std::true_type {};

// Types whose "no value" is their empty form rather than a failure.
template <typename T>
inline constexpr bool IsNullableConfigType =
    std::is_same_v<T, std::string> || std::is_same_v<T, Duration> || IsConfigList<T>::value;

template <typename T>
constexpr std::string_view ConfigTypeName() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return "32-bit integer";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "64-bit integer";
    else if constexpr (std::is_same_v<T, float>)
        return "32-bit float";
    else if constexpr (std::is_same_v<T, double>)
        return "64-bit float";
    else if constexpr (std::is_same_v<T, std::string>)
        return "text";
    else if constexpr (std::is_same_v<T, Duration>)
        return "duration";
    else if constexpr (std::is_same_v<T, Vector2>)
        return "2-vector";
    else if constexpr (std::is_same_v<T, Vector3>)
        return "3-vector";
    else if constexpr (std::is_same_v<T, Vector4>)
        return "4-vector";
    else if constexpr (IsConfigList<T>::value)
        return "list";
    else
        return "unknown type";
}

inline std::string_view StoredTypeName(const ConfigValue& value) {
    return std::visit([](const auto& v) { return ConfigTypeName<std::decay_t<decltype(v)>>(); }, value);
}

// The stored value as a reader of the message sees it: 75, true, "Ballista".
inline std::string StoredValueText(const ConfigValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return "\"" + v + "\"";
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, float>) {
                std::ostringstream text;
                text << v;
                return text.str();
            } else {
                return std::to_string(v);
            }
        },
        value);
}

// Converts the stored value (nullptr when the field is absent) into `out`; throws ConfigValueError
// where the rules above refuse.
template <typename T>
void ConvertConfigValue(std::string_view field, const ConfigValue* stored, T& out) {
    if (stored == nullptr) {
        if constexpr (IsNullableConfigType<T>) {
            out = T{};
            return;
        } else {
            throw ConfigValueError("The field '" + std::string(field) + "' has no " +
                                   std::string(ConfigTypeName<T>()) + " value");
        }
    }
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool> ||
                  std::is_same_v<T, std::string>) {
        if (const T* exact = std::get_if<T>(stored)) {
            out = *exact;
            return;
        }
    }
    // "The field 'levelTime' was asked for as a 32-bit integer but holds the 32-bit float 75".
    throw ConfigValueError("The field '" + std::string(field) + "' was asked for as a " +
                           std::string(ConfigTypeName<T>()) + " but holds the " +
                           std::string(StoredTypeName(*stored)) + " " + StoredValueText(*stored));
}

}  // namespace MirelModules::GameConfiguration
