/*
 * Checks layout arithmetic first as pure functions, then as it behaves in a live widget tree. The
 * LayoutMath tests pass settings and sizes in and compare the returned boxes, which are measured
 * from the top left with y growing downwards. The scroll tests share a fixture that builds a
 * masked viewport over a list of ten buttons, and they drive it through the event system with
 * synthetic pointer frames. Those tests read canvas and screen rects, where y grows upwards, so a
 * larger y means nearer the top of the list.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/GridLayoutGroup.h"
#include "platform/widgets/LayoutElement.h"
#include "platform/widgets/LayoutMath.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/VerticalLayoutGroup.h"

namespace {

// Padding reads left, right, top, bottom. The preferred size is the widest child plus side
// padding, 80 + 20 = 100, by the stacked heights, 20 + 4 + 30 + 10 = 64, and alignment does not
// change it.
TEST(LayoutMathTest, VerticalStacksWithPaddingSpacingAndAlignment) {
    VerticalLayoutSettings s;
    s.padding = {10, 10, 5, 5};
    s.spacing = 4;
    s.childForceExpandHeight = false;
    s.childForceExpandWidth = false;
    const std::vector<Vector2> sizes{{50, 20}, {80, 30}};
    struct Case { TextAnchor align; std::vector<LayoutBox> boxes; };
    const Case cases[] = {
        {TextAnchor::UpperLeft, {{{10, 5}, {50, 20}}, {{10, 29}, {80, 30}}}},
        {TextAnchor::UpperCenter, {{{75, 5}, {50, 20}}, {{60, 29}, {80, 30}}}},
        {TextAnchor::LowerRight, {{{140, 141}, {50, 20}}, {{110, 165}, {80, 30}}}},
    };
    for (const Case& c : cases) {
        // Alignment moves the stack as a block vertically but places each child separately across
        // the width. For LowerRight the first box sits at x = 200 - 10 - 50 = 140 and y = 200 - 5
        // - 54 = 141.
        s.childAlignment = c.align;
        LayoutResult r = LayoutMath::Vertical({200, 200}, s, sizes);
        EXPECT_EQ(r.boxes, c.boxes) << static_cast<int>(c.align);
        EXPECT_EQ(r.preferredSize, (Vector2{100, 64}));
    }
    // Controlled and expanded children fill the width and share the spare height.
    s.childAlignment = TextAnchor::UpperLeft;
    s.childControlWidth = s.childControlHeight = true;
    s.childForceExpandWidth = s.childForceExpandHeight = true;
    // The spare height is 200 - 64 = 136, so each of the two children gains 68 on top of its own
    // height.
    LayoutResult r = LayoutMath::Vertical({200, 200}, s, sizes);
    EXPECT_EQ(r.boxes[0], (LayoutBox{{10, 5}, {180, 20 + 68}}));
    EXPECT_EQ(r.boxes[1], (LayoutBox{{10, 5 + 88 + 4}, {180, 30 + 68}}));
}

TEST(LayoutMathTest, GridFillsRowsOrColumnsFromTheStartCorner) {
    GridLayoutSettings s;
    s.cellSize = {100, 50};
    s.spacing = {10, 5};
    s.padding = {20, 20, 10, 10};
    s.constraint = GridConstraint::FixedColumnCount;
    s.constraintCount = 3;
    // Cells advance by size plus spacing, 110 across and 55 down. Five cells in three columns need
    // two rows, so cell 2 is at x = 20 + 2 * 110 = 240 and cell 3 wraps to y = 10 + 55 = 65.
    LayoutResult r = LayoutMath::Grid({400, 300}, s, 5);
    ASSERT_EQ(r.boxes.size(), 5u);
    EXPECT_EQ(r.boxes[0].position, (Vector2{20, 10}));
    EXPECT_EQ(r.boxes[2].position, (Vector2{240, 10}));
    EXPECT_EQ(r.boxes[3].position, (Vector2{20, 65}));
    EXPECT_EQ(r.preferredSize, (Vector2{20 + 320 + 20, 10 + 105 + 10}));

    s.startCorner = GridCorner::UpperRight;
    // The start corner reverses the fill order inside the block, so cell 0 takes the slot that
    // cell 2 had.
    r = LayoutMath::Grid({400, 300}, s, 5);
    EXPECT_EQ(r.boxes[0].position, (Vector2{240, 10}));

    // Flexible: as many columns as fit (3 of 110 in 360), vertical start axis fills columns.
    s.startCorner = GridCorner::UpperLeft;
    s.constraint = GridConstraint::Flexible;
    s.startAxis = GridAxis::Vertical;
    r = LayoutMath::Grid({400, 130}, s, 4);  // 2 rows fit in 110
    EXPECT_EQ(r.boxes[1].position, (Vector2{20, 65}));
    EXPECT_EQ(r.boxes[2].position, (Vector2{130, 10}));

    s.childAlignment = TextAnchor::MiddleCenter;
    s.startAxis = GridAxis::Horizontal;
    s.padding = {};
    // Centring uses the columns really occupied, not the three that would fit: (400 - 100) / 2 =
    // 150 and (300 - 50) / 2 = 125.
    r = LayoutMath::Grid({400, 300}, s, 1);
    EXPECT_EQ(r.boxes[0].position, (Vector2{150, 125})) << "a lone cell is centred";
}

class ScrollView : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        canvas = makeCanvas();
        es = makeEventSystem();
        viewport = makeWidget(canvas->gameObject(), "scroll", {0, 0}, {400, 300});
        viewport->gameObject().addComponent<Image>();
        viewport->gameObject().addComponent<RectMask2D>();
        scroll = viewport->gameObject().addComponent<ScrollRect>();
        // Without inertia the list stays where a drag leaves it, so positions can be compared
        // exactly after release.
        scroll->inertia = false;
        content = makeWidget(viewport->gameObject(), "content", {0, 0}, {0, 0});
        // Anchored across the parent's top edge with a top pivot, the content takes the viewport's
        // width and grows downwards as its height changes.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        auto* layout = content->gameObject().addComponent<VerticalLayoutGroup>();
        layout->spacing = 10;
        layout->childControlWidth = true;
        layout->childForceExpandHeight = false;
        content->gameObject().addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i) {
            RectTransform* item = makeWidget(content->gameObject(), "item" + std::to_string(i), {}, {100, 90});
            item->gameObject().addComponent<Image>();
            auto* btn = item->gameObject().addComponent<Button>();
            btn->onClick.addListener([this, i] { clicks.push_back(i); });
        }
        scroll->setContent(content);
        scroll->beginDragEvent.addListener([this] { events.push_back("begin"); });
        scroll->endDragEvent.addListener([this] { events.push_back("end"); });
        // Resolves the layout now, so tests can read final rects without running a frame.
        Canvas::UpdateAllLayouts();
    }

    // Sends one frame holding a single pointer. A gesture is a run of calls with down set, closed
    // by one with it cleared.
    void touch(Vector2 p, bool down) {
        WidgetInput in;
        in.pointers.push_back({0, p, down, true});
        es->process(in, 1.0f / 60.0f);
    }

    Canvas* canvas = nullptr;
    EventSystem* es = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<int> clicks;
    std::vector<std::string> events;
};

TEST_F(ScrollView, ContentIsLaidOutAndStartsAtTheTop) {
    // Ten items of 90 with nine gaps of 10 give 990, which leaves 690 to scroll in a 300 high
    // viewport.
    EXPECT_NEAR(content->rectInParent().height, 10 * 90 + 9 * 10, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5);
    auto* item0 = content->transform().getChild(0)->gameObject().getComponent<RectTransform>();
    EXPECT_NEAR(item0->canvasRect().yMax(), viewport->canvasRect().yMax(), 1e-3);
    EXPECT_NEAR(item0->canvasRect().width, 400, 1e-3);
}

TEST_F(ScrollView, NormalisedPositionMovesTheContentAndIsClamped) {
    std::vector<float> seen;
    scroll->onValueChanged.addListener([&](Vector2 v) { seen.push_back(v.y); });
    scroll->setVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->canvasRect().yMin(), viewport->canvasRect().yMin(), 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5);
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4);
    scroll->setVerticalNormalizedPosition(3.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5);
    // Each of the three assignments notifies once, and the last reports the clamped 1 rather than
    // 3.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen.back(), 1.0f, 1e-5);
}

TEST_F(ScrollView, DragScrollsRaisesBeginAndEndAndNeverClicksTheItemUnderneath) {
    Vector2 start = viewport->screenRect().center();
    touch(start, true);
    touch(start + Vector2{0, 5}, true);  // under the drag threshold
    EXPECT_TRUE(events.empty());
    touch(start + Vector2{0, 60}, true);  // dragging up scrolls down the list
    touch(start + Vector2{0, 160}, true);
    EXPECT_EQ(events, std::vector<std::string>{"begin"});
    EXPECT_TRUE(scroll->isDragging());
    // 155 / 690 is about 0.225, so the position falls from 1 to about 0.775.
    float expected = 1.0f - 155.0f / (990.0f - 300.0f);  // moved 160 − 5 after the first small step
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), expected, 1e-3);
    touch(start + Vector2{0, 160}, false);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
    EXPECT_TRUE(clicks.empty());

    // Dragging far past the end stops at the bottom.
    touch(start, true);
    touch(start + Vector2{0, 2000}, true);
    touch(start + Vector2{0, 2000}, false);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5);

    // A plain tap still clicks the item under it.
    es->process(WidgetInput{}, 1.0f / 60.0f);
    touch(start, true);
    touch(start, false);
    // The list is never cleared, so a count of one also proves that neither earlier drag produced
    // a click.
    ASSERT_EQ(clicks.size(), 1u);
}

TEST_F(ScrollView, ItemsScrolledOutOfTheViewportCannotBeHit) {
    // item 4 lies below the viewport at the top position.
    auto* item4 = content->transform().getChild(4)->gameObject().getComponent<RectTransform>();
    // Item 4 spans 400 to 490 below the viewport's top. Its centre is still on the 720 high
    // screen, at y = 510 - 445 = 65, so the miss comes from viewport clipping and not from leaving
    // the screen.
    Vector2 p = item4->screenRect().center();
    ASSERT_LT(p.y, viewport->screenRect().yMin());
    EXPECT_EQ(EventSystem::RaycastObject(p), nullptr);
    EXPECT_EQ(EventSystem::RaycastObject(viewport->screenRect().center())->name(), "item1");
}

}  // namespace
