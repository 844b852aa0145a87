#pragma once
// Sound through SDL2_mixer: effects on a pool of mixing channels, the music loop on a channel of its
// own so an effect never cuts it off.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioOutput final : public IAudioOutput {
public:
    // Opens the default audio device, or returns nullptr after one info line saying why (a machine
    // without sound plays silently).
    static std::unique_ptr<MixerAudioOutput> Open();
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    void Add(const SoundClip& clip) override;
    void Play(std::string_view name) override;
    void PlayMusic(std::string_view name) override;
    void StopMusic() override;

private:
    MixerAudioOutput() = default;
    Mix_Chunk* Find(std::string_view name) const;

    std::map<std::string, Mix_Chunk*, std::less<>> m_chunks;
};

}  // namespace engine
