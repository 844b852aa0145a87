#pragma once
// The base of a whole configuration, and the class-wide current configuration: the one parsed
// last, whichever loader parsed it. Single cells of the current configuration are read by tab,
// item id and field name, or by a full path "Tab.itemId.field".
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "modules/analytics/framework/LogChannels.h"
#include "modules/game_configuration/ABaseConfigClass.h"

namespace MirelModules::GameConfiguration {

// A lookup of an item id that its tab does not have.
class ConfigItemNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AConfigData {
public:
    // Name of the variant this configuration belongs to ("" when the text names none).
    std::string variant;

    virtual ~AConfigData() = default;

    // --- the current configuration ---
    static std::shared_ptr<const AConfigData> Current();
    static bool HasCurrent();
    // The after-read step of a parse: makes `config` current. Never cleared back to none.
    static void SetCurrent(std::shared_ptr<const AConfigData> config);
    // Puts back what Current() returned before a parse whose result was refused (none included).
    static void RestoreCurrent(std::shared_ptr<const AConfigData> previous);
    // Back to "nothing parsed yet", so a test can start from the state of a fresh app run.
    static void ForgetCurrentForTesting();

    // --- typed lookup in the current configuration ---
    // True and the value when the current configuration has the cell with a value of type T;
    // otherwise false and T's default. Failures end here: none reaches the caller.
    template <typename T>
    static bool TryGetValue(std::string_view tab, std::string_view itemId, std::string_view field, T& value) {
        const auto current = Current();
        if (!current) {
            value = T{};
            return false;
        }
        return current->InternalTryGetValue(tab, itemId, field, value);
    }

    // "Tab.itemId.field"; parts after the third are ignored. A path with fewer than three parts
    // finds nothing (false and the default).
    template <typename T>
    static bool TryGetValue(std::string_view fullPath, T& value) {
        const std::vector<std::string_view> parts = SplitPath(fullPath);
        if (parts.size() < 3) {
            value = T{};
            return false;
        }
        return TryGetValue(parts[0], parts[1], parts[2], value);
    }

    // The lookup within this configuration. A tab it does not have gives false without a message;
    // a missing item, a missing value-type field or a stored value of another type are logged as
    // exceptions on the configuration channel and give false.
    template <typename T>
    bool InternalTryGetValue(std::string_view tab, std::string_view id, std::string_view field,
                             T& value) const {
        bool tabKnown = false;
        try {
            const ABaseConfigClass* item = FindItem(tab, id, tabKnown);
            if (tabKnown) {
                if (item == nullptr) {
                    throw ConfigItemNotFound("The tab '" + std::string(tab) + "' has no item '" +
                                             std::string(id) + "'");
                }
                return item->TryGetValue(field, value);
            }
        } catch (const std::exception& failure) {
            MirelModules::Analytics::GameConfigDebug::LogException(failure);
        }
        value = T{};
        return false;
    }

    // Splits at every dot, keeping empty parts.
    static std::vector<std::string_view> SplitPath(std::string_view fullPath);

protected:
    // The item of tab `tab` (the item class name, "Settings") with this id, or nullptr;
    // `tabKnown` tells whether this configuration has the tab at all.
    virtual const ABaseConfigClass* FindItem(std::string_view tab, std::string_view id,
                                             bool& tabKnown) const = 0;
};

}  // namespace MirelModules::GameConfiguration
