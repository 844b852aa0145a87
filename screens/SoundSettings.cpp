/*
 * Reads a choice from the preferences at each query and keeps no copy; the setters write both the
 * preferences and the running sound, so the two agree.
 */
#include "screens/SoundSettings.h"

#include "engine/audio/Sound.h"
#include "engine/platform/Preferences.h"

namespace game::SoundSettings {

namespace {

// A missing key reads as 1, and any value but 0 means on.
bool Stored(const char* key) { return engine::Preferences().GetInt(key, 1) != 0; }

}  // namespace

bool SoundOn() { return Stored(SOUND_PREFS_KEY); }
bool MusicOn() { return Stored(MUSIC_PREFS_KEY); }

void SetSoundOn(bool on) {
    engine::Preferences().SetInt(SOUND_PREFS_KEY, on ? 1 : 0);
    engine::Sound::SetEffectsOn(on);
}

void SetMusicOn(bool on) {
    engine::Preferences().SetInt(MUSIC_PREFS_KEY, on ? 1 : 0);
    engine::Sound::SetMusicOn(on);
}

void ApplyStored() {
    engine::Sound::SetEffectsOn(SoundOn());
    engine::Sound::SetMusicOn(MusicOn());
}

}  // namespace game::SoundSettings
