// The "Paused" overlay as a player meets it: whatever popup is up, the overlay lies over it, dims
// the whole screen and keeps every tap from reaching what lies below.
#include <gtest/gtest.h>

#include "engine/platform/AppLifecycle.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "tests/app/MatchDriver.h"

namespace game {
namespace {

using testing::Match;
using Popups = UIViewsController;

// Lifts the pause however the test ends: the lifecycle's state outlives the match.
struct ScopedAppPause {
    ScopedAppPause() { engine::AppLifecycle::NotifyPaused(true); }
    ~ScopedAppPause() { engine::AppLifecycle::NotifyPaused(false); }
};

int Brightness(engine::Rgba8 pixel) { return pixel.r + pixel.g + pixel.b; }

engine::Vec2 CentreOf(Match& m, const char* popup, const char* child) {
    engine::SceneObject* object = m.Manager().GetPopup(popup)->FindChild(child);
    return object->GetBehaviour<engine::RectTransform>()->Rect().Center();
}

// The software renderer, as an offscreen run or a machine without a GPU driver draws.
engine::Rgba8 DrawnAt(Match& m, engine::RenderDevice& device, engine::Vec2 at) {
    engine::RenderSystem renderer(device);
    renderer.RenderFrame(m.Scene());
    return device.ReadPixel(static_cast<int>(at.x), static_cast<int>(at.y));
}

TEST(PauseOverlay, DimsAPopupShownBeforeOrDuringThePauseAndTheFieldAroundIt) {
    const auto device = engine::RenderDevice::CreateOffscreen(540, 960);
    Match m(testing::MatchConfig(), "pause-over-popups");
    m.ToFormationPopup();
    const engine::Vec2 button = CentreOf(m, Popups::TroopFormationPopupName, "Formation0");
    const engine::Vec2 field{30.0f, 780.0f};  // beside the blue castle, clear of the popup
    const int buttonLit = Brightness(DrawnAt(m, *device, button));
    const int fieldLit = Brightness(DrawnAt(m, *device, field));
    {
        ScopedAppPause pause;
        m.RunFrames(2);
        EXPECT_LT(Brightness(DrawnAt(m, *device, button)), buttonLit * 6 / 10) << "the popup up before";
        EXPECT_LT(Brightness(DrawnAt(m, *device, field)), fieldLit * 6 / 10) << "the field";
        // A popup shown while the overlay is up goes under it all the same.
        m.Manager().ShowPopup(Popups::ExitPopupName);
        m.RunFrames(2);
        const engine::Vec2 back = CentreOf(m, Popups::ExitPopupName, "ExitButton");
        const int backPaused = Brightness(DrawnAt(m, *device, back));
        engine::AppLifecycle::NotifyPaused(false);
        m.RunFrames(2);
        EXPECT_LT(backPaused, Brightness(DrawnAt(m, *device, back)) * 6 / 10) << "the popup shown later";
    }
}

TEST(PauseOverlay, TakesEveryTapWhileShown) {
    Match m(testing::MatchConfig(), "pause-takes-taps");
    m.ToFormationPopup();
    {
        ScopedAppPause pause;
        m.RunFrames(2);
        m.TapPopupButton(Popups::TroopFormationPopupName, "Formation0");
        m.RunFrames(10);
        EXPECT_TRUE(m.PopupShown(Popups::TroopFormationPopupName)) << "the tap went to the popup below";
        EXPECT_FALSE(m.PopupShown(Popups::DrawPathPopupName));
    }
    m.RunFrames(2);
    m.TapPopupButton(Popups::TroopFormationPopupName, "Formation0");
    EXPECT_TRUE(m.PopupShown(Popups::DrawPathPopupName)) << "once the pause is over the popup answers";
}

}  // namespace
}  // namespace game
