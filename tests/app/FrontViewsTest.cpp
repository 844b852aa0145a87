// The views around the match as a player meets them on the authored scene: the start view's
// settings, the opponent search and the strip's marks of more icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollStrip.h"
#include "screens/SoundSettings.h"
#include "tests/app/MatchDriver.h"

namespace game {
namespace {

using testing::Match;

engine::SceneObject& StartView(Match& m) { return *m.Scene().FindObject(kStartViewName, true); }

// The text belongs to the button's "Caption" child, not to the button itself.
std::string CaptionOf(engine::SceneObject& root, const char* button) {
    return root.FindChild(button)->FindChild("Caption")->GetBehaviour<engine::Label>()->Text();
}

class FrontViews : public ::testing::Test {
protected:
    // The folder name depends only on kRun and the process, so the tests of this fixture run in
    // one process share it. Clearing it first keeps one test's stored settings from being applied
    // in the next.
    void SetUp() override { std::filesystem::remove_all(TestDataDir(kRun)); }
    void TearDown() override {
        // The switches are the process's: the next test starts with both on.
        engine::Sound::SetEffectsOn(true);
        engine::Sound::SetMusicOn(true);
        std::filesystem::remove_all(TestDataDir(kRun));
    }

    // A failed ASSERT returns from this helper only; the calling test carries on after it and has
    // to cope with a start view that never came.
    static void ToStartView(Match& m) {
        ASSERT_TRUE(m.RunUntil([&] { return m.Manager().IsViewVisible(kStartViewName); }, 3.0));
    }

