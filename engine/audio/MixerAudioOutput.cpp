#include "engine/audio/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/QuietSystemAudio.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectChannels = 15;
// The music sits under the effects: a calm loop, not a second foreground.
constexpr int kMusicVolume = MIX_MAX_VOLUME / 3;

}  // namespace

std::unique_ptr<MixerAudioOutput> MixerAudioOutput::Open() {
    QuietSystemAudio();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No audio device (") + SDL_GetError() + "): the game plays silently");
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("No audio device (") + Mix_GetError() + "): the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kEffectChannels + 1);
    // Channel 0 is kept for the music: Mix_PlayChannel(-1, ...) never picks a reserved channel.
    Mix_ReserveChannels(1);
    Mix_Volume(kMusicChannel, kMusicVolume);
    return std::unique_ptr<MixerAudioOutput>(new MixerAudioOutput());
}

MixerAudioOutput::~MixerAudioOutput() {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : m_chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioOutput::Add(const SoundClip& clip) {
    if (m_chunks.find(clip.name) != m_chunks.end()) return;
    SDL_RWops* bytes = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
    // The chunk is converted to the device's format and owns its samples; the bytes may go.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(bytes, 1);
    if (chunk == nullptr) {
        Log::Error("Sound file " + SoundResourcePath(clip.name) + " could not be decoded: " + Mix_GetError());
        return;
    }
    m_chunks.emplace(clip.name, chunk);
}

Mix_Chunk* MixerAudioOutput::Find(std::string_view name) const {
    const auto found = m_chunks.find(name);
    return found == m_chunks.end() ? nullptr : found->second;
}

void MixerAudioOutput::Play(std::string_view name) {
    // With every effect channel busy the newest sound is dropped; in a battle nobody misses it.
    if (Mix_Chunk* chunk = Find(name)) Mix_PlayChannel(-1, chunk, 0);
}

void MixerAudioOutput::PlayMusic(std::string_view name) {
    if (Mix_Chunk* chunk = Find(name)) Mix_PlayChannel(kMusicChannel, chunk, -1);
}

void MixerAudioOutput::StopMusic() { Mix_HaltChannel(kMusicChannel); }

}  // namespace engine
