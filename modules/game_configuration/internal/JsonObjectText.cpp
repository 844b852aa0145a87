#include "modules/game_configuration/internal/JsonObjectText.h"

#include "modules/analytics/framework/JsonNesting.h"
#include "modules/game_configuration/ConfigData.h"

namespace MirelModules::GameConfiguration {

nlohmann::json ParseJsonObject(std::string_view text, const char* notAnObject) {
    if (Analytics::JsonNesting::TooDeep(text))
        throw ConfigFormatError(Analytics::JsonNesting::TooDeepMessage());
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& failure) {
        throw ConfigFormatError(failure.what());
    }
    if (!root.is_object()) throw ConfigFormatError(notAnObject);
    return root;
}

}  // namespace MirelModules::GameConfiguration
