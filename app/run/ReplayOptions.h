#pragma once
// What a replay keeps of the command line: the seed and the options that shape the game, written
// into a recording's header and taken over again when it is played.
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/input/ReplayFile.h"

namespace game {

// The header of a recording of this run: this version, the run's seed (it must have one) and the
// options that shape the game, and the preferences the run starts from; the configuration's
// variant and digest follow once it is loaded.
engine::ReplayHeader RecordingHeader(const AppOptions& options,
                                     std::vector<engine::PreferenceEntry> preferences);

// Takes a replay's seed and options over; the reason when one cannot be.
std::string ApplyRecordedOptions(const engine::ReplayHeader& header, AppOptions& options);

}  // namespace game
