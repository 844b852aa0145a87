#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/platform/Resources.h"
#include "tools/sound_synth/GameSounds.h"

namespace {

// The samples of a 16-bit mono WAV file written by the synthesizer (44-byte header).
std::vector<int> Samples(const std::string& wav) {
    std::vector<int> samples;
    for (std::size_t at = 44; at + 1 < wav.size(); at += 2) {
        const auto low = static_cast<unsigned char>(wav[at]);
        const auto high = static_cast<unsigned char>(wav[at + 1]);
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8))));
    }
    return samples;
}

TEST(SoundSynthTest, TheShippedSoundsAreWhatTheSynthesizerWrites) {
    engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
    for (const auto& design : siege::synth::GameSounds()) {
        SCOPED_TRACE(design.name);
        const std::string made = siege::synth::ToWav(design.make());
        const std::optional<std::string> shipped =
            engine::Resources::LoadText(engine::SoundResourcePath(design.name));
        ASSERT_TRUE(shipped) << "run siege-sounds resources/Sounds";
        ASSERT_EQ(shipped->size(), made.size()) << "run siege-sounds resources/Sounds";
        // A different maths library may round a sample the other way; a changed design moves many.
        const std::vector<int> a = Samples(made);
        const std::vector<int> b = Samples(*shipped);
        int differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) differing += std::abs(a[i] - b[i]) > 2 ? 1 : 0;
        EXPECT_EQ(differing, 0) << "run siege-sounds resources/Sounds";
        EXPECT_NO_THROW(engine::ParseSoundClip(design.name, *shipped, design.name));
    }
}

TEST(SoundSynthTest, EverySoundIsAudibleAndNeverClips) {
    for (const auto& design : siege::synth::GameSounds()) {
        SCOPED_TRACE(design.name);
        const siege::synth::Buffer sound = design.make();
        float peak = 0.0f;
        for (const float s : sound.samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 0.95f);
        if (design.name.ends_with("_loop")) {
            // No click at the seam: the loop's end runs on into its start.
            EXPECT_LT(std::fabs(sound.samples.front() - sound.samples.back()), 0.05f);
        } else {
            // No click at either end: the first and last samples are near silence.
            EXPECT_LT(std::fabs(sound.samples.front()), 0.05f);
            EXPECT_LT(std::fabs(sound.samples.back()), 0.05f);
        }
    }
}

}  // namespace
