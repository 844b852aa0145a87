// The configuration reader and the variant file reader on arbitrary text: a text either reads or
// is refused with ConfigFormatError; what reads holds only numbers within their field's range.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/platform/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "modules/game_configuration/ConfigData.h"
#include "modules/game_configuration/OfflineVariantSelector.h"

using namespace MirelModules::GameConfiguration;

namespace {

template <typename Item>
void CheckRanges(const Item& item) {
    Item::VisitFields(item, [](const char*, const auto& value, const auto&... range) {
        if constexpr (sizeof...(range) == 1) {
            const double number = static_cast<double>(value);
            if (!(... && range.Holds(number))) std::abort();  // a number outside its range was read
        }
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t choice = fuzz::TakeChoice(data, size);
    const std::string text(fuzz::Text(data, size));
    if (choice % 2 == 0) {
        try {
            const auto config = ConfigData::Parse(text);
            for (const auto& item : config->settings) CheckRanges(item);
            for (const auto& item : config->weapons) {
                CheckRanges(item);
                float radius = 0.0f;
                item.TryGetValue("damageRadius", radius);
                std::string name;
                item.TryGetValue("name", name);
            }
            config->GetSettings(text.substr(0, 8));
            config->GetWeapons(text.substr(0, 8));
        } catch (const ConfigFormatError&) {
        }
    } else {
        engine::Resources::ScopedOverride file("Configs/VariantConfig", text);
        try {
            const auto names = OfflineVariantSelector(nullptr).GetAllVariants();
            (void)names;
        } catch (const ConfigFormatError&) {
        }
    }
    return 0;
}
