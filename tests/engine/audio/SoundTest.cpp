/*
 * Checks sound handling in three layers: parsing WAV bytes into a clip, the static Sound front end
 * that loads clips and forwards cues, and the mixer output on a dummy device. Wav builds files in
 * memory and ScopedOverride puts them behind a resource path, so the tests bring their own sound
 * data. RecordingOutput takes the place of a device and notes what Sound forwards. Sound's state
 * outlives a single test, so a test that sets a local output has to set it back to null before
 * that output is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundClip.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace {

// A well-formed 16-bit mono WAV file of `samples` silent samples, optionally bent by `damage`.
std::string Wav(std::uint32_t samples, std::uint16_t format = 1, std::uint16_t bits = 16) {
    // Appends the low `bytes` bytes of the value, lowest first, as WAV stores its numbers: 22050
    // is 0x5622, so four bytes come out as 22 56 00 00.
    auto put = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
    };
    std::string out = "RIFF";
    // The RIFF size leaves out its own tag and size field, eight bytes: Wav(100) declares 236 and
    // is 244 bytes long, 44 of header and 200 of samples.
    put(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, format, 2);
    put(out, 1, 2);
    put(out, 22050, 4);
    // Bytes per second, 22050 * 2, stay those of 16-bit mono whatever the caller passes; bits = 8
    // changes only the bits field.
    put(out, 44100, 4);
    put(out, 2, 2);
    put(out, bits, 2);
    out += "data";
    put(out, samples * 2, 4);
    out.append(samples * 2, '\0');
    return out;
}

class RecordingOutput final : public engine::IAudioOutput {
public:
    // Notes the size and not the bytes, which is enough to tell whether a whole file was handed
    // over. A name added twice is listed twice but keeps only its latest size.
    void Add(const engine::SoundClip& clip) override {
        added.push_back(clip.name);
        bytesOf[clip.name] = clip.bytes.size();
    }
    void Play(std::string_view name) override { played.emplace_back(name); }
    void PlayMusic(std::string_view name) override { music.emplace_back(name); }
    // Stops go into the same list as started loops, so one comparison checks the order of both.
    void StopMusic() override { music.emplace_back("stop"); }

    std::vector<std::string> added, played, music;
    std::map<std::string, std::size_t> bytesOf;
};

TEST(SoundClipTest, AWellFormedFileGivesItsLengthAndFormat) {
    // 11025 samples at 22050 a second last half a second.
    const engine::SoundClip clip = engine::ParseSoundClip("tick", Wav(11025), "Sounds/tick.wav");
    EXPECT_EQ(clip.sampleRate, 22050);
    EXPECT_EQ(clip.channels, 1);
    EXPECT_DOUBLE_EQ(clip.seconds, 0.5);
}

TEST(SoundClipTest, AnUnusableFileIsRefusedNamingTheFileAndTheFault) {
    std::string cutShort = Wav(100);
    // The header still promises 200 data bytes, but only 150 follow after the cut.
    cutShort.resize(cutShort.size() - 50);
    std::string noRiff = Wav(100);
    noRiff[0] = 'X';
    const struct {
        std::string bytes;
        std::string fault;
    } cases[] = {
        {"", "is not a WAV file"},
        {noRiff, "is not a WAV file"},
        {cutShort, "is cut short"},
        {Wav(100, 3), "is not PCM"},
        {Wav(100, 1, 8), "is not 16-bit"},
        {Wav(0), "has no samples"},
        {Wav(100).substr(0, 12), "has no format chunk"},
    };
    // The last case keeps just the twelve bytes up to and including WAVE, so it passes as a WAV
    // file and fails for want of a chunk.
    for (const auto& c : cases) {
        try {
            engine::ParseSoundClip("boom", c.bytes, "Sounds/boom.wav");
            // ADD_FAILURE does not return as FAIL would, so the remaining cases still run.
            ADD_FAILURE() << "accepted a file that " << c.fault;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Sound file Sounds/boom.wav " + c.fault);
        }
    }
}

TEST(SoundClipTest, AMissingFileIsNamed) {
    // An override of nullopt makes the path read as absent.
    engine::Resources::ScopedOverride hidden("Sounds/gone.wav", std::nullopt);
    try {
        engine::LoadSoundClip("gone");
        FAIL() << "a missing file loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Sound file Sounds/gone.wav is missing");
    }
}

TEST(SoundTest, CuesReachTheOutputOnlyWhileOneIsSet) {
    engine::Resources::ScopedOverride tick("Sounds/test_tick.wav", Wav(200));
    engine::Resources::ScopedOverride loop("Sounds/test_loop.wav", Wav(400));
    engine::Sound::Load({"test_tick"});
    engine::Sound::Play("test_tick");  // no output yet: silence, no failure

    RecordingOutput output;
    engine::Sound::SetOutput(&output);
    engine::Sound::Load({"test_loop"});
    engine::Sound::Play("test_tick");
    engine::Sound::PlayMusic("test_loop");
    engine::Sound::StopMusic();
    // Of the three Play calls only the one made while the output is set may be recorded, so played
    // holds a single test_tick.
    engine::Sound::SetOutput(nullptr);
    engine::Sound::Play("test_tick");

    // Clips loaded before the output was set reach it when it is set, later ones as they load.
    EXPECT_NE(std::find(output.added.begin(), output.added.end(), "test_tick"), output.added.end());
    // Searched for instead of comparing the whole list, because clips that other tests left loaded
    // are handed over too.
    EXPECT_NE(std::find(output.added.begin(), output.added.end(), "test_loop"), output.added.end());
    EXPECT_EQ(output.played, std::vector<std::string>{"test_tick"});
    EXPECT_EQ(output.music, (std::vector<std::string>{"test_loop", "stop"}));
    EXPECT_TRUE(engine::Sound::IsLoaded("test_loop"));
}

// An output keeps its own copy of what it is handed, so the loaded file is let go; an output set
// later is still handed the whole file, and one whose file went meanwhile is named, not a crash.
TEST(SoundTest, EveryOutputIsHandedTheWholeClip) {
    const std::string wav = Wav(300);
    engine::Resources::ScopedOverride kept("Sounds/test_kept.wav", wav);
    // Held by pointer so that the file can vanish in mid-test, after it was loaded and handed to
    // the first output.
    auto gone = std::make_unique<engine::Resources::ScopedOverride>("Sounds/test_gone.wav", Wav(30));
    RecordingOutput first;
    engine::Sound::SetOutput(&first);
    engine::Sound::Load({"test_kept", "test_gone"});
    engine::Sound::SetOutput(nullptr);
    gone.reset();

    engine::LogCapture log;
    RecordingOutput second;
    // Setting an output hands it the clips loaded so far. test_gone can no longer be read here,
    // which must end in a log line while test_kept still arrives in full.
    engine::Sound::SetOutput(&second);
    engine::Sound::SetOutput(nullptr);
    // Clips left loaded would be offered to the outputs that later tests set.
    engine::Sound::Unload("test_kept");
    engine::Sound::Unload("test_gone");

    EXPECT_EQ(first.bytesOf["test_kept"], wav.size());
    EXPECT_EQ(first.bytesOf["test_gone"], Wav(30).size());
    EXPECT_EQ(second.bytesOf["test_kept"], wav.size());
    // Asked with count, since operator[] would insert the missing name with size 0.
    EXPECT_EQ(second.bytesOf.count("test_gone"), 0u);
    EXPECT_TRUE(log.HasFragment("Sound file Sounds/test_gone.wav is missing; the sound is not played"));
}

TEST(SoundTest, LoadingStopsAtTheFirstBrokenFileAndNamesIt) {
    engine::Resources::ScopedOverride good("Sounds/test_good.wav", Wav(10));
    engine::Resources::ScopedOverride bad("Sounds/test_bad.wav", std::string("RIFF...."));
    EXPECT_THROW(
        {
            try {
                engine::Sound::Load({"test_good", "test_bad"});
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), "Sound file Sounds/test_bad.wav is not a WAV file");
                // Thrown on so that EXPECT_THROW sees it; the message is checked here because that
                // macro checks only the type.
                throw;
            }
        },
        std::runtime_error);
    // Clips ahead of the broken one stay loaded: a failed Load is not rolled back.
    EXPECT_TRUE(engine::Sound::IsLoaded("test_good"));
    EXPECT_FALSE(engine::Sound::IsLoaded("test_bad"));
}

}  // namespace

namespace {

TEST(MixerAudioOutputTest, DecodesAndPlaysClipsOnTheDummyDevice) {
    // The dummy driver mixes into nothing: the whole path runs on a machine without sound.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Capturing starts before Open, so an error while opening the device counts as well.
    engine::LogCapture log;
    std::unique_ptr<engine::MixerAudioOutput> output = engine::MixerAudioOutput::Open();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(output, nullptr);
    output->Add(engine::ParseSoundClip("tone", Wav(2205), "Sounds/tone.wav"));
    output->Play("tone");
    output->PlayMusic("tone");
    // A name that was never added must not log an error.
    output->Play("unknown");
    output->StopMusic();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The names used here are not loaded by this test, yet the cues are expected at the output.
TEST(SoundSwitchesTest, EffectsAndMusicAreSwitchedApartAndTheLoopComesBack) {
    RecordingOutput output;
    engine::Sound::SetOutput(&output);
    engine::Sound::SetMusicOn(true);
    engine::Sound::SetEffectsOn(false);
    engine::Sound::Play("hit");
    EXPECT_TRUE(output.played.empty()) << "effects off: silent";
    engine::Sound::PlayMusic("music_loop");
    engine::Sound::SetMusicOn(false);
    // The second switch-off finds the loop already stopped and must not send another stop.
    engine::Sound::SetMusicOn(false);
    engine::Sound::SetEffectsOn(true);
    // Only this hit is recorded: an effect asked for while effects are off is dropped, not kept
    // for later as a loop is.
    engine::Sound::Play("hit");
    engine::Sound::SetMusicOn(true);
    EXPECT_EQ(output.played, (std::vector<std::string>{"hit"}));
    EXPECT_EQ(output.music, (std::vector<std::string>{"music_loop", "stop", "music_loop"}))
        << "off stops the loop once, on starts it again";

    engine::Sound::StopMusic();
    engine::Sound::SetMusicOn(false);
    engine::Sound::SetMusicOn(true);
    EXPECT_EQ(output.music.back(), "stop") << "a loop stopped by the game is not started by the switch";

    engine::Sound::SetMusicOn(false);
    // Cleared after switching off, so a stop sent by the switch cannot hide what PlayMusic does.
    output.music.clear();
    engine::Sound::PlayMusic("battle_loop");
    EXPECT_TRUE(output.music.empty()) << "a loop asked for while the music is off waits";
    // Music and effects are both on again at the end, as tests that expect cues to get through
    // need them.
    engine::Sound::SetMusicOn(true);
    EXPECT_EQ(output.music, (std::vector<std::string>{"battle_loop"}));
    engine::Sound::SetOutput(nullptr);
}

}  // namespace
