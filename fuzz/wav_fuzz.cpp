// Sound files: any bytes are a 16-bit PCM WAV clip or are refused with std::runtime_error naming
// the file; an accepted clip's facts are within what the audio output is told to expect.
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/audio/SoundClip.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(fuzz::Text(data, size));
    try {
        const engine::SoundClip clip = engine::ParseSoundClip("cue", bytes, "Sounds/cue.wav");
        if (clip.channels < 1 || clip.channels > 2 || clip.sampleRate < 8000 || clip.sampleRate > 96000)
            std::abort();
        // The samples the clip claims fit in its bytes.
        const double sampleBytes = clip.seconds * clip.sampleRate * clip.channels * 2.0;
        if (!std::isfinite(clip.seconds) || !(clip.seconds > 0.0) ||
            sampleBytes > static_cast<double>(bytes.size()))
            std::abort();
        if (clip.bytes != bytes || clip.name != "cue") std::abort();
    } catch (const std::runtime_error& refused) {
        if (std::string(refused.what()).find("Sounds/cue.wav") == std::string::npos) std::abort();
    }
    return 0;
}
