// The JSON form of a configuration text: one object with "variant" (string), "settings", "weapons"
// and "armies" (arrays of item objects). Item keys are the field names, case-sensitive; missing keys
// keep the field's initial value, a missing or null array is an empty tab and a null text is "". A
// value of the wrong kind for its field, a number outside the field's range (FieldRange.h), or a
// least above its most (a bound pair of an item), is a format error.
// Keys the records do not know are kept in the item's dictionary, typed as written (a whole number
// that fits is a 32-bit integer, any other number a 32-bit float, true/false a bool, a string a
// text); other arrays of item objects are kept as untyped tabs. A studio's own fields are found that
// way; values of kinds a cell cannot hold (objects, nested arrays, null) are left out.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "modules/game_configuration/ConfigData.h"
#include "modules/game_configuration/internal/JsonObjectText.h"

namespace MirelModules::GameConfiguration {

namespace detail {

class ConfigReader {
public:
    using Json = nlohmann::json;

    static std::shared_ptr<ConfigData> Read(std::string_view text) {
        const Json root = ParseJsonObject(text, "A configuration text is one JSON object");

        auto config = std::make_shared<ConfigData>();
        ReadText(root, "variant", config->variant);
        ReadTab(root, "settings", config->settings);
        ReadTab(root, "weapons", config->weapons);
        ReadTab(root, "armies", config->armies);
        ReadOtherTabs(root, config->otherTabs);
        config->m_sourceText = text;
        AConfigData::SetCurrent(config);
        return config;
    }

private:
    // The record's own dictionary first, then the keys it does not know; `knownKeys` of the object's
    // keys were the id or a field, so when that is all of them there is nothing more to look up.
    static void AfterRead(ABaseConfigClass& item, const Json& object, std::size_t knownKeys) {
        item.OnAfterDeserialize();
        if (knownKeys == object.size()) return;
        for (const auto& [key, value] : object.items()) {
            if (key == "id" || item.dict.find(key) != item.dict.end()) continue;
            if (auto cell = UntypedValue(value)) item.dict.emplaceOwned(key, std::move(*cell));
        }
    }

    static std::optional<ConfigValue> UntypedValue(const Json& value) {
        if (value.is_boolean()) return ConfigValue(value.get<bool>());
        if (value.is_string()) return ConfigValue(value.get<std::string>());
        if (value.is_number_integer() || value.is_number_unsigned()) {
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                  : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                        value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (fits) return ConfigValue(static_cast<std::int32_t>(value.get<std::int64_t>()));
        }
        if (value.is_number()) {
            const double number = value.get<double>();
            if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
                return ConfigValue(static_cast<float>(number));
            }
        }
        return std::nullopt;
    }

    static bool IsRecordTab(const std::string& key) {
        return key == "variant" || key == "settings" || key == "weapons" || key == "armies";
    }

