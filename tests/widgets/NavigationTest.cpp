/*
 * Drives focus movement, submit, cancel, pointer clicks, hover and toggles through the event
 * system with hand-built input, bypassing the platform input layer. The fixture lays out a 2 x 2
 * grid of buttons and records the names of those clicked. One call to process is one frame of 1/60
 * s, and presses, releases and repeats come from the difference between successive frames, so the
 * order and number of calls matter. The first test checks the geometric search alone.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/NavigationMath.h"
#include "platform/widgets/Toggle.h"

namespace {

// Y grows upwards here. The result is an index into the candidates, or -1 when none lies ahead:
// the rects straight above and below share the start's centre x, so they do not count as being to
// the left.
TEST(NavigationMathTest, PrefersNearAndAlignedCandidatesAhead) {
    const Rect from{0, 0, 100, 50};
    const std::vector<Rect> candidates{
        {0, 200, 100, 50},    // 0: straight up, far
        {0, 80, 100, 50},     // 1: straight up, near
        {300, 80, 100, 50},   // 2: up and far right
        {0, -100, 100, 50},   // 3: below
        {150, 0, 100, 50},    // 4: right
    };
    EXPECT_EQ(NavigationMath::FindInDirection(from, Vector2::up(), candidates), 1);
    EXPECT_EQ(NavigationMath::FindInDirection(from, Vector2::down(), candidates), 3);
    EXPECT_EQ(NavigationMath::FindInDirection(from, Vector2::right(), candidates), 4);
    EXPECT_EQ(NavigationMath::FindInDirection(from, Vector2::left(), candidates), -1);
}

class WidgetNavigation : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The canvas must exist before the buttons, because makeButton parents them to it.
        canvas = makeCanvas();
        es = makeEventSystem();
        // A 2 × 2 grid of buttons: a b / c d (a top-left).
        a = makeButton("a", {-100, 50});
        b = makeButton("b", {100, 50});
        c = makeButton("c", {-100, -50});
        d = makeButton("d", {100, -50});
    }

    // Positions are offsets from the canvas centre, so a at {-100, 50} is centred at (540, 410) on
    // a 1280x720 screen. The image gives the pointer something to hit.
    Button* makeButton(const std::string& name, Vector2 pos) {
        RectTransform* rt = makeWidget(canvas->gameObject(), name, pos, {160, 60});
        rt->gameObject().addComponent<Image>();
        auto* btn = rt->gameObject().addComponent<Button>();
        btn->onClick.addListener([this, name] { clicked.push_back(name); });
        return btn;
    }

    GameObject* selected() const { return es->currentSelectedGameObject(); }

    /// One frame with a navigation direction held (or released), 1/60 s.
    void frame(Vector2 move, bool submit = false, bool cancel = false) {
        WidgetInput in;
        in.move = move;
        in.submit = submit;
        in.cancel = cancel;
        es->process(in, 1.0f / 60.0f);
    }
    // The empty second frame releases the direction. Without it the next tap would look like a
    // held direction and wait for the repeat delay.
    void tapNav(Vector2 dir) {
        frame(dir);
        frame({});
    }
    // Sends one frame with a single pointer. A press becomes a release when the same id comes back
    // with down set to false, so callers keep the id the same.
    void touch(int id, Vector2 p, bool down) {
        WidgetInput in;
        in.pointers.push_back({id, p, down, true});
        es->process(in, 1.0f / 60.0f);
    }
    void click(Vector2 p) {
        touch(0, p, true);
        touch(0, p, false);
        // In the last frame the pointer is gone altogether, so the next click starts from a clean
        // state.
        es->process(WidgetInput{}, 1.0f / 60.0f);
    }

    Canvas* canvas = nullptr;
    EventSystem* es = nullptr;
    Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(WidgetNavigation, AutomaticNavigationMovesToTheNeighbourInEachDirection) {
    a->select();
    ASSERT_EQ(selected(), &a->gameObject());
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Selected);

    struct Step { Vector2 dir; Button* expected; };
    // The steps build on each other: the walk goes round the grid from a and back to a. The last
    // two show that focus does not wrap to the far side.
    const Step steps[] = {{Vector2::right(), b}, {Vector2::down(), d}, {Vector2::left(), c}, {Vector2::up(), a},
                          {Vector2::up(), a} /* nothing above: stays */, {Vector2::left(), a}};
    for (const Step& s : steps) {
        tapNav(s.dir);
        EXPECT_EQ(selected(), &s.expected->gameObject()) << s.dir.x << "," << s.dir.y;
    }
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(a->isSelected());
}