    static constexpr const char* kRun = "front-views";
};

TEST_F(FrontViews, TheSettingsSwitchesSilenceTheGameAndAreKeptForTheNextRun) {
    {
        // The inner scope destroys the first app before a second one opens the same data dir
        // below, as two separate runs of the game would.
        Match m(testing::MatchConfig(), kRun);
        ToStartView(m);
        engine::SceneObject* panel = StartView(m).FindChild(kSettingsPanelName);
        ASSERT_NE(panel, nullptr);
        // The panel is found while it is closed, so this pointer can be taken once and asked again
        // after each tap.
        EXPECT_FALSE(panel->ActiveSelf()) << "closed until asked for";
        m.Tap(StartView(m), kSettingsButtonName);
        ASSERT_TRUE(panel->ActiveSelf());
        engine::SceneObject& box = *panel->FindChild("Box");
        EXPECT_EQ(CaptionOf(box, kSoundSwitchName), "Sound: on");
        EXPECT_EQ(CaptionOf(box, kMusicSwitchName), "Music: on");

        // Each switch is checked three ways in this test: its caption, the process-wide sound
        // state and, once the panel is closed, the stored preference.
        m.Tap(box, kSoundSwitchName);
        EXPECT_EQ(CaptionOf(box, kSoundSwitchName), "Sound: off");
        EXPECT_FALSE(engine::Sound::EffectsOn());
        EXPECT_TRUE(engine::Sound::MusicOn()) << "one switch at a time";
        m.Tap(box, kMusicSwitchName);
        EXPECT_EQ(CaptionOf(box, kMusicSwitchName), "Music: off");
        EXPECT_FALSE(engine::Sound::MusicOn());

        // The dimmed view under the panel takes no tap: PLAY lies beneath it.
        m.Tap(StartView(m), kPlayButtonName);
        // A tap that leaked through would need time to change the view, so half a second passes
        // before the start view is checked.
        m.RunFor(0.5);
        EXPECT_TRUE(m.Manager().IsViewVisible(kStartViewName));
        m.Tap(box, kSettingsCloseName);
        EXPECT_FALSE(panel->ActiveSelf());
        // The fallback of -1 tells a choice that was never stored from a stored 0, which means
        // off.
        EXPECT_EQ(engine::Preferences().GetInt(SoundSettings::SOUND_PREFS_KEY, -1), 0);
        EXPECT_EQ(engine::Preferences().GetInt(SoundSettings::MUSIC_PREFS_KEY, -1), 0);
        // The same tap that did nothing under the panel now works, which shows that the panel held
        // it back and not a badly aimed tap.
        m.Tap(StartView(m), kPlayButtonName);
        EXPECT_TRUE(m.RunUntil([&] { return m.Manager().IsViewVisible(kSearchingOpponentViewName); }, 1.0))
            << "closed, the panel leaves PLAY to the player";
    }
    // The switches outlive the first app. Turning both on here makes sure that the off state seen
    // next comes from the preferences and is not left over in the process.
    engine::Sound::SetEffectsOn(true);
    engine::Sound::SetMusicOn(true);

    // The same run name gives the same data dir, and with it the preferences the first run wrote.
    Match again(testing::MatchConfig(), kRun);
    EXPECT_FALSE(engine::Sound::EffectsOn()) << "the stored choice is applied at the start";
    EXPECT_FALSE(engine::Sound::MusicOn());
    ToStartView(again);
    again.Tap(StartView(again), kSettingsButtonName);
    engine::SceneObject& box = *StartView(again).FindChild(kSettingsPanelName)->FindChild("Box");
    EXPECT_EQ(CaptionOf(box, kSoundSwitchName), "Sound: off");
    again.Tap(box, kSoundSwitchName);
    EXPECT_TRUE(engine::Sound::EffectsOn());
    // Switching back on must overwrite the stored 0 with 1, not merely change the running game.
    EXPECT_EQ(engine::Preferences().GetInt(SoundSettings::SOUND_PREFS_KEY, -1), 1);
    // The release is scripted for the current frame, and two frames let the view receive it and
    // close the panel.
    again.Input().ReleaseKey(again.Input().Frame(), engine::Key::Escape);
    again.RunFrames(2);
    EXPECT_FALSE(StartView(again).FindChild(kSettingsPanelName)->ActiveSelf()) << "the back key closes it";
}

// Two looks at the search 1.3 s apart never show the same view: its text counts dots and its pulse
// spreads while the opponent is sought.
TEST_F(FrontViews, TheOpponentSearchKeepsMovingWhileItRuns) {
    Match m(testing::MatchConfig(), kRun);
    ToStartView(m);
    m.Tap(StartView(m), kPlayButtonName);
    engine::SceneObject& view = *m.Scene().FindObject(kSearchingOpponentViewName, true);
    ASSERT_TRUE(m.RunUntil([&] { return view.ActiveInHierarchy(); }, 1.0));
    // The sampling needs a reference to the label's live text; a copy taken here would repeat the
    // first look for ever.
    const auto& text = view.FindChild("Searching")->GetBehaviour<engine::Label>()->Text();
    engine::SceneObject& pulse = *view.FindChild("Pulse");
    std::vector<std::pair<std::string, float>> looks;
    // One look every 0.1 s until the search view goes away, so the number of looks measures how
    // long the search lasted.
    while (view.ActiveInHierarchy()) {
        looks.emplace_back(text, pulse.LocalScale().x);
        m.RunFor(0.1);
    }
    // 13 looks of 0.1 s each make the 1.3 s between the two looks compared.
    constexpr std::size_t kApart = 13;
    // More than 18 looks means at least 19, so the loop below compares at least six pairs, 0 with
    // 13 up to 5 with 18. A shorter search would leave it with little or nothing to check.
    ASSERT_GT(looks.size(), kApart + 5) << "the search lasts long enough to be seen";
    for (std::size_t i = 0; i + kApart < looks.size(); ++i) {
        EXPECT_NE(looks[i].first, looks[i + kApart].first) << "look " << i;
        EXPECT_NE(looks[i].second, looks[i + kApart].second) << "look " << i;
    }
    std::set<std::string> texts;
    for (const auto& look : looks) texts.insert(look.first);
    // Equality of the sets asks for both: all four captions appeared, and no other text did.
    EXPECT_EQ(texts, (std::set<std::string>{"Searching for an opponent", "Searching for an opponent.",
                                            "Searching for an opponent..", "Searching for an opponent..."}));
}

// The marks lie beside the strip's window, where it clips nothing, and follow the row.
TEST_F(FrontViews, TheStripMarksTheEdgesWithMoreIconsBeyond) {
    Match m(testing::MatchConfig(), kRun);
    m.ToBattle();
    engine::SceneObject& window = *m.Scene().FindObject(kIconStripName, true);
    engine::SceneObject& left = *m.Scene().FindObject(kMoreLeftName, true);
    engine::SceneObject& right = *m.Scene().FindObject(kMoreRightName, true);
    EXPECT_FALSE(left.ActiveSelf()) << "the row starts at its left end";
    EXPECT_TRUE(right.ActiveSelf());
    const engine::ScreenRect strip = window.GetBehaviour<engine::RectTransform>()->Rect();
    const engine::ScreenRect leftMark = left.GetBehaviour<engine::RectTransform>()->Rect();
    const engine::ScreenRect rightMark = right.GetBehaviour<engine::RectTransform>()->Rect();
    // The mark's right edge may reach at most one unit into the strip, which allows for rounding;
    // the right mark gets the same allowance on its side.
    EXPECT_LE(leftMark.x + leftMark.width, strip.x + 1.0f);
    EXPECT_GE(rightMark.x, strip.x + strip.width - 1.0f);
    // Lying outside the strip must not push either mark off the screen.
    EXPECT_GE(leftMark.x, 0.0f);
    EXPECT_LE(rightMark.x + rightMark.width, static_cast<float>(kScreenWidth));

    auto& scroll = *window.GetBehaviour<engine::ScrollStrip>();
    // The distance is far longer than the row needs, so the glide ends at the row's far end
    // however many icons there are.
    scroll.GlideBy(-10000.0f);
    ASSERT_TRUE(m.RunUntil([&] { return !scroll.IsGliding(); }, 5.0));
    // One more frame after the glide stops lets the marks catch up with the row's final position.
    m.RunFrames(1);
    EXPECT_TRUE(left.ActiveSelf());
    EXPECT_FALSE(right.ActiveSelf()) << "the row's far end is in view";
}

}  // namespace
}  // namespace game
