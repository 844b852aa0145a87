#pragma once
// The player's sound choices: effects and music, each on or off, kept in the preferences (as 1 or
// 0; both on until a choice is stored) and applied to the game's sound at once.
namespace game::SoundSettings {

inline constexpr const char* SOUND_PREFS_KEY = "Siegepath_SoundOn";
inline constexpr const char* MUSIC_PREFS_KEY = "Siegepath_MusicOn";

bool SoundOn();
bool MusicOn();
void SetSoundOn(bool on);
void SetMusicOn(bool on);
// Gives the game's sound the stored choices; called once the preferences store is open.
void ApplyStored();

}  // namespace game::SoundSettings