    // Every array of objects the records do not read is a tab of untyped items; anything else at
    // the top is not a tab and is passed over.
    static void ReadOtherTabs(const Json& root, std::vector<UntypedTab>& tabs) {
        for (const auto& [key, value] : root.items()) {
            if (IsRecordTab(key) || key.empty() || !value.is_array()) continue;
            if (!std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_object(); })) {
                continue;
            }
            UntypedTab tab;
            tab.name = key;
            tab.name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(tab.name[0])));
            for (const Json& object : value) {
                UntypedItem item;
                AfterRead(item, object, ReadText(object, "id", item.id) ? 1 : 0);
                tab.items.push_back(std::move(item));
            }
            tabs.push_back(std::move(tab));
        }
    }

    [[noreturn]] static void Refuse(std::string_view key, std::string_view wanted) {
        throw ConfigFormatError("The value of '" + std::string(key) + "' is not " + std::string(wanted));
    }

    // "The value of 'radiusMin' (6) is above the value of 'radiusMax' (5) in the item 'catapult'".
    template <typename Number>
    [[noreturn]] static void RefuseBounds(const Json& object, const std::string& id, const char* lowKey,
                                          Number low, const char* highKey, Number high) {
        std::string message = "The value of '" + std::string(lowKey) + "' (" +
                              ValueText(object, lowKey, low) + ") is above the value of '" +
                              std::string(highKey) + "' (" + ValueText(object, highKey, high) + ")";
        if (!id.empty()) message += " in the item '" + id + "'";
        throw ConfigFormatError(message);
    }

    // The value as the text wrote it, or the field's initial value where the text left it out.
    template <typename Number>
    static std::string ValueText(const Json& object, const char* key, Number value) {
        const auto found = object.find(key);
        return found != object.end() ? found->dump() : Json(value).dump();
    }

    // Each field reader returns whether the object has the key.
    static bool ReadText(const Json& object, const char* key, std::string& out) {
        const auto found = object.find(key);
        if (found == object.end()) return false;
        if (found->is_null())
            out.clear();
        else if (found->is_string())
            out = found->get_ref<const std::string&>();
        else
            Refuse(key, "a text");
        return true;
    }

    static bool ReadField(const Json& object, const char* key, std::string& out) {
        return ReadText(object, key, out);
    }

    // Every number is checked before it is converted: a value no float or 32-bit integer can
    // hold, or one outside the field's range, is refused with the field's name and the value.
    static double ReadNumber(const Json& found, const char* key, const FieldRange* range) {
        if (!found.is_number()) Refuse(key, "a number");
        const double value = found.get<double>();
        if (range != nullptr && !range->Holds(value)) {
            throw ConfigFormatError(OutOfRangeMessage(key, found.dump(), *range));
        }
        return value;
    }

    static bool ReadField(const Json& object, const char* key, float& out, const FieldRange& range) {
        return ReadFloat(object, key, out, &range);
    }
    static bool ReadField(const Json& object, const char* key, float& out) {
        return ReadFloat(object, key, out, nullptr);
    }

    static bool ReadFloat(const Json& object, const char* key, float& out, const FieldRange* range) {
        const auto found = object.find(key);
        if (found == object.end()) return false;
        const double value = ReadNumber(*found, key, range);
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
            Refuse(key, "a finite 32-bit float");
        }
        out = static_cast<float>(value);
        return true;
    }

    static bool ReadField(const Json& object, const char* key, std::int32_t& out, const FieldRange& range) {
        return ReadInteger(object, key, out, &range);
    }
    static bool ReadField(const Json& object, const char* key, std::int32_t& out) {
        return ReadInteger(object, key, out, nullptr);
    }

    static bool ReadInteger(const Json& object, const char* key, std::int32_t& out, const FieldRange* range) {
        const auto found = object.find(key);
        if (found == object.end()) return false;
        if (!found->is_number()) Refuse(key, "a 32-bit integer");
        // The range is tested on the exact integer where there is one: a double would round.
        const bool inInt32 = found->is_number_unsigned()
                                 ? found->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                             : found->is_number_integer()
                                 ? found->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                       found->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()
                                 // A whole number written with a fraction part (3.0) still names an integer.
                                 : IsWholeInt32(found->get<double>());
        if (!inInt32) Refuse(key, "a 32-bit integer");
        out = static_cast<std::int32_t>(ReadNumber(*found, key, range));
        return true;
    }

    static bool IsWholeInt32(double value) {
        return std::isfinite(value) && value >= std::numeric_limits<std::int32_t>::min() &&
               value <= std::numeric_limits<std::int32_t>::max() && value == std::trunc(value);
    }

    static bool ReadField(const Json& object, const char* key, bool& out) {
        const auto found = object.find(key);
        if (found == object.end()) return false;
        if (!found->is_boolean()) Refuse(key, "true or false");
        out = found->get<bool>();
        return true;
    }

    template <typename Item>
    static void ReadTab(const Json& root, const char* key, std::vector<Item>& items) {
        const auto found = root.find(key);
        if (found == root.end() || found->is_null()) return;
        if (!found->is_array()) Refuse(key, "an array of items");
        items.reserve(found->size());
        for (const Json& object : *found) {
            if (!object.is_object()) Refuse(key, "an array of item objects");
            Item item;
            std::size_t knownKeys = ReadText(object, "id", item.id) ? 1 : 0;
            Item::VisitFields(item, [&](const char* field, auto& value, const auto&... range) {
                if (ReadField(object, field, value, range...)) ++knownKeys;
            });
            Item::VisitBounds(
                item, [&](const char* lowKey, const auto& low, const char* highKey, const auto& high) {
                    if (low > high) RefuseBounds(object, item.id, lowKey, low, highKey, high);
                });
            AfterRead(item, object, knownKeys);
            items.push_back(std::move(item));
        }
    }
};

}  // namespace detail

std::shared_ptr<ConfigData> ConfigData::Parse(std::string_view json) {
    return detail::ConfigReader::Read(json);
}

}  // namespace MirelModules::GameConfiguration
