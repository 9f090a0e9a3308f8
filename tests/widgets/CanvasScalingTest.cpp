/*
 * Checks the arithmetic that places widgets, first as pure functions and then through live
 * canvases. A screen size and a reference size give a scale factor, the screen divided by that
 * factor gives the canvas size in units, and anchors, pivot, position and size delta then place a
 * child inside its parent. Coordinates here grow upwards from the bottom left. The fixture tests
 * change the screen or a field and read the result straight away, with no frame step between.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/widgets/RectLayout.h"

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-3) << what;
    EXPECT_NEAR(r.y, y, 1e-3) << what;
    EXPECT_NEAR(r.width, w, 1e-3) << what;
    EXPECT_NEAR(r.height, h, 1e-3) << what;
}

// The factor is 2 to the power of (1 - match) * log2(width ratio) + match * log2(height ratio).
// For 2560x720 against 1280x720 the logs are 1 and 0, so match 0.5 gives 2^0.5 = 1.414.
TEST(CanvasScalerMath, BlendsWidthAndHeightRatiosLogarithmically) {
    struct Case { Vector2 screen, reference; float match, expected; };
    const Case cases[] = {
        {{1280, 720}, {1280, 720}, 0.5f, 1.0f},
        {{2560, 1440}, {1280, 720}, 0.0f, 2.0f},
        {{2560, 720}, {1280, 720}, 0.0f, 2.0f},    // width only
        {{2560, 720}, {1280, 720}, 1.0f, 1.0f},    // height only
        {{2560, 720}, {1280, 720}, 0.5f, 1.41421356f},  // geometric mean, not arithmetic (1.5)
        {{1024, 768}, {1920, 1080}, 0.8f, std::exp2(0.2f * std::log2(1024.0f / 1920) + 0.8f * std::log2(768.0f / 1080))},
        {{1280, 720}, {1280, 720}, 7.0f, 1.0f},    // match clamped
        {{0, 720}, {1280, 720}, 0.5f, 1.0f},       // degenerate screen: unscaled
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RectLayout::ScaleWithScreenSize(c.screen, c.reference, c.match), c.expected, 1e-5)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// Size is the delta plus the anchor span times the parent size. The origin is the pivot's point
// between the anchors, plus the position, minus pivot times size. For stretchWithInsets the width
// is 400 - 20 = 380 and x is 200 - 0.5 * 380 = 10.
TEST(RectLayoutMath, AnchorsPivotPositionAndSize) {
    const Rect parent{0, 0, 400, 200};
    struct Case { const char* what; Vector2 aMin, aMax, pivot, pos, delta; Rect expected; };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 75, 100, 50}},
        {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {160, 55, 100, 50}},
        {"topRightCorner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 40}, {335, 155, 60, 40}},
        {"bottomLeftPivot", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {30, 30}, {0, 0, 30, 30}},
        {"stretchWithInsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 380, 160}},
        {"stretchHorizontalTopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {0, 170, 400, 30}},
        {"pivotMovesGrowth", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {80, 20}, {200, 80, 80, 20}},
    };
    for (const Case& c : cases) {
        Rect r = RectLayout::ChildRect(parent, c.aMin, c.aMax, c.pivot, c.pos, c.delta);
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.what);
    }
}

class CanvasLayout : public WidgetTest {};

TEST_F(CanvasLayout, CanvasFillsTheScreenInReferenceUnits) {
    Screen::setSize(2560, 1440);
    Canvas* canvas = makeCanvas("Canvas", {1280, 720}, 0.5f);
    // Both ratios are 2 here, so the match value has no influence on this first result.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    EXPECT_NEAR(canvas->canvasSize().x, 1280, 1e-3);
    EXPECT_NEAR(canvas->canvasSize().y, 720, 1e-3);

    // A wider screen with height matching keeps the height at 720 units.
    Screen::setSize(1920, 720);
    auto* scaler = canvas->gameObject().getComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_NEAR(canvas->canvasSize().x, 1920, 1e-3);
    scaler->matchWidthOrHeight = 0.0f;  // width matching: 1.5 px per unit
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
    // The canvas height is whatever the screen leaves after scaling: 720 px / 1.5 = 480 units.
    EXPECT_NEAR(canvas->canvasSize().y, 480, 1e-3);
}

TEST_F(CanvasLayout, CornerAnchoredWidgetStaysInItsCornerOnAnyScreen) {
    Canvas* canvas = makeCanvas("Canvas", {1280, 720}, 1.0f);
    RectTransform* pause = makeWidget(canvas->gameObject(), "btnPause", {-20, -20}, {100, 80});
    // With anchors and pivot all at the top right, the position {-20, -20} is the gap between the
    // two top right corners. Match 1 makes the height alone set the scale, so 2400x1080 gives 1080
    // / 720 = 1.5 and a 30 px gap.
    pause->anchorMin = pause->anchorMax = pause->pivot = {1, 1};
    struct Case { int w, h; float scale; };
    for (Case c : {Case{1280, 720, 1.0f}, Case{2560, 1440, 2.0f}, Case{2400, 1080, 1.5f}}) {
        Screen::setSize(c.w, c.h);
        Rect r = pause->screenRect();
        EXPECT_NEAR(r.xMax(), c.w - 20 * c.scale, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(r.yMax(), c.h - 20 * c.scale, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(r.width, 100 * c.scale, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, 80 * c.scale, 1e-2) << c.w << "x" << c.h;
    }
}

TEST_F(CanvasLayout, NestedRectsFollowTheirParentsAndLocalScaleActsAboutThePivot) {
    Canvas* canvas = makeCanvas();
    RectTransform* panel = makeWidget(canvas->gameObject(), "panel", {0, 0}, {600, 400});
    RectTransform* okay = makeWidget(panel->gameObject(), "btnOkay", {0, 20}, {200, 60});
    okay->anchorMin = okay->anchorMax = {0.5f, 0};
    okay->pivot = {0.5f, 0};
    // The panel's left edge is 640 - 300 = 340 and its bottom 360 - 200 = 160. The button hangs
    // from the panel's bottom middle (640, 160), raised by 20, which gives 540 and 180.
    ExpectRect(panel->canvasRect(), 340, 160, 600, 400, "panel");
    ExpectRect(okay->canvasRect(), 540, 180, 200, 60, "okay");

    // Popping the panel to 1.25 scales its children about the panel's pivot (screen centre).
    panel->transform().setLocalScale({1.25f, 1.25f, 1.25f});
    ExpectRect(panel->canvasRect(), 640 - 375, 360 - 250, 750, 500, "scaled panel");
    // The button's 20 unit offset grows with the panel to 25, and its half width of 100 to 125.
    ExpectRect(okay->canvasRect(), 640 - 125, 360 - 250 + 25, 250, 75, "okay in scaled panel");

    // A point maps back into the widget's own space.
    Vector2 local;
    // The screen rect includes the panel's 1.25 scale while rectInParent does not, so the two
    // centres agree only if the conversion undoes that scale.
    ASSERT_TRUE(okay->screenPointToLocal(okay->screenRect().center(), local));
    Rect inParent = okay->rectInParent();
    EXPECT_NEAR(local.x, inParent.center().x, 1e-3);
    EXPECT_NEAR(local.y, inParent.center().y, 1e-3);
}

TEST_F(CanvasLayout, SizeHelpersKeepAnchors) {
    Canvas* canvas = makeCanvas();
    RectTransform* panel = makeWidget(canvas->gameObject(), "panel", {0, 0}, {0, 0});
    panel->anchorMin = {0.25f, 0.5f};
    panel->anchorMax = {0.75f, 0.5f};
    panel->setSizeWithCurrentAnchors(RectAxis::Vertical, 425);  // label height 100 + 325
    // The horizontal anchors already span half of 1280, that is 640 units, so the helper has to
    // add only the remaining 60 instead of storing 700 as the delta.
    panel->setSizeWithCurrentAnchors(RectAxis::Horizontal, 700);
    EXPECT_NEAR(panel->rectInParent().height, 425, 1e-3);
    EXPECT_NEAR(panel->rectInParent().width, 700, 1e-3);

    RectTransform* full = makeWidget(canvas->gameObject(), "blockingRect", {5, 5}, {1, 1});
    full->pivot = {0.2f, 0.7f};
    // The arguments are the left, bottom, right and top insets. The odd pivot and the earlier
    // position {5, 5} must leave no trace in the result.
    full->stretchToParent(10, 20, 30, 40);
    ExpectRect(full->canvasRect(), 10, 20, 1280 - 40, 720 - 60, "stretched");
}

}  // namespace
