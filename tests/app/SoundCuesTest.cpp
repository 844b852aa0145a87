/*
 * Checks that the game's sound cues load from the shipped files, that an autoplayed level plays
 * the expected ones, and that a broken file is logged without stopping the start. Loaded clips are
 * shared through engine::Sound and outlast a single test, so the last test unloads a cue first and
 * loads it again at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/SiegeApp.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundClip.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "tests/app/HeadlessOptions.h"
#include "tests/support/CountingSounds.h"
#include "vocabulary/SoundCues.h"

namespace game {
namespace {

TEST(SoundCuesTest, EveryCueTheGameNamesLoadsFromTheShippedFiles) {
    engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
    for (const std::string_view cue : SoundCues::All) {
        // Loading one cue at a time lets a failure name its cue.
        EXPECT_NO_THROW(engine::Sound::Load({cue})) << cue;
        EXPECT_TRUE(engine::Sound::IsLoaded(cue)) << cue;
    }
}

TEST(SoundCuesTest, AnAutoplayedLevelSoundsItsCountDownShotsAndEnd) {
    AppOptions options = HeadlessOptions("sound-cues", 5u);
    options.autoplay = true;
    std::filesystem::remove_all(*options.dataDir);
    std::ostringstream out;
    SiegeApp app(options);
    app.SetOutput(out);
    ASSERT_TRUE(app.Start());
    // Made after Start, so the counts cover what is played during Run.
    testing::CountingSounds sounds;
    EXPECT_EQ(app.Run(), 0);

    const auto played = [&](std::string_view cue) { return sounds.Played(cue); };
    EXPECT_EQ(played(SoundCues::CountdownTick), 3);
    EXPECT_EQ(played(SoundCues::CountdownGo), 1);
    EXPECT_GT(played(SoundCues::BallistaRelease) + played(SoundCues::CatapultRelease), 0);
    EXPECT_GT(played(SoundCues::WeaponPull), 0);
    EXPECT_GT(played(SoundCues::Death), 0);
    // Who wins is left open, but exactly one of the two end cues must sound.
    EXPECT_EQ(played(SoundCues::Victory) + played(SoundCues::Defeat), 1) << out.str();
    // A headless run opens no audio device and starts no music of its own.
    EXPECT_EQ(played(SoundCues::MusicLoop), 0);
}

TEST(SoundCuesTest, ABrokenSoundFileIsNamedAndTheGameStillStarts) {
    // An earlier test may have loaded this clip; without unloading it, IsLoaded could stay true
    // despite the broken file.
    engine::Sound::Unload(SoundCues::Hit);
    SiegeApp app(HeadlessOptions("sound-broken"));
    {
        engine::Resources::ScopedOverride broken(engine::SoundResourcePath(SoundCues::Hit),
                                                 std::string("not a wav"));
        engine::LogCapture log;
        EXPECT_TRUE(app.Start());
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Sound file Sounds/hit.wav is not a WAV file"));
        EXPECT_FALSE(engine::Sound::IsLoaded(SoundCues::Hit));
        // One bad file must not keep the other cues from loading.
        EXPECT_TRUE(engine::Sound::IsLoaded(SoundCues::Death));
    }
    // The real file again, from the app's resources, for the tests after this one.
    engine::Sound::Load({SoundCues::Hit});
}

}  // namespace
}  // namespace game
