// The small widget services the windows share: the pop that draws the eye,
// the selection report of ButtonEvents, the drag report of ScrollDrag and the
// shrink on narrow displays.
#include <gtest/gtest.h>

#include "app/ProgramState.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/widgets/ButtonEvents.h"
#include "platform/widgets/EventHandlers.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollDrag.h"
#include "progress/Helper.h"
#include "ui/ResizeForIphoneX.h"
#include "ui/UiKit.h"
#include "ui/WindowHelper.h"

namespace {
constexpr float FRAME = 1.0f / 60.0f;

// Resets the program around each test, as the frame loop and the objects made here are shared by
// the whole process.
class WidgetServices : public ::testing::Test {
protected:
    void SetUp() override { ProgramState::Reset(); }
    void TearDown() override { ProgramState::Reset(); }
    // The added half rounds to the nearest frame, since a product just under a whole number would
    // otherwise lose one: 0.25 s gives 15 frames and 0.8 s gives 48.
    static void seconds(float s) { FrameLoop::instance().runFrames(static_cast<int>(s * 60.0f + 0.5f), FRAME); }
};
}  // namespace

TEST_F(WidgetServices, PopGrowsThenSettlesBackAndARestartReplacesIt) {
    GameObject* label = UiKit::makeRect(nullptr, "Label", {}, {100, 40});
    Transform* t = &label->transform();
    WindowHelper::PopTransform(t, 0.0f, 1.25f, 0.25f, 0.5f, 0.0f);
    seconds(0.25f);
    EXPECT_NEAR(t->localScale().x, 1.25f, 0.02f);
    seconds(0.25f);  // half-way back
    EXPECT_GT(t->localScale().x, 1.0f);
    // Started while the label is still larger than normal. If the new pop took that size as its
    // resting size, or ran beside the old one, the label would not settle at 1.
    WindowHelper::PopTransform(t, 0.0f, 1.25f, 0.25f, 0.5f, 0.0f);  // again while popping
    // Growing and settling take 0.75 s; the extra 0.05 s is three spare frames.
    seconds(0.25f + 0.5f + 0.05f);
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(t->localScale().y, 1.0f, 1e-3f);
}

// The flag passed to the listener tells the two sources apart: false for a selection by
// navigation, true for a pointer that really moved. An enter event with zero delta is not reported
// at all.
TEST_F(WidgetServices, ButtonEventsTellPointerFromNavigation) {
    GameObject* go = GameObject::Create("Button");
    auto* events = go->addComponent<ButtonEvents>();
    int calls = 0;
    bool hover = false;
    events->onButtonSelected = [&](GameObject&, bool mouseHover) {
        ++calls;
        hover = mouseHover;
    };
    SelectEventData select;
    events->onSelect(select);  // from pad or keys on a desktop
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(hover);
    PointerEventData still;
    events->onPointerEnter(still);  // the list moved under a resting pointer: not a choice
    EXPECT_EQ(calls, 1);
    PointerEventData moved;
    moved.delta = {3, 0};
    events->onPointerEnter(moved);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(hover);
}

TEST_F(WidgetServices, ScrollDragReportsBeginAndEnd) {
    GameObject* go = GameObject::Create("Scroll");
    auto* drag = go->addComponent<ScrollDrag>();
    int begun = 0, ended = 0;
    drag->eventBeginDrag.addListener([&] { ++begun; });
    drag->eventEndDrag.addListener([&] { ++ended; });
    PointerEventData e;
    drag->onBeginDrag(e);
    drag->onEndDrag(e);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetServices, PanelsShrinkOnlyOnNarrowDisplays) {
    struct Case { int w, h; float scale; };
    // The width is 1.78, 2.17 and 1.33 times the height. Only the 2.17 case shrinks, to 0.95; the
    // squarer 1024x768 keeps its full size.
    for (const Case c : {Case{1280, 720, 1.0f}, Case{2340, 1080, 0.95f}, Case{1024, 768, 1.0f}}) {
        // Set before the component is added, because the scale is read without running a frame.
        // The case is captured by value since the source is kept beyond this pass of the loop.
        Helper::SetScreenSource([c] { return Helper::ScreenMetrics{c.w, c.h, 96.0f}; });
        GameObject* go = UiKit::makeRect(nullptr, "Panel", {}, {100, 100});
        go->addComponent<ResizeForIphoneX>();
        EXPECT_FLOAT_EQ(go->transform().localScale().x, c.scale) << c.w << "x" << c.h;
    }
}
