/*
 * Turns a text into one JSON object, giving three rejections (bad syntax, too deep, not an object)
 * the same exception type.
 */
#include "modules/game_configuration/internal/JsonObjectText.h"

#include "modules/analytics/framework/JsonNestingParse.h"
#include "modules/game_configuration/ConfigData.h"

namespace MirelModules::GameConfiguration {

nlohmann::json ParseJsonObject(std::string_view text, const char* notAnObject) {
    std::optional<nlohmann::json> root;
    try {
        root = Analytics::JsonNesting::ParseWithinDepth(text);
    } catch (const nlohmann::json::exception& failure) {
        throw ConfigFormatError(failure.what());
    }
    // Bad syntax has already left through the catch, so an empty result here means the depth
    // limit.
    if (!root) throw ConfigFormatError(Analytics::JsonNesting::TooDeepMessage());
    if (!root->is_object()) throw ConfigFormatError(notAnObject);
    return std::move(*root);
}

}  // namespace MirelModules::GameConfiguration
