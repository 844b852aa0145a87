/*
 * Holds the one current configuration of the process in a static slot that the static accessors
 * share. Readers receive their own shared_ptr, so a configuration they still hold outlives its
 * replacement.
 */
#include "modules/game_configuration/AConfigData.h"

#include "modules/game_configuration/TextParts.h"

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

// Unlike SetCurrent, stores null too, so refusing the first parse leaves none current.
void AConfigData::RestoreCurrent(std::shared_ptr<const AConfigData> previous) {
    CurrentSlot() = std::move(previous);
}

void AConfigData::ForgetCurrentForTesting() { CurrentSlot().reset(); }

std::vector<std::string_view> AConfigData::SplitPath(std::string_view fullPath) {
    return SplitKeepingEmpty(fullPath, '.');
}

}  // namespace MirelModules::GameConfiguration
