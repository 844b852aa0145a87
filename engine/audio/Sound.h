#pragma once
// The game's sound: effects and the music loop played by cue name ("ballista_release" plays
// resources/Sounds/ballista_release.wav). Until an output is set, and whenever none is, every call
// is silent, so headless runs, tests and muted players need nothing special.
#include <string_view>
#include <vector>

namespace engine {

class IAudioOutput;

namespace Sound {

// The output sounds go to (not owned; nullptr for silence). The clips already loaded are handed to it.
void SetOutput(IAudioOutput* output);

// Loads and checks every named clip. Throws std::runtime_error naming the first file that is missing
// or damaged. Clips loaded before stay loaded.
void Load(const std::vector<std::string_view>& names);
bool IsLoaded(std::string_view name);
// Forgets a clip, so the next Load reads its file again (an edited sound, a test's replacement).
// An output keeps what it was given; it is only ever handed a clip once.
void Unload(std::string_view name);

void Play(std::string_view name);
void PlayMusic(std::string_view name);
void StopMusic();

// The player's switches (both on at start). With effects off Play is silent; with music off the
// loop stops, and switching it on again starts the loop last asked for.
void SetEffectsOn(bool on);
bool EffectsOn();
void SetMusicOn(bool on);
bool MusicOn();

}  // namespace Sound

}  // namespace engine
