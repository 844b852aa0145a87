/*
 * Keeps checked clips by name and forwards playback to the current output, doing nothing while
 * there is none. Clips and output may arrive in either order: SetOutput hands over the clips
 * already held, and Load passes new ones to the output set at that time.
 */
#include "engine/audio/Sound.h"

#include <map>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundClip.h"

namespace engine::Sound {

namespace {

// Sounds are played from the main thread only, like everything else the frame loop drives.
struct State {
    IAudioOutput* output = nullptr;
    std::map<std::string, SoundClip, std::less<>> clips;
};

// Built on first use, so it does not depend on the order in which static objects are initialized.
State& Current() {
    static State state;
    return state;
}

}  // namespace

void SetOutput(IAudioOutput* output) {
    State& state = Current();
    state.output = output;
    if (output == nullptr) return;
    for (const auto& [name, clip] : state.clips) output->Add(clip);
}

void Load(const std::vector<std::string_view>& names) {
    State& state = Current();
    for (const std::string_view name : names) {
        if (state.clips.find(name) != state.clips.end()) continue;
        // A throw here leaves the map untouched for this name, while names earlier in the list
        // stay loaded.
        SoundClip clip = LoadSoundClip(name);
        if (state.output != nullptr) state.output->Add(clip);
        // The pair copies its key from clip.name before the clip is moved into the value.
        state.clips.emplace(clip.name, std::move(clip));
    }
}

bool IsLoaded(std::string_view name) { return Current().clips.find(name) != Current().clips.end(); }

void Unload(std::string_view name) {
    State& state = Current();
    if (const auto found = state.clips.find(name); found != state.clips.end()) state.clips.erase(found);
}

void Play(std::string_view name) {
    if (IAudioOutput* output = Current().output) output->Play(name);
}

void PlayMusic(std::string_view name) {
    if (IAudioOutput* output = Current().output) output->PlayMusic(name);
}

void StopMusic() {
    if (IAudioOutput* output = Current().output) output->StopMusic();
}

}  // namespace engine::Sound
