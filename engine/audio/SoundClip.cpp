/*
 * Turns a cue name into a clip whose WAV structure has been checked. LoadSoundClip reads the file
 * and passes its bytes to ParseSoundClip, which walks the chunks, remembers the format and the
 * data size, and judges them after the walk. Any failed check throws through Refuse, so a returned
 * clip has passed them all. The clip keeps the whole file, headers included.
 */
#include "engine/audio/SoundClip.h"

#include <cstdint>
#include <stdexcept>

#include "engine/platform/Resources.h"

namespace engine {

namespace {

// Builds the value from the lowest byte up: 44 AC 00 00 (hex) gives 0xAC44, which is 44100. The
// caller must make sure that at + size lies within the bytes and that size is at most 4. The cast
// through unsigned char stops bytes of 0x80 and above from being sign-extended.
std::uint32_t ReadLittleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

[[noreturn]] void Refuse(std::string_view where, std::string_view why) {
    throw std::runtime_error("Sound file " + std::string(where) + " " + std::string(why));
}

}  // namespace

std::string SoundResourcePath(std::string_view name) { return "Sounds/" + std::string(name) + ".wav"; }

SoundClip ParseSoundClip(std::string name, std::string bytes, std::string_view where) {
    const std::string_view view(bytes);
    if (view.size() < 12 || view.substr(0, 4) != "RIFF" || view.substr(8, 4) != "WAVE") {
        Refuse(where, "is not a WAV file");
    }
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::size_t dataSize = 0;
    bool haveFormat = false;
    bool haveData = false;
    // Chunks follow the 12-byte header, each an id, a size and a body padded to an even length.
    for (std::size_t at = 12; at + 8 <= view.size();) {
        const std::string_view id = view.substr(at, 4);
        const std::size_t size = ReadLittleEndian(view, at + 4, 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= view.size(), so the subtraction cannot wrap,
        // whereas body + size could where size_t is 32 bits.
        if (size > view.size() - body) Refuse(where, "is cut short");
        if (id == "fmt ") {
            // The fields read below reach up to byte 16 of the body, the last being the two bytes
            // at offset 14.
            if (size < 16) Refuse(where, "has a damaged format chunk");
            if (ReadLittleEndian(view, body, 2) != 1) Refuse(where, "is not PCM");
            channels = static_cast<int>(ReadLittleEndian(view, body + 2, 2));
            sampleRate = static_cast<int>(ReadLittleEndian(view, body + 4, 4));
            bitsPerSample = static_cast<int>(ReadLittleEndian(view, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            dataSize = size;
            haveData = true;
        }
        // Skips the padding byte of an odd body: a size of 5 advances by 6. Unknown chunks are
        // passed over the same way.
        at = body + size + (size % 2);
    }
    if (!haveFormat) Refuse(where, "has no format chunk");
    if (bitsPerSample != 16) Refuse(where, "is not 16-bit");
    // These limits also keep the divisor of the duration above zero. A rate too large for int
    // turns negative in the cast and is refused here.
    if (channels < 1 || channels > 2 || sampleRate < 8000 || sampleRate > 96000) {
        Refuse(where, "has an unsupported channel count or sample rate");
    }
    if (!haveData || dataSize == 0) Refuse(where, "has no samples");

    SoundClip clip;
    clip.name = std::move(name);
    clip.bytes = std::move(bytes);
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    // Each sample takes 2 bytes per channel: 176400 bytes of stereo at 44100 Hz last 176400 / (2 *
    // 2 * 44100) = 1 second.
    clip.seconds = static_cast<double>(dataSize) / (2.0 * channels * sampleRate);
    return clip;
}

SoundClip LoadSoundClip(std::string_view name) {
    const std::string path = SoundResourcePath(name);
    std::optional<std::string> bytes = Resources::LoadText(path);
    if (!bytes) throw std::runtime_error("Sound file " + path + " is missing");
    return ParseSoundClip(std::string(name), std::move(*bytes), path);
}

}  // namespace engine
