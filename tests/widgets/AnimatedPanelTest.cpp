/*
 * Checks how an animated panel moves between hidden and shown. Each test starts from an inactive
 * panel whose in and out animations have known lengths, then calls show or hide and steps frames
 * of 1/60 s. The finished listeners write "in" and "out" to one list, so the tests can tell the
 * order of the events and that none fires twice.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/core/Time.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/CanvasGroup.h"

namespace {

class PanelTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Canvas* canvas = makeCanvas();
        RectTransform* rt = makeWidget(canvas->gameObject(), "uiElmPause", {10, 20}, {300, 200});
        panel = rt->gameObject().addComponent<AnimatedPanel>();
        panel->inAnimation.duration = 0.5f;
        panel->inAnimation.scale = true;
        panel->inAnimation.fromScale = {0.5f, 0.5f};
        panel->inAnimation.move = true;
        panel->inAnimation.fromOffset = {0, -100};
        panel->outAnimation.duration = 0.25f;
        panel->inAnimationsFinished.addListener([this] { events.push_back("in"); });
        panel->outAnimationsFinished.addListener([this] { events.push_back("out"); });
        rect = rt;
        group = rt->gameObject().getComponent<CanvasGroup>();
        // Hidden only after the look and the listeners are in place, so every test begins with a
        // panel that has yet to be shown.
        rt->gameObject().setActive(false);
    }
    AnimatedPanel* panel = nullptr;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<std::string> events;
    struct {
        void run(int frames) { FrameLoop::instance().runFrames(frames, 1.0f / 60.0f); }
    } driver;  // 1/60 s frames
};

TEST_F(PanelTest, ShowPlaysTheInAnimationOnRealTimeAndEndsAtTheAuthoredLook) {
    ASSERT_NE(group, nullptr);
    Time::setTimeScale(0.0f);  // the game is paused; windows still move
    panel->show();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(rect->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(rect->transform().localScale().x, 0.5f);
    // The authored y of 20 plus the start offset of -100.
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -80.0f);
    // 15 frames are 0.25 s of the 0.5 s animation. The 20 after them bring it to about 0.58 s,
    // past the end.
    driver.run(15);  // half way
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_TRUE(events.empty());
    driver.run(20);
    EXPECT_EQ(events, std::vector<std::string>{"in"});
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(rect->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 20.0f);
    Time::setTimeScale(1.0f);
}

TEST_F(PanelTest, HideFadesOutTakesNoClicksAndDeactivatesThePanel) {
    panel->show(true);
    EXPECT_EQ(events, std::vector<std::string>{"in"});
    panel->hide();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(group->interactable);
    panel->hide();  // already hiding: nothing more
    // 20 frames are about 0.33 s, enough for the 0.25 s out animation. The second hide must
    // neither restart it nor add another "out".
    driver.run(20);
    EXPECT_EQ(events, (std::vector<std::string>{"in", "out"}));
    EXPECT_FALSE(rect->gameObject().activeSelf());
    panel->hide();  // hidden: nothing
    EXPECT_EQ(events.size(), 2u);

    // Shown again, it starts from its authored look, not from the faded one.
    panel->show(true);
    // The fade-out left the group see-through and not interactable, so showing has to restore
    // both.
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 20.0f);
}

TEST_F(PanelTest, InstantHideFiresItsEventAtOnce) {
    panel->show(true);
    panel->hide(true);
    // No frame has run, so both events must come from within the instant calls themselves.
    EXPECT_EQ(events, (std::vector<std::string>{"in", "out"}));
    EXPECT_FALSE(rect->gameObject().activeSelf());
}

}  // namespace
