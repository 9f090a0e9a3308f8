// The desktop's mouse pointer: hidden after 3 s without the mouse, at once
// when keys or a pad are played, back as soon as the mouse moves or clicks.
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "shell/GameController.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

TEST(MousePointer, HidesWhenIdleOrPlayedWithKeysAndComesBackWithTheMouse) {
    Screen::reset();
    const Vector2 at{100, 100};
    GameController::updateMouse(at, false, false, FRAME);
    EXPECT_TRUE(Screen::cursorVisible());
    // Just under the delay: still there; past it: gone.
    for (float t = FRAME; t < GameController::MOUSE_HIDE_DELAY - 2 * FRAME; t += FRAME)
        GameController::updateMouse(at, false, false, FRAME);
    EXPECT_TRUE(Screen::cursorVisible());
    for (int i = 0; i < 4; ++i) GameController::updateMouse(at, false, false, FRAME);
    EXPECT_FALSE(Screen::cursorVisible());
    // A move brings it back; a key press hides it at once.
    GameController::updateMouse({101, 100}, false, false, FRAME);
    EXPECT_TRUE(Screen::cursorVisible());
    GameController::updateMouse({101, 100}, false, true, FRAME);
    EXPECT_FALSE(Screen::cursorVisible());
    // A click without moving shows it too.
    GameController::updateMouse({101, 100}, true, true, FRAME);
    EXPECT_TRUE(Screen::cursorVisible());
    Screen::reset();
}

}  // namespace
