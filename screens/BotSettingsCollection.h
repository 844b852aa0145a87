#pragma once
// The bot opponents' names, authored as one text with one name per line.
#include <string>
#include <vector>

namespace game {

class BotSettingsCollection {
public:
    BotSettingsCollection() = default;
    explicit BotSettingsCollection(std::string names) : namesRaw(std::move(names)) {}

    // The text split at every line feed, in order. Nothing is trimmed and empty pieces stay, so the
    // authored text decides exactly what is shown.
    std::vector<std::string> GetNames() const;

    std::string namesRaw;
};

}  // namespace game
