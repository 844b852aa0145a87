#pragma once
// A studio's own record type, read from a tab of the current configuration text. The record lists
// its fields once, as this game's records do (ConfigItems.h):
//
//   class SnakeSettings final : public ABaseConfigClass {
//   public:
//       std::int32_t snakeTickMs = 120;
//       template <typename Self, typename Visit>
//       static void VisitFields(Self& s, Visit&& visit) { visit("snakeTickMs", s.snakeTickMs); }
//   protected:
//       void OnAfterDeserialize() override { FillDict(*this); }
//   };
//   std::vector<SnakeSettings> snake = ReadRecords<SnakeSettings>(*config, "Snake");
//
// Each field takes the value of its key, converted to the field's type where nothing is lost (a
// whole number for a float field); a missing key keeps the field's initial value; a value of
// another kind, or a number outside the field's range, throws ConfigFormatError naming the field.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "modules/game_configuration/ABaseConfigClass.h"
#include "modules/game_configuration/ConfigData.h"
#include "modules/game_configuration/FieldRange.h"

namespace MirelModules::GameConfiguration {

namespace detail {

[[noreturn]] inline void RefuseRecordField(std::string_view field, std::string_view wanted,
                                           const ConfigValue& found) {
    throw ConfigFormatError("The value of '" + std::string(field) + "' is not " + std::string(wanted) +
                            ": it is the " + std::string(StoredTypeName(found)) + " " +
                            StoredValueText(found));
}

template <typename Field>
void ReadRecordField(std::string_view key, const ConfigValue& stored, Field& out, const FieldRange* range) {
    if constexpr (std::is_same_v<Field, std::string>) {
        const auto* text = std::get_if<std::string>(&stored);
        if (text == nullptr) RefuseRecordField(key, "a text", stored);
        out = *text;
    } else if constexpr (std::is_same_v<Field, bool>) {
        const auto* flag = std::get_if<bool>(&stored);
        if (flag == nullptr) RefuseRecordField(key, "true or false", stored);
        out = *flag;
    } else {
        static_assert(std::is_same_v<Field, float> || std::is_same_v<Field, std::int32_t>,
                      "a record field is a float, a 32-bit integer, a bool or a text");
        double number = 0.0;
        if (const auto* whole = std::get_if<std::int32_t>(&stored)) {
            number = *whole;
        } else if (const auto* fraction = std::get_if<float>(&stored)) {
            number = *fraction;
            if (std::is_same_v<Field, std::int32_t> && number != std::trunc(number)) {
                RefuseRecordField(key, "a 32-bit integer", stored);
            }
        } else {
            RefuseRecordField(key, "a number", stored);
        }
        if (std::is_same_v<Field, std::int32_t> && (number < std::numeric_limits<std::int32_t>::min() ||
                                                    number > std::numeric_limits<std::int32_t>::max())) {
            RefuseRecordField(key, "a 32-bit integer", stored);
        }
        if (range != nullptr && !range->Holds(number)) {
            throw ConfigFormatError(OutOfRangeMessage(key, StoredValueText(stored), *range));
        }
        out = static_cast<Field>(number);
    }
}

}  // namespace detail

// The records of `tab` (its lookup name: "Settings", or a studio tab "Snake" for the key "snake"),
// in file order. Works on this game's tabs as well: a studio's record may read its own fields
// beside the game's in the "settings" items.
template <typename Record>
std::vector<Record> ReadRecords(const ConfigData& config, std::string_view tab) {
    static_assert(std::is_base_of_v<ABaseConfigClass, Record>, "a record is an ABaseConfigClass");
    std::vector<Record> records;
    for (const ABaseConfigClass* source : config.TabItems(tab)) {
        Record record;
        record.id = source->id;
        const ConfigDict& dict = source->Dict();
        Record::VisitFields(record, [&dict](const char* key, auto& value, const auto&... range) {
            const auto found = dict.find(key);
            if (found == dict.end()) return;
            const FieldRange* limits = nullptr;
            ((limits = &range), ...);
            detail::ReadRecordField(key, found->second, value, limits);
        });
        ABaseConfigClass::FinishRead(record);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace MirelModules::GameConfiguration
