/*
 * Cuts the authored text into names at its line feeds.
 */
#include "screens/BotSettingsCollection.h"

namespace game {

std::vector<std::string> BotSettingsCollection::GetNames() const {
    std::vector<std::string> names;
    std::string::size_type begin = 0;
    while (true) {
        const auto end = namesRaw.find('\n', begin);
        if (end == std::string::npos) {
            // The rest after the last line feed is added even when empty: "A\nB\n" gives "A", "B"
            // and "", and an empty text gives one empty name.
            names.push_back(namesRaw.substr(begin));
            return names;
        }
        names.push_back(namesRaw.substr(begin, end - begin));
        begin = end + 1;
    }
}

}  // namespace game
