#pragma once
// The designs of the game's sounds, one function each, by cue name. The files under
// resources/Sounds/ are what these write (tools/sound_synth: siege-sounds DIR).
#include <string>
#include <vector>

#include "tools/sound_synth/Synth.h"

namespace siege::synth {

struct SoundDesign {
    std::string name;
    Buffer (*make)();
};

const std::vector<SoundDesign>& GameSounds();

}  // namespace siege::synth
