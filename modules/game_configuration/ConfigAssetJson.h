#pragma once
// The JSON forms of the module's serialized values, read and written with nlohmann-json (include
// this header where a data asset is read or written; the module's other headers stay free of it):
//   Duration            {"secondsValue": 7200}
//   Vector2/3/4         {"x": 1, "y": 2} (and "z", "w")
//   dynamic values      their data-asset object: "m_defaultValue", "m_dynamicId", "m_isDynamicValid",
//                       "m_isDynamic", and for configuration-backed values "m_tab", "m_id", "m_field"
//   lists               JSON arrays of the element form
// Reading: a missing or null key keeps the field as it is; a value of the wrong kind, a float where
// an integer belongs or a number outside its field's range throws ConfigFormatError. The cache of a
// configuration-backed value is not part of its form: a value read from an asset starts uncached.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "modules/game_configuration/ConfigData.h"
#include "modules/game_configuration/DynamicValues.h"

namespace MirelModules::GameConfiguration {

namespace asset_json {

using Json = nlohmann::json;

[[noreturn]] inline void Refuse(const std::string& what, const char* wanted) {
    throw ConfigFormatError("The value of '" + what + "' is not " + wanted);
}

inline void Read(const Json& value, const std::string& what, bool& out) {
    if (!value.is_boolean()) Refuse(what, "true or false");
    out = value.get<bool>();
}

template <typename Int>
requires std::is_integral_v<Int> &&
    (!std::is_same_v<Int, bool>)void Read(const Json& value, const std::string& what, Int& out) {
    if (!value.is_number_integer()) Refuse(what, "a whole number");
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) Refuse(what, "in range");
        out = static_cast<Int>(number);
        return;
    }
    const auto number = value.get<std::int64_t>();
    if (number < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
        number > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
        Refuse(what, "in range");
    }
    out = static_cast<Int>(number);
}

inline void Read(const Json& value, const std::string& what, double& out) {
    if (!value.is_number()) Refuse(what, "a number");
    out = value.get<double>();
}

inline void Read(const Json& value, const std::string& what, float& out) {
    double number = 0.0;
    Read(value, what, number);
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        Refuse(what, "a 32-bit float");
    }
    out = static_cast<float>(number);
}

inline void Read(const Json& value, const std::string& what, std::string& out) {
    if (!value.is_string()) Refuse(what, "a text");
    out = value.get<std::string>();
}

// A key of an object: missing or null keeps `out`.
template <typename T>
void ReadKey(const Json& object, const char* key, T& out, const std::string& what = {});

inline void Read(const Json& value, const std::string& what, Duration& out) {
    if (!value.is_object()) Refuse(what, "a duration object {\"secondsValue\": ...}");
    ReadKey(value, "secondsValue", out.secondsValue, what);
}

inline void Read(const Json& value, const std::string& what, Vector2& out) {
    if (!value.is_object()) Refuse(what, "a vector object");
    ReadKey(value, "x", out.x, what);
    ReadKey(value, "y", out.y, what);
}

inline void Read(const Json& value, const std::string& what, Vector3& out) {
    if (!value.is_object()) Refuse(what, "a vector object");
    ReadKey(value, "x", out.x, what);
    ReadKey(value, "y", out.y, what);
    ReadKey(value, "z", out.z, what);
}

inline void Read(const Json& value, const std::string& what, Vector4& out) {
    if (!value.is_object()) Refuse(what, "a vector object");
    ReadKey(value, "x", out.x, what);
    ReadKey(value, "y", out.y, what);
    ReadKey(value, "z", out.z, what);
    ReadKey(value, "w", out.w, what);
}

template <typename T>
void Read(const Json& value, const std::string& what, std::vector<T>& out) {
    if (!value.is_array()) Refuse(what, "a list");
    std::vector<T> list(value.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        Read(value[i], what + "[" + std::to_string(i) + "]", list[i]);
    out = std::move(list);
}

template <typename T>
void ReadKey(const Json& object, const char* key, T& out, const std::string& what) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return;
    Read(*found, what.empty() ? std::string(key) : what + "." + key, out);
}

}  // namespace asset_json

inline void to_json(nlohmann::json& json, const Duration& duration) {
    json = {{"secondsValue", duration.secondsValue}};
}
inline void from_json(const nlohmann::json& json, Duration& duration) {
    asset_json::Read(json, "duration", duration);
}

inline void to_json(nlohmann::json& json, const Vector2& v) { json = {{"x", v.x}, {"y", v.y}}; }
inline void to_json(nlohmann::json& json, const Vector3& v) { json = {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
inline void to_json(nlohmann::json& json, const Vector4& v) {
    json = {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
}
inline void from_json(const nlohmann::json& json, Vector2& v) { asset_json::Read(json, "vector", v); }
inline void from_json(const nlohmann::json& json, Vector3& v) { asset_json::Read(json, "vector", v); }
inline void from_json(const nlohmann::json& json, Vector4& v) { asset_json::Read(json, "vector", v); }

template <typename T>
void to_json(nlohmann::json& json, const AGameConfigValue<T>& value) {
    json = nlohmann::json::object();
    json["m_defaultValue"] = value.m_defaultValue;
    json["m_dynamicId"] = value.m_dynamicId;
    json["m_isDynamicValid"] = value.m_isDynamicValid;
    json["m_isDynamic"] = value.m_isDynamic;
    json["m_tab"] = value.m_tab;
    json["m_id"] = value.m_id;
    json["m_field"] = value.m_field;
}

template <typename T>
void from_json(const nlohmann::json& json, AGameConfigValue<T>& value) {
    if (!json.is_object()) asset_json::Refuse("dynamic value", "an object");
    asset_json::ReadKey(json, "m_defaultValue", value.m_defaultValue);
    asset_json::ReadKey(json, "m_dynamicId", value.m_dynamicId);
    asset_json::ReadKey(json, "m_isDynamicValid", value.m_isDynamicValid);
    asset_json::ReadKey(json, "m_isDynamic", value.m_isDynamic);
    asset_json::ReadKey(json, "m_tab", value.m_tab);
    asset_json::ReadKey(json, "m_id", value.m_id);
    asset_json::ReadKey(json, "m_field", value.m_field);
}

}  // namespace MirelModules::GameConfiguration
