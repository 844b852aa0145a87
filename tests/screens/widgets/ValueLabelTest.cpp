/*
 * Checks how a number becomes text, then how value labels behave when a controller drives them
 * frame by frame. Each fixture test builds labels, variables and widgets in the scene and hands
 * the widgets to a WidgetsController, or leaves them out of its list. It then runs frames and
 * reads back the label text, the log or a journal of calls. Nothing shows up before a frame has
 * run, so Frames comes between a change and its check.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/ui/Label.h"
#include "screens/widgets/FloatValueLabel.h"
#include "screens/widgets/IntValueLabel.h"
#include "screens/widgets/ValueText.h"
#include "screens/widgets/WidgetsController.h"
#include "tests/screens/widgets/WidgetScene.h"
#include "vocabulary/TypeVariable.h"

namespace game {
namespace {

// The minimum has no positive counterpart in 32 bits, so a conversion that negates first and then
// prints the digits would overflow on it.
TEST(ValueText, IntegersInPlainDecimal) {
    EXPECT_EQ(ValueText(3), "3");
    EXPECT_EQ(ValueText(-42), "-42");
    EXPECT_EQ(ValueText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(ValueText, FloatsWithUpToSevenSignificantDigitsAndNoTrailingZeros) {
    struct Case {
        float value;
        const char* text;
    };
    // The last two cases need rounding: 3.14159265 keeps seven digits and becomes 3.141593, while
    // in 0.3333333 the leading zero does not count as a significant digit. 2.0 loses its decimal
    // point along with its zeros.
    const Case cases[] = {{1.5f, "1.5"},
                          {2.0f, "2"},
                          {-0.25f, "-0.25"},
                          {0.1f, "0.1"},
                          {1234567.0f, "1234567"},
                          {3.14159265f, "3.141593"},
                          {1.0f / 3.0f, "0.3333333"}};
    for (const Case& c : cases) EXPECT_EQ(ValueText(c.value), c.text) << c.value;
}

// Inside namespace game, `testing` finds game::testing before the GoogleTest namespace, so the
// base is the scene fixture.
class ValueLabelTest : public testing::WidgetScene {
protected:
    engine::Label& NewLabel(const char* name) {
        return scene.CreateObject(name).AddBehaviour<engine::Label>();
    }
};

TEST_F(ValueLabelTest, WritesTheMessageFollowedByTheValueAndFollowsChangesWithinAFrame) {
    IntVariable level(3);
    FloatVariable speed(1.5f);
    auto& levelLabel = NewLabel("Level");
    auto& speedLabel = NewLabel("Speed");
    auto& levelWidget =
        scene.CreateObject("LevelWidget").AddBehaviour<IntValueLabel>(&levelLabel, "Level ", &level);
    auto& speedWidget =
        scene.CreateObject("SpeedWidget").AddBehaviour<FloatValueLabel>(&speedLabel, "", &speed);
    scene.CreateObject("Widgets").AddBehaviour<WidgetsController>(
        std::vector<engine::Ref<Widget>>{&levelWidget, &speedWidget});

    Frames(1);
    EXPECT_EQ(levelLabel.Text(), "Level 3");
    EXPECT_EQ(speedLabel.Text(), "1.5");
    // The variable given to the constructor is visible here because the controller has run the
    // widget; for a widget in no controller's list the same call returns null.
    EXPECT_EQ(levelWidget.TypeVariable(), &level);

    level.SetValue(-4);
    speed.SetValue(2.0f);
    Frames(1);
    EXPECT_EQ(levelLabel.Text(), "Level -4");
    EXPECT_EQ(speedLabel.Text(), "2");

    // Rewritten every frame, even when the value has not changed.
    levelLabel.SetText("scribbled");
    Frames(1);
    // The variable still holds -4, so a label that wrote on change alone would keep the scribbled
    // text.
    EXPECT_EQ(levelLabel.Text(), "Level -4");
}

TEST_F(ValueLabelTest, WidgetOutsideEveryControllerStaysUntouched) {
    IntVariable level(7);
    auto& label = NewLabel("Label");
    label.SetText("authored");
    auto& widget = scene.CreateObject("Widget").AddBehaviour<IntValueLabel>(&label, "Level ", &level);
    // A controller exists and runs, but its list is empty, so being in the same scene is not
    // enough for a widget to be driven.
    scene.CreateObject("Widgets").AddBehaviour<WidgetsController>();
    Frames(3);
    EXPECT_EQ(label.Text(), "authored");
    EXPECT_EQ(widget.TypeVariable(), nullptr);
}

TEST_F(ValueLabelTest, LabelWithoutVariableIsLoggedOnceAndTheOthersGoOn) {
    IntVariable before(1);
    IntVariable after(2);
    auto& beforeLabel = NewLabel("Before");
    auto& label = NewLabel("Label");
    auto& afterLabel = NewLabel("After");
    auto& first = scene.CreateObject("First").AddBehaviour<IntValueLabel>(&beforeLabel, "", &before);
    auto& widget = scene.CreateObject("Widget").AddBehaviour<IntValueLabel>(&label, "Level ", nullptr);
    auto& last = scene.CreateObject("Last").AddBehaviour<IntValueLabel>(&afterLabel, "", &after);
    // The broken widget sits between two working ones, so stopping at the fault would leave the
    // last label empty.
    scene.CreateObject("Widgets").AddBehaviour<WidgetsController>(
        std::vector<engine::Ref<Widget>>{&first, &widget, &last});
    Frames(3);
    // Not even the message "Level " is written when there is no variable.
    EXPECT_EQ(label.Text(), "");
    EXPECT_EQ(beforeLabel.Text(), "1");
    EXPECT_EQ(afterLabel.Text(), "2") << "a widget after the broken one still updates";

    // Three frames have run by now, so a report per frame would give 3 here.
    int reports = 0;
    for (const auto& entry : log.Entries()) {
        if (entry.text.find("Value label on 'Widget' has no variable") != std::string::npos) ++reports;
    }
    EXPECT_EQ(reports, 1) << "the fault is logged once, not every frame";
    after.SetValue(5);
    Frames(1);
    EXPECT_EQ(afterLabel.Text(), "5");
}

// Records what the controller calls, with the frame time it passes.
class ProbeWidget final : public Widget {
public:
    // The journal is shared and not owned: the probes append to one vector, which makes the order
    // of calls across widgets visible.
    explicit ProbeWidget(std::vector<std::string>& journal, std::string name)
        : m_journal(&journal), m_name(std::move(name)) {}
    void WidgetInit() override { m_journal->push_back(m_name + ".Init"); }
    void WidgetDisable() override { m_journal->push_back(m_name + ".Disable"); }
    void WidgetUpdate(float deltaTime) override {
        m_journal->push_back(m_name + ".Update");
        lastDelta = deltaTime;
    }
    float lastDelta = 0.0f;

private:
    std::vector<std::string>* m_journal;
    std::string m_name;
};

TEST_F(ValueLabelTest, ControllerInitialisesOnceThenUpdatesInListOrderWithTheFrameTime) {
    std::vector<std::string> journal;
    auto& a = scene.CreateObject("A").AddBehaviour<ProbeWidget>(journal, "A");
    auto& b = scene.CreateObject("B").AddBehaviour<ProbeWidget>(journal, "B");
    auto& gone = scene.CreateObject("Gone").AddBehaviour<ProbeWidget>(journal, "Gone");
    // The list order B, Gone, A differs from the creation order A, B, Gone, so the journal shows
    // which of the two the controller follows.
    scene.CreateObject("Widgets").AddBehaviour<WidgetsController>(
        std::vector<engine::Ref<Widget>>{&b, &gone, &a});
    Frames(1, 0.02);
    // All the Init calls come before the first Update, and both happen within the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"B.Init", "Gone.Init", "A.Init", "B.Update", "Gone.Update",
                                                 "A.Update"}));
    // Swept at the end of the next frame, skipped from then on.
    scene.Destroy(gone.Owner());
    Frames(1, 0.02);
    // Drops the calls of the frame in which Gone was still waiting to be swept.
    journal.clear();
    Frames(1, 0.05);
    // No Init entry appears again, so initialisation is not repeated in later frames.
    EXPECT_EQ(journal, (std::vector<std::string>{"B.Update", "A.Update"}));
    // The last frame used 0.05 instead of 0.02, so a time left over from an earlier frame would
    // fail.
    EXPECT_FLOAT_EQ(a.lastDelta, 0.05f);
}

TEST_F(ValueLabelTest, InstanceIsTheLatestLiveController) {
    auto& first = scene.CreateObject("First").AddBehaviour<WidgetsController>();
    EXPECT_EQ(WidgetsController::Instance(), &first);
    auto& second = scene.CreateObject("Second").AddBehaviour<WidgetsController>();
    EXPECT_EQ(WidgetsController::Instance(), &second);
    // Removing the older controller must not clear the instance, which already points to the newer
    // one.
    scene.Destroy(first.Owner());
    Frames(1);
    EXPECT_EQ(WidgetsController::Instance(), &second);
    scene.Destroy(second.Owner());
    Frames(1);
    // With the last controller gone the instance is null, so it does not keep pointing at a
    // destroyed object.
    EXPECT_EQ(WidgetsController::Instance(), nullptr);
}

}  // namespace
}  // namespace game
