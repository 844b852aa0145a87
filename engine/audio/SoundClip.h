#pragma once
// One sound effect or music track as the game ships it: a 16-bit PCM WAV file below resources/Sounds/.
// The bytes are checked when the clip is loaded, so a missing or damaged file is named at start-up
// instead of failing silently the first time the sound should play.
#include <string>
#include <string_view>

namespace engine {

struct SoundClip {
    // The cue name the game plays it by ("ballista_release"); the file is Sounds/<name>.wav.
    std::string name;
    // The whole WAV file, handed as it is to the audio output.
    std::string bytes;
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0.0;
};

// The resource path of a cue's file.
std::string SoundResourcePath(std::string_view name);

// Reads and checks Sounds/<name>.wav. Throws std::runtime_error naming the file when it is missing
// or is not a 16-bit PCM WAV file with samples in it.
SoundClip LoadSoundClip(std::string_view name);

// Checks WAV bytes; throws std::runtime_error with `where` in the message when they are unusable.
SoundClip ParseSoundClip(std::string name, std::string bytes, std::string_view where);

}  // namespace engine
