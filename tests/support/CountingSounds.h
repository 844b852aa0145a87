#pragma once
// Counts the sounds the game plays, by name, while it lives (it is the sound output meanwhile).
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Sound.h"

namespace game::testing {

class CountingSounds final : public engine::IAudioOutput {
public:
    CountingSounds() { engine::Sound::SetOutput(this); }
    ~CountingSounds() override { engine::Sound::SetOutput(nullptr); }
    CountingSounds(const CountingSounds&) = delete;
    CountingSounds& operator=(const CountingSounds&) = delete;

    void Add(const engine::SoundClip&) override {}
    void Play(std::string_view name) override { ++m_plays[std::string(name)]; }
    void PlayMusic(std::string_view name) override { ++m_plays[std::string(name)]; }
    void StopMusic() override {}

    int Played(std::string_view name) const {
        const auto found = m_plays.find(std::string(name));
        return found == m_plays.end() ? 0 : found->second;
    }

private:
    std::map<std::string, int> m_plays;
};

}  // namespace game::testing
