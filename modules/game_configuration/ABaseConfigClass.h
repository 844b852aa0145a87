#pragma once
// One item of a configuration tab: its id and, once read, a dictionary of all its other fields keyed
// by their JSON keys, each with the exact type of its field, so single fields can be read by name.
#include <string>
#include <string_view>

#include "modules/game_configuration/ConfigValue.h"
#include "modules/game_configuration/ValueConversion.h"

namespace MirelModules::GameConfiguration {

namespace detail {
class ConfigReader;
}

class ABaseConfigClass {
public:
    // Identity within the tab; "" when the text has none (such an item is never found by id).
    std::string id;

    virtual ~ABaseConfigClass() = default;

    // Typed read of one field. Returns whether the item has the field; `out` gets its value (see
    // ValueConversion.h). A value type that is absent or stored with another type, and a text, list
    // or duration stored with another type, throw ConfigValueError.
    template <typename T>
    bool TryGetValue(std::string_view fieldName, T& out) const {
        const auto found = dict.find(fieldName);
        const bool exists = found != dict.end();
        ConvertConfigValue(fieldName, exists ? &found->second : nullptr, out);
        return exists;
    }

    const ConfigDict& Dict() const { return dict; }

    // The after-read step of an item read outside the configuration reader (ReadRecords).
    static void FinishRead(ABaseConfigClass& item) { item.OnAfterDeserialize(); }

protected:
    ABaseConfigClass() = default;
    ABaseConfigClass(const ABaseConfigClass&) = default;
    ABaseConfigClass& operator=(const ABaseConfigClass&) = default;

    // Fills `dict` from the fields; runs once the item has been read.
    virtual void OnAfterDeserialize() = 0;

    // Lists the fields of an item class in declaration order for the dictionary.
    template <typename Item>
    void FillDict(const Item& item) {
        dict = ConfigDict();
        std::size_t fields = 0;
        Item::VisitFields(item, [&fields](const char*, const auto&, auto&&...) { ++fields; });
        dict.reserve(fields);
        Item::VisitFields(item, [this](const char* key, const auto& value, auto&&...) {
            dict.emplace(key, ConfigValue(value));
        });
    }

    ConfigDict dict;

private:
    friend class detail::ConfigReader;
};

}  // namespace MirelModules::GameConfiguration
