#pragma once
// Where sounds go: the speakers (SDL2_mixer) or nowhere. The game never talks to an output
// directly; it plays cues by name through engine::Sound.
#include <string_view>

#include "engine/audio/SoundClip.h"

namespace engine {

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    // Takes a checked clip; later Play and PlayMusic calls name it.
    virtual void Add(const SoundClip& clip) = 0;
    // Plays an effect once, over whatever else plays. An unknown name is ignored.
    virtual void Play(std::string_view name) = 0;
    // Starts a clip as the music loop, replacing the one that plays.
    virtual void PlayMusic(std::string_view name) = 0;
    virtual void StopMusic() = 0;
};

}  // namespace engine
