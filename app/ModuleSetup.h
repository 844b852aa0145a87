#pragma once
// The modules' process-wide set-up for the game, in one place: the trackers the analytics settings
// may name, the consent popups drawn with the game's interface, and where the desktop analytics
// clients write what the game reports.
#include <string>

namespace game {

// `dataDir` empty: the analytics clients write no log (a replay without a data dir of its own).
void SetUpModules(const std::string& dataDir);

}  // namespace game
