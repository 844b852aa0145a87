// The end popup as a player meets it: the stars the win earned, what decided the level, and the
// battle's numbers.
#include <gtest/gtest.h>

#include "battle/scene/SceneData.h"
#include "engine/ui/ArtImage.h"
#include "engine/ui/Label.h"
#include "tests/app/MatchDriver.h"

namespace game {
namespace {

using testing::Match;
using Cause = ELevelEndCause;

// The child must exist and carry a Label: neither lookup is checked before it is used.
std::string TextOf(engine::SceneObject& popup, const char* child) {
    return popup.FindChild(child)->GetBehaviour<engine::Label>()->Text();
}

TEST(EndPopup, ShowsTheStarsOfTheWinTheCauseAndTheNumbers) {
    struct Case {
        Cause cause;
        bool won;
        int stars;
        const char* line;
    };
    // Each line is only the opening of the message; the time-out one stops at "your " because the
    // test leaves the rest open.
    const Case cases[] = {
        {Cause::CastleFell, true, 3, "You brought the red castle down."},
        {Cause::ArmyBeaten, true, 2, "The red army is beaten"},
        {Cause::TimeRanOut, true, 1, "Time ran out: your "},
        {Cause::CastleFell, false, 0, "Your castle fell."},
    };
    // The star colours are loaded before the first Match starts an app, so the resource root has
    // to be set here by hand.
    engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
    const StarsLook stars = *LoadSceneData().interface.popups.victory.stars;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.cause)) + (c.won ? " won" : " lost"));
        // A fresh app for each case, since a battle that has ended cannot be ended again with
        // another cause.
        Match m(testing::MatchConfig(), "end-popup");
        m.ToBattle();
        if (c.won) {
            // The end is reported straight to the world instead of being fought out, which is why
            // the numbers below are still 0 shots and 0 hits.
            m.World().OnVictory(c.cause);
        } else {
            m.World().OnDefeat(c.cause);
        }
        const char* name = c.won ? UIViewsController::VictoryPopupName : UIViewsController::DefeatPopupName;
        // MatchConfig holds the popup back for 1.5 s after the end, so 3 s leaves room for it.
        ASSERT_TRUE(m.RunUntil([&] { return m.PopupShown(name); }, 3.0));
        engine::SceneObject& popup = *m.Manager().GetPopup(name);
        // rfind from position 0 can only match at the very start: 0 means the text begins with the
        // line, anything else is npos.
        EXPECT_EQ(TextOf(popup, "Message").rfind(c.line, 0), 0u) << TextOf(popup, "Message");
        EXPECT_EQ(TextOf(popup, "Numbers").rfind("0 shots, 0 hits", 0), 0u) << TextOf(popup, "Numbers");
        if (!c.won) {
            EXPECT_EQ(popup.FindChild("Star0"), nullptr) << "a defeat shows no stars";
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            const engine::SceneObject* star = popup.FindChild("Star" + std::to_string(i));
            ASSERT_NE(star, nullptr);
            // With 2 stars won, Star0 and Star1 have the earned colour and Star2 the missing one.
            EXPECT_EQ(star->GetBehaviour<engine::ArtImage>()->GetColor(),
                      i < c.stars ? stars.earned : stars.missing)
                << "star " << i;
        }
    }
}

}  // namespace
}  // namespace game
