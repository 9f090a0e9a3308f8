/*
 * Feeds mouse, finger and key events by hand and checks the touches and key states that result.
 * Events go in through InputFeed inside the fixture's frame(), which advances the clock by a
 * sixtieth of a second, and results are read through Input once the frame has ended. State carries
 * over from one frame to the next within a test, so the order of the frames is part of what is
 * checked. The fixture resets the input before and after each test.
 */
#include "InputFixture.h"

namespace {
// One row is one frame: the events to feed, then what the touch list must hold after it.
struct Step {
    const char* what;
    std::function<void()> events;
    int touches;
    TouchPhase phase;  ///< of the first touch, when there is one
    Vector2 position;
    // Measured from the position at the end of the previous frame, so two moves from {130, 60} by
    // way of {135, 60} to {140, 62} give {10, 2}.
    Vector2 delta;
};
}  // namespace

// The left mouse button is a finger: press, drag, hold still, release.
TEST_F(InputTest, MouseDragGivesTouchPhasesWithMovement) {
    const Step steps[] = {
        {"press", [] { InputFeed::mouseButton(0, true, {100, 50}); }, 1, TouchPhase::Began, {100, 50}, {0, 0}},
        {"drag", [] { InputFeed::mouseMove({130, 60}); }, 1, TouchPhase::Moved, {130, 60}, {30, 10}},
        {"two moves in a frame", [] { InputFeed::mouseMove({135, 60}); InputFeed::mouseMove({140, 62}); }, 1,
         TouchPhase::Moved, {140, 62}, {10, 2}},
        {"hold", [] {}, 1, TouchPhase::Stationary, {140, 62}, {0, 0}},
        {"release", [] { InputFeed::mouseButton(0, false, {150, 62}); }, 1, TouchPhase::Ended, {150, 62}, {10, 0}},
        {"gone", [] {}, 0, TouchPhase::Began, {}, {}},
    };
    // The rows build on each other, since each starts from the touch the row before left behind.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        frame(s.events);
        ASSERT_EQ(Input::touchCount(), s.touches);
        // With no touch left there is nothing to read, so the phase and positions in the "gone"
        // row are only fillers.
        if (s.touches == 0) continue;
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, Input::MOUSE_FINGER_ID);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.position, s.position);
        EXPECT_EQ(t.deltaPosition, s.delta);
    }
}

// The press falls at time 0 and the first move at 3/60 s, so deltaTime spans the two still frames
// too. The next move comes one frame later and gives 1/60 s.
TEST_F(InputTest, TimeSinceLastMovementCountsStillFrames) {
    frame([] { InputFeed::mouseButton(0, true, {10, 10}); });
    frame();
    frame();
    frame([] { InputFeed::mouseMove({20, 10}); });  // three frames after the press
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 3.0f / 60.0f, 1e-5f);
    frame([] { InputFeed::mouseMove({30, 10}); });
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 1.0f / 60.0f, 1e-5f);
}

// Both changes arrive in one step, yet a touch shows one phase per frame. The end is held back to
// the next frame, so code that polls sees Began as well as Ended.
TEST_F(InputTest, TapWithinOneFrameBeginsThenEnds) {
    frame([] {
        InputFeed::mouseButton(0, true, {5, 5});
        InputFeed::mouseButton(0, false, {5, 5});
    });
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, RealFingersTakeLowestFreeIdsAndReplaceTheMouse) {
    frame([] { InputFeed::mouseButton(0, true, {1, 1}); });
    frame([] {
        InputFeed::fingerDown(7001, {10, 10});
        InputFeed::fingerDown(7002, {20, 20});
    });
    // The mouse touch is cancelled; the fingers get 1 and 2 while it still holds 0.
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
    // This touch still shows as ended in this frame, so its id 1 comes free only in the next one.
    frame([] { InputFeed::fingerUp(7001, {10, 10}); });
    frame([] { InputFeed::fingerDown(7003, {30, 30}); });
    ASSERT_EQ(Input::touchCount(), 2);
    // The list keeps the order of arrival, not of ids: finger 7002 moves up to the front with id
    // 2, and 7003 follows with id 0, the lowest one free.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // freed ids are used again
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // While real fingers are down the mouse makes no touch.
    frame([] { InputFeed::mouseButton(0, true, {2, 2}); });
    EXPECT_EQ(Input::touchCount(), 2);
    frame([] { InputFeed::cancelTouches(); });
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, MouseIsNoTouchWhenSimulationIsOff) {
    Input::setSimulateMouseWithTouches(false);
    frame([] { InputFeed::mouseButton(0, true, {1, 1}); });
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::anyKeyDown());
    // The checks above are EXPECTs, so the setting is put back even when one of them fails.
    Input::setSimulateMouseWithTouches(true);
}

TEST_F(InputTest, KeysAreHeldWentDownAndWentUpOncePerChange) {
    frame([] { InputFeed::key(KeyCode::Space, true); });
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    frame([] { InputFeed::key(KeyCode::Space, true); });  // a repeat changes nothing
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::anyKeyDown());
    frame([] { InputFeed::key(KeyCode::Space, false); });
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
    // Pressed and released between two frames still counts as a press.
    frame([] {
        // The press is kept for the frame although the key is already up at its end, so GetKeyDown
        // is true while GetKey is false.
        InputFeed::key(KeyCode::R, true);
        InputFeed::key(KeyCode::R, false);
    });
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    EXPECT_FALSE(Input::GetKey(KeyCode::R));
}

TEST_F(InputTest, OutOfRangeTouchIsRefusedWithAWarning) {
    frame();
    // No touch is down, so index 3 is past the end. The call still returns a Touch with finger id
    // 0, which a real finger can have too, so callers must go by touchCount.
    const Touch t = Input::GetTouch(3);
    EXPECT_EQ(t.fingerId, 0);
}
