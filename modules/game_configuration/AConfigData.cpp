#include "modules/game_configuration/AConfigData.h"

namespace MirelModules::GameConfiguration {

namespace {
std::shared_ptr<const AConfigData>& CurrentSlot() {
    static std::shared_ptr<const AConfigData> current;
    return current;
}
}  // namespace

std::shared_ptr<const AConfigData> AConfigData::Current() { return CurrentSlot(); }

bool AConfigData::HasCurrent() { return CurrentSlot() != nullptr; }

void AConfigData::SetCurrent(std::shared_ptr<const AConfigData> config) {
    if (config) CurrentSlot() = std::move(config);
}

void AConfigData::ForgetCurrentForTesting() { CurrentSlot().reset(); }

std::vector<std::string_view> AConfigData::SplitPath(std::string_view fullPath) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = fullPath.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(fullPath.substr(start));
            return parts;
        }
        parts.push_back(fullPath.substr(start, dot - start));
        start = dot + 1;
    }
}

}  // namespace MirelModules::GameConfiguration