TEST_F(WidgetNavigation, ExplicitTargetsOverrideGeometryAndEmptyTargetsStop) {
    a->navigation.mode = Navigation::Mode::Explicit;
    // Automatic navigation would pick c, the button straight below, so reaching d proves that the
    // explicit target was used.
    a->navigation.selectOnDown = d;  // diagonal on purpose
    a->select();
    tapNav(Vector2::right());  // no explicit right target
    // Explicit mode does not fall back to geometry for an unset target, even though b lies
    // directly to the right.
    EXPECT_EQ(selected(), &a->gameObject());
    tapNav(Vector2::down());
    EXPECT_EQ(selected(), &d->gameObject());
}

TEST_F(WidgetNavigation, NonInteractableWidgetsAreSkippedOrRefused) {
    b->setInteractable(false);
    a->select();
    tapNav(Vector2::right());
    // From a, c lies straight below and so is not to the right, which leaves the diagonal d.
    EXPECT_EQ(selected(), &d->gameObject()) << "b is skipped; d is the next widget to the right";
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);

    // A canvas group that forbids interaction disables its branch too.
    b->setInteractable(true);
    auto* group = b->gameObject().addComponent<CanvasGroup>();
    group->interactable = false;
    a->select();
    tapNav(Vector2::right());
    EXPECT_EQ(selected(), &d->gameObject());
    group->interactable = true;
    a->select();
    tapNav(Vector2::right());
    EXPECT_EQ(selected(), &b->gameObject());

    // An explicit target that cannot be used keeps the focus where it is.
    c->navigation.mode = Navigation::Mode::Explicit;
    // Automatic navigation would find d to the right of c. Staying on c shows that an unusable
    // explicit target is not replaced by a search.
    c->navigation.selectOnRight = b;
    b->setInteractable(false);
    c->select();
    tapNav(Vector2::right());
    EXPECT_EQ(selected(), &c->gameObject());
}

TEST_F(WidgetNavigation, HeldDirectionRepeatsAfterTheDelay) {
    // A column of five buttons under a.
    std::vector<Button*> column{a, c};
    for (int i = 0; i < 3; ++i) column.push_back(makeButton("row" + std::to_string(i), {-100, -150.0f - 100 * i}));
    a->select();
    frame(Vector2::down());  // moves at once
    EXPECT_EQ(selected(), &c->gameObject());
    // Together with the first frame this makes 29 frames, or 0.483 s.
    for (int i = 0; i < 28; ++i) frame(Vector2::down());  // 29 frames ≈ 0.48 s: still inside the delay
    EXPECT_EQ(selected(), &c->gameObject());
    // 32 frames are 0.533 s, enough for the first repeat but not for a second one 0.1 s later.
    for (int i = 0; i < 3; ++i) frame(Vector2::down());  // passes 0.5 s
    EXPECT_EQ(selected(), &column[2]->gameObject());
    // 40 frames are 0.667 s, which leaves room for just one more repeat.
    for (int i = 0; i < 8; ++i) frame(Vector2::down());  // then every 0.1 s
    EXPECT_EQ(selected(), &column[3]->gameObject());
}

TEST_F(WidgetNavigation, SubmitClicksTheSelectedButtonAndCancelReachesItsHandler) {
    // Deriving from CancelHandler as well as Component is what lets the event system deliver
    // cancel to it. It sits on b because b is the selected object.
    struct CancelCounter : Component, CancelHandler {
        int count = 0;
        void onCancel() override { ++count; }
    };
    auto* counter = b->gameObject().addComponent<CancelCounter>();
    b->select();
    frame({}, true);
    EXPECT_EQ(clicked, std::vector<std::string>{"b"});
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed) << "submit shows the pressed look";
    frame({}, false, true);
    EXPECT_EQ(counter->count, 1);

    b->setInteractable(false);
    // The frame before had submit released, so this is a new press, and only the disabled state
    // can be the reason it is ignored.
    frame({}, true);
    EXPECT_EQ(clicked.size(), 1u) << "a disabled button ignores submit";
}

TEST_F(WidgetNavigation, TouchClickPressesSelectsAndClicks) {
    touch(0, centreOf(c), true);
    EXPECT_EQ(c->currentSelectionState(), Selectable::SelectionState::Pressed);
    // Focus moves on the press already, before any click.
    EXPECT_EQ(selected(), &c->gameObject());
    EXPECT_TRUE(clicked.empty()) << "the click comes on release";
    touch(0, centreOf(c), false);
    EXPECT_EQ(clicked, std::vector<std::string>{"c"});
    EXPECT_EQ(c->currentSelectionState(), Selectable::SelectionState::Selected);
}

TEST_F(WidgetNavigation, ReleasingElsewhereDoesNotClickAndEmptySpaceClearsFocus) {
    touch(0, centreOf(a), true);
    // The point moves to (540, 110), below the whole grid, so the release does not land on another
    // button either.
    touch(0, centreOf(a) + Vector2{0, -300}, true);  // slide off before lifting
    touch(0, centreOf(a) + Vector2{0, -300}, false);
    EXPECT_TRUE(clicked.empty());
    // The press had selected a, and sliding off does not take the focus back.
    EXPECT_EQ(selected(), &a->gameObject());

    click({5, 5});  // nothing there
    EXPECT_EQ(selected(), nullptr);
    EXPECT_FALSE(a->isSelected());
}

