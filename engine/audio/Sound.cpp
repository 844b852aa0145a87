#include "engine/audio/Sound.h"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundClip.h"
#include "engine/platform/Log.h"

namespace engine::Sound {

namespace {

// Sounds are played from the main thread only, like everything else the frame loop drives.
struct State {
    IAudioOutput* output = nullptr;
    std::map<std::string, SoundClip, std::less<>> clips;
    bool effectsOn = true;
    bool musicOn = true;
    // The loop asked for last (empty once stopped), started again when the music is switched on.
    std::string music;
};

// Built on first use, so it does not depend on the order in which static objects are initialized.
State& Current() {
    static State state;
    return state;
}

// An output keeps its own decoded copy of a clip, so the file's bytes are let go once one has it;
// a later output gets them read again.
void HandOver(IAudioOutput& output, SoundClip& clip) {
    if (clip.bytes.empty()) clip = LoadSoundClip(clip.name);
    output.Add(clip);
    clip.bytes = std::string();
}

}  // namespace

void SetOutput(IAudioOutput* output) {
    State& state = Current();
    state.output = output;
    if (output == nullptr) return;
    for (auto& [name, clip] : state.clips) {
        try {
            HandOver(*output, clip);
        } catch (const std::runtime_error& failure) {
            // Checked when it was first loaded, the file has gone or changed since.
            Log::Error(std::string(failure.what()) + "; the sound is not played");
        }
    }
}

void Load(const std::vector<std::string_view>& names) {
    State& state = Current();
    for (const std::string_view name : names) {
        if (state.clips.find(name) != state.clips.end()) continue;
        SoundClip clip = LoadSoundClip(name);
        if (state.output != nullptr) HandOver(*state.output, clip);
        state.clips.emplace(clip.name, std::move(clip));
    }
}

bool IsLoaded(std::string_view name) { return Current().clips.find(name) != Current().clips.end(); }

void Unload(std::string_view name) {
    State& state = Current();
    if (const auto found = state.clips.find(name); found != state.clips.end()) state.clips.erase(found);
}

void Play(std::string_view name) {
    const State& state = Current();
    if (state.output != nullptr && state.effectsOn) state.output->Play(name);
}

void PlayMusic(std::string_view name) {
    State& state = Current();
    state.music = name;
    if (state.output != nullptr && state.musicOn) state.output->PlayMusic(name);
}

void StopMusic() {
    State& state = Current();
    state.music.clear();
    if (state.output != nullptr) state.output->StopMusic();
}

void SetEffectsOn(bool on) { Current().effectsOn = on; }
bool EffectsOn() { return Current().effectsOn; }

void SetMusicOn(bool on) {
    State& state = Current();
    if (state.musicOn == on) return;
    state.musicOn = on;
    if (state.output == nullptr) return;
    if (!on) {
        state.output->StopMusic();
    } else if (!state.music.empty()) {
        state.output->PlayMusic(state.music);
    }
}

bool MusicOn() { return Current().musicOn; }

}  // namespace engine::Sound
