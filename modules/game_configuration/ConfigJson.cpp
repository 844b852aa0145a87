// The JSON form of a configuration text: one object with "variant" (string), "settings" and
// "weapons" (arrays of item objects). Item keys are the field names, case-sensitive; unknown keys
// are ignored, missing keys keep the field's initial value, a missing or null array is an empty
// tab and a null text is "". A value of the wrong kind for its field is a format error.
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "modules/game_configuration/ConfigData.h"

namespace MirelModules::GameConfiguration {

namespace detail {

class ConfigReader {
public:
    using Json = nlohmann::json;

    static std::shared_ptr<ConfigData> Read(std::string_view text) {
        Json root;
        try {
            root = Json::parse(text.begin(), text.end());
        } catch (const Json::exception& failure) {
            throw ConfigFormatError(failure.what());
        }
        if (!root.is_object()) throw ConfigFormatError("A configuration text is one JSON object");

        auto config = std::make_shared<ConfigData>();
        ReadText(root, "variant", config->variant);
        ReadTab(root, "settings", config->settings);
        ReadTab(root, "weapons", config->weapons);
        for (auto& item : config->settings) AfterRead(item);
        for (auto& item : config->weapons) AfterRead(item);
        AConfigData::SetCurrent(config);
        return config;
    }

private:
    static void AfterRead(ABaseConfigClass& item) { item.OnAfterDeserialize(); }

    [[noreturn]] static void Refuse(std::string_view key, std::string_view wanted) {
        throw ConfigFormatError("The value of '" + std::string(key) + "' is not " + std::string(wanted));
    }

    static void ReadText(const Json& object, const char* key, std::string& out) {
        const auto found = object.find(key);
        if (found == object.end()) return;
        if (found->is_null())
            out.clear();
        else if (found->is_string())
            out = found->get<std::string>();
        else
            Refuse(key, "a text");
    }

    static void ReadField(const Json& object, const char* key, std::string& out) {
        ReadText(object, key, out);
    }

    static void ReadField(const Json& object, const char* key, float& out) {
        const auto found = object.find(key);
        if (found == object.end()) return;
        if (!found->is_number()) Refuse(key, "a number");
        out = found->get<float>();
    }

    static void ReadField(const Json& object, const char* key, std::int32_t& out) {
        const auto found = object.find(key);
        if (found == object.end()) return;
        if (found->is_number_integer()) {
            const auto value = found->get<std::int64_t>();
            if (found->is_number_unsigned() &&
                found->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()) {
                Refuse(key, "a 32-bit integer");
            }
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                Refuse(key, "a 32-bit integer");
            }
            out = static_cast<std::int32_t>(value);
            return;
        }
        if (found->is_number_float()) {
            // A whole number written with a fraction part (3.0) still names an integer.
            const double value = found->get<double>();
            if (value == static_cast<double>(static_cast<std::int64_t>(value)) &&
                value >= std::numeric_limits<std::int32_t>::min() &&
                value <= std::numeric_limits<std::int32_t>::max()) {
                out = static_cast<std::int32_t>(value);
                return;
            }
        }
        Refuse(key, "a 32-bit integer");
    }

    static void ReadField(const Json& object, const char* key, bool& out) {
        const auto found = object.find(key);
        if (found == object.end()) return;
        if (!found->is_boolean()) Refuse(key, "true or false");
        out = found->get<bool>();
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
            ReadText(object, "id", item.id);
            Item::VisitFields(item, [&](const char* field, auto& value) { ReadField(object, field, value); });
            items.push_back(std::move(item));
        }
    }
};

}  // namespace detail

std::shared_ptr<ConfigData> ConfigData::Parse(std::string_view json) {
    return detail::ConfigReader::Read(json);
}

}  // namespace MirelModules::GameConfiguration