TEST_F(WidgetNavigation, PointerClickRespectsInteractableAndRaycastBlocking) {
    a->setInteractable(false);
    click(centreOf(a));
    EXPECT_TRUE(clicked.empty());

    // An invisible full-screen catcher in front swallows taps meant for the buttons.
    RectTransform* modal = makeWidget(canvas->gameObject(), "btnModal", {0, 0}, {0, 0});
    // The widget is added last and covers the canvas, so it lies in front of the buttons.
    modal->stretchToParent();
    auto* img = modal->gameObject().addComponent<Image>();
    // Zero alpha hides the image but does not stop it from taking hits.
    img->color = Color::clear();
    click(centreOf(b));
    EXPECT_TRUE(clicked.empty());
    auto* pass = modal->gameObject().addComponent<CanvasGroup>();
    // With blocking off, the ray passes through the group's graphics and reaches b behind them.
    pass->blocksRaycasts = false;
    click(centreOf(b));
    EXPECT_EQ(clicked, std::vector<std::string>{"b"});
}

TEST_F(WidgetNavigation, HoverHighlightsOnlyWhileTheMouseIsOver) {
    WidgetInput in;
    in.pointers.push_back({HOVER_POINTER_ID, centreOf(d), false, false});
    es->process(in, 1.0f / 60.0f);
    EXPECT_EQ(d->currentSelectionState(), Selectable::SelectionState::Highlighted);
    // The same pointer moves to an empty corner without ever being pressed, so the highlight must
    // end by position alone.
    in.pointers[0].position = {2, 2};
    es->process(in, 1.0f / 60.0f);
    EXPECT_EQ(d->currentSelectionState(), Selectable::SelectionState::Normal);
}

TEST_F(WidgetNavigation, ColorTintShowsTheStateOnTheTargetGraphic) {
    auto* img = a->gameObject().getComponent<Image>();
    a->colors.normalColor = {1, 1, 1, 1};
    a->colors.selectedColor = {0.5f, 0.5f, 0.5f, 1};
    a->colors.pressedColor = {0.25f, 0.25f, 0.25f, 1};
    std::vector<std::string> states;
    a->stateChanged.addListener([&](Selectable::SelectionState s) { states.push_back(Selectable::StateName(s)); });
    a->select();
    EXPECT_FLOAT_EQ(img->stateTint().r, 0.5f);
    touch(0, centreOf(a), true);
    // Pressed takes precedence over selected while the pointer is down, and the selected tint
    // returns on release.
    EXPECT_FLOAT_EQ(img->stateTint().r, 0.25f);
    touch(0, centreOf(a), false);
    EXPECT_FLOAT_EQ(img->stateTint().r, 0.5f);
    es->setSelectedGameObject(nullptr);
    EXPECT_FLOAT_EQ(img->stateTint().r, 1.0f);
    // One entry is recorded for each change of state, in order, with no repeats in between.
    EXPECT_EQ(states, (std::vector<std::string>{"Selected", "Pressed", "Selected", "Normal"}));
    a->stateChanged.removeAllListeners();  // states dies before the button
}

TEST_F(WidgetNavigation, TogglesFlipOnClickAndGroupsKeepOneOn) {
    RectTransform* r1 = makeWidget(canvas->gameObject(), "t1", {0, 250}, {60, 60});
    RectTransform* r2 = makeWidget(canvas->gameObject(), "t2", {100, 250}, {60, 60});
    r1->gameObject().addComponent<Image>();
    r2->gameObject().addComponent<Image>();
    auto* t1 = r1->gameObject().addComponent<Toggle>();
    auto* t2 = r2->gameObject().addComponent<Toggle>();
    std::vector<bool> changes;
    t1->onValueChanged.addListener([&](bool on) { changes.push_back(on); });

    click(centreOf(r1));
    click(centreOf(r1));
    // Two clicks leave t1 off again, so both toggles are off when they join the group.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // The group lives outside the canvas tree. Membership comes from setGroup, not from the
    // hierarchy.
    GameObject* groupObj = GameObject::Create("group");
    auto* group = groupObj->addComponent<ToggleGroup>();
    t1->setGroup(group);
    t2->setGroup(group);
    t1->setIsOn(true);
    // Clicking t2 turns it on, and the group turns t1 off in response.
    click(centreOf(r2));
    EXPECT_TRUE(t2->isOn());
    EXPECT_FALSE(t1->isOn());
    click(centreOf(r2));
    EXPECT_TRUE(t2->isOn()) << "the only toggle on stays on";
}

}  // namespace
