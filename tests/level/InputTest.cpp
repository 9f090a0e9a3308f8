// The touch joystick, the jump area, one jump per press, the landing buffer,
// gamepad and keyboard snapping, and the gamepad going away.
#include "LevelTestWorld.h"
#include "shell/SettingsWindow.h"

namespace {

// Plays small flat levels and feeds them touches or injected stick and button values, then reads
// the command in InputController or the jump counters. _OriginalInputValue is the command before
// left-handed mirroring and InputValue the one after it.
class InputTest : public LevelTestWorld {
protected:
    // Joystick distances are given in inches and turned into pixels here, so the tests hold for
    // any screen density.
    static float inch() { return Screen::dpi(); }
    float fingerX = 200.0f;
    /// A joystick finger down at x 200, then moved by dx pixels in steps slow enough not to flick.
    void slowDrag(float dx, int steps = 20) {
        touches.next.push_back([this] { InputFeed::fingerDown(1, {fingerX, 200.0f}); });
        frame();
        // Each position is worked out from the start, so the last step lands on dx exactly. With
        // 20 steps, 0.3 inch is 0.015 inch a frame, or 0.9 inches per second at 60 frames a
        // second.
        for (int i = 1; i <= steps; ++i) {
            const float x = fingerX + dx * static_cast<float>(i) / static_cast<float>(steps);
            touches.next.push_back([x] { InputFeed::fingerMove(1, {x, 200.0f}); });
            frame();
        }
    }
    void touchScheme() { InputController::CurrentControlSchemeIsTouch = true; }
};

TEST_F(InputTest, JoystickRampsToAQuarterAtFifteenHundredthsOfAnInchAndIsFullBeyondItsRadius) {
    playLevel(flatLevel());
    touchScheme();
    player()->isGrounded = false;  // keep the full-speed hold out of the figures
    slowDrag(0.15f * inch());
    EXPECT_NEAR(InputController::_OriginalInputValue.x, 0.25f, 1e-3f);
    EXPECT_TRUE(InputController::IsMoveButtonPressed);

    // Lifting the finger must bring the command to zero, and it lets the second drag start afresh
    // from fingerX.
    touches.next.push_back([] { InputFeed::fingerUp(1, {0, 0}); });
    frame();
    EXPECT_EQ(InputController::_OriginalInputValue.x, 0.0f);
    slowDrag(0.3f * inch());
    EXPECT_FLOAT_EQ(InputController::_OriginalInputValue.x, 1.0f);
    const float x = fingerX + 0.3f * inch();
    // Past the radius of 0.25 inch the origin is pulled along and stays 1.02 radii, or 0.255 inch,
    // behind the finger. With the finger 0.3 inch out, the origin has moved 0.045 inch from where
    // the touch began.
    EXPECT_NEAR(InputController::Instance->joystickOrigin.x, x - 1.02f * 0.25f * inch(), 1e-3f);
}

TEST_F(InputTest, ThePlayersDeadZoneGivesNothing) {
    playLevel(flatLevel());
    touchScheme();
    // A drag of 0.04 inch must give exactly zero, not a small value from the start of the ramp.
    slowDrag(0.04f * inch());
    EXPECT_EQ(InputController::_OriginalInputValue.x, 0.0f);
}

TEST_F(InputTest, AFlickGivesFullInputAtOnceInItsDirection) {
    playLevel(flatLevel());
    touchScheme();
    touches.next.push_back([this] { InputFeed::fingerDown(1, {fingerX, 200.0f}); });
    frame();
    // Moved slowly, about this distance gives only a quarter of full input, so the full command
    // checked below comes from the speed.
    touches.next.push_back([this] { InputFeed::fingerMove(1, {fingerX - 0.16f * inch(), 200.0f}); });
    frame();
    // 0.16 inch in one frame is 9.6 inches per second.
    EXPECT_FLOAT_EQ(InputController::_OriginalInputValue.x, -1.0f);
    // The origin jumps to the far side of the finger, 0.255 inch to its right. That is 0.095 inch
    // right of where the touch began, so the stick counts as fully left.
    EXPECT_NEAR(InputController::Instance->joystickOrigin.x, fingerX - 0.16f * inch() + 1.02f * 0.25f * inch(), 1e-3f);
}

TEST_F(InputTest, LeftHandedPlayMirrorsTheCommand) {
    PlayerPrefsWrapper::SetInt(SettingsWindow::SETTINGS_LEFT_HANDED, static_cast<int>(SettingsWindow::Value::On));
    playLevel(flatLevel());
    touchScheme();
    slowDrag(0.4f * inch());
    // Mirroring touches only the final command: the drag to the right still reads as 1 before it
    // and becomes -1 after it.
    EXPECT_FLOAT_EQ(InputController::_OriginalInputValue.x, 1.0f);
    EXPECT_FLOAT_EQ(InputController::InputValue.x, -1.0f);
}

TEST_F(InputTest, TheJumpAreaIsTheLowerThreeQuartersOfTheRightHalf) {
    struct Case { Vector2 at; bool jumps; };
    // The second point fails by its height and the third by its x: 640 does not count as the right
    // half, though 900 at the same height does.
    for (const Case c : {Case{{900, 200}, true}, Case{{900, 600}, false}, Case{{640, 200}, false}}) {
        SCOPED_TRACE(c.at.x + c.at.y);
        playLevel(flatLevel());
        frames(2);
        touchScheme();
        // The jump counter is static, so the test compares the rise and not the total.
        const int before = PellimoreStatsManager::_JumpCount;
        touches.next.push_back([c] { InputFeed::fingerDown(5, c.at); });
        frames(3);
        EXPECT_EQ(PellimoreStatsManager::_JumpCount - before, c.jumps ? 1 : 0);
        touches.next.push_back([c] { InputFeed::fingerUp(5, c.at); });
        frame();
        // The next pass calls playLevel again, so the build list is emptied first.
        SceneManager::ClearBuildList();
    }
}

TEST_F(InputTest, KeyboardAndStickValuesSnap) {
    struct Case { float raw; float command; };
    // The pairs pin the edges: 0.5 passes unchanged but 0.6 becomes full, and 0.15 passes but 0.1
    // becomes zero. Values beyond the range, such as 4 and -9, end at 1 and -1, and the sign is
    // kept throughout.
    const Case cases[] = {{0.3f, 0.3f}, {0.6f, 1.0f}, {0.1f, 0.0f}, {-0.6f, -1.0f}, {-0.3f, -0.3f},
                          {0.5f, 0.5f}, {0.15f, 0.15f}, {4.0f, 1.0f}, {-9.0f, -1.0f}};
    playLevel(flatLevel());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        hold(c.raw, false);
        frame();
        EXPECT_FLOAT_EQ(InputController::_OriginalInputValue.x, c.command);
    }
}

TEST_F(InputTest, HoldingJumpJumpsOnceAndAPressInTheAirJumpsOnLandingOnlyWhenRecent) {
    playLevel(flatLevel());
    frames(2);
    hold(0.0f, true);
    frames(90);  // held through the jump and the landing
    EXPECT_EQ(PellimoreStatsManager::_JumpCount, 1);
    EXPECT_TRUE(player()->isGrounded);
    // One frame with the button up is needed, as only a new press counts and not a button that
    // stays down.
    hold(0.0f, false);
    frame();
    hold(0.0f, true);
    frames(2);
    EXPECT_EQ(PellimoreStatsManager::_JumpCount, 2) << "released and pressed again";

    struct Case { float pressBeforeLanding; bool jumpsOnLanding; };
    // The limit for a remembered press lies between these two ages: 0.3 s before the landing still
    // jumps, 0.9 s does not.
    for (const Case c : {Case{0.3f, true}, Case{0.9f, false}}) {
        SCOPED_TRACE(c.pressBeforeLanding);
        hold(0.0f, false);
        ASSERT_GT(until([] { return player()->isGrounded; }, 120), 0);
        // Lets the player settle on the ground, so that a jump left from the pass before is not
        // counted in this one.
        frames(15);
        const int before = PellimoreStatsManager::_JumpCount;
        player()->jumpOnNextPhysicsStep(45.0f);  // a bounce with a long air time (1 s)
        frame();
        frame();
        ASSERT_FALSE(player()->isGrounded);
        // Press at the chosen time before the landing and hold.
        float landAt = 0;
        {
            const float v = vel().y;
            // Rising takes v / g and falling back to the same height takes as long, hence 2v / g.
            // Gravity is negative, so the minus makes the time positive: a speed of 45 under a
            // gravity of -90 gives 1 s.
            landAt = Time::time() + 2.0f * v / -Physics2D::gravity().y;
        }
        while (Time::time() < landAt - c.pressBeforeLanding) frame();
        // The button stays down until after the landing in both cases, so it is the age of the
        // press that decides and not whether the button is held.
        hold(0.0f, true);
        ASSERT_GT(until([] { return player()->isGrounded; }, 120), 0);
        frames(3);
        EXPECT_EQ(PellimoreStatsManager::_JumpCount - before, c.jumpsOnLanding ? 1 : 0);
        hold(0.0f, false);
        frame();
    }
}

TEST_F(InputTest, LosingTheOnlyGamepadPausesTheLevel) {
    struct Pause : PauseWindowBase {
        int shown = 0;
        bool visible = false;
        void show() override { ++shown; visible = true; }
        bool isVisible() const override { return visible; }
        void startUnpauseTimer(float) override {}
    };
    Pause* pause = nullptr;
    playLevel(flatLevel([&] {
        pause = GameObject::Create("Pause")->addComponent<Pause>();
        // Both window fields get the same stub, so the count holds whichever of them the level
        // uses.
        LevelController::Instance->pauseWindowLandscape = pause;
        LevelController::Instance->pauseWindow = pause;
    }));
    hold(0.0f, false);
    touches.next.push_back([] { InputFeed::padConnected(7); });
    frames(2);
    EXPECT_TRUE(CrossPlatformInputManager::Instance->gamepadIsConnected);
    // Plugging a pad in must not pause; only its loss does.
    EXPECT_EQ(pause->shown, 0);
    touches.next.push_back([] { InputFeed::padDisconnected(7); });
    frames(2);
    EXPECT_FALSE(CrossPlatformInputManager::Instance->gamepadIsConnected);
    // Two frames have passed since the pad went away, so a count of 1 also shows that the pause is
    // not raised again on the second.
    EXPECT_EQ(pause->shown, 1);
}

TEST_F(InputTest, OptionsClicksThePauseButtonWhichNeedsARunningGame) {
    struct Pause : PauseWindowBase {
        int shown = 0;
        void show() override { ++shown; }
        bool isVisible() const override { return false; }
        void startUnpauseTimer(float) override {}
    };
    Pause* pause = nullptr;
    playLevel(flatLevel([&] {
        pause = GameObject::Create("Pause")->addComponent<Pause>();
        HudButton* button = GameObject::Create("Pause Button")->addComponent<HudButton>();
        LevelController* level = LevelController::Instance;
        level->pauseWindowLandscape = pause;
        level->pauseWindow = pause;
        level->btnPause = button;
        // The pointer is captured by value, as the handler runs long after this setup function has
        // returned. It shows the window only at normal time scale, which is how a paused game
        // ignores the button.
        button->onClick = [pause] {
            if (Time::timeScale() >= 1.0f) pause->show();
        };
    }));
    hold(0.0f, false);
    InputActions::setInjectedButton("Options", true);
    frame();
    // The button is released again and one more frame runs, so the count below shows that one
    // press makes one click.
    InputActions::setInjectedButton("Options", false);
    frame();
    EXPECT_EQ(pause->shown, 1);
}

}  // namespace

namespace {

class JoystickHoldTest : public LevelTestWorld {
protected:
    static float inch() { return Screen::dpi(); }
};

// Full input is kept for a player running on the ground, so that a thumb drifting back a little
// does not slow the run.
TEST_F(JoystickHoldTest, ARunningPlayerKeepsFullInputUnlessTheFingerComesBackFast) {
    playLevel(flatLevel());
    frames(2);
    InputController::CurrentControlSchemeIsTouch = true;
    touches.next.push_back([] { InputFeed::fingerDown(1, {300.0f, 200.0f}); });
    frame();
    // Out beyond the radius slowly: full input, then the player runs.
    for (int i = 1; i <= 20; ++i) {
        const float x = 300.0f + 0.02f * inch() * static_cast<float>(i);
        touches.next.push_back([x] { InputFeed::fingerMove(1, {x, 200.0f}); });
        frame();
    }
    ASSERT_FLOAT_EQ(InputController::InputValue.x, 1.0f);
    ASSERT_TRUE(player()->isGrounded);
    const float far = 300.0f + 0.4f * inch();
    // Drifting back slowly (under 1.2 inches per second) keeps full input.
    float x = far;
    for (int i = 0; i < 6; ++i) {
        // This is 0.9 inches per second at 60 frames a second. Six steps bring the finger back
        // 0.09 inch, which puts it inside the radius of an origin trailing by 0.255 inch, so
        // without the hold the command would fall below full.
        x -= 0.015f * inch();
        touches.next.push_back([x] { InputFeed::fingerMove(1, {x, 200.0f}); });
        frame();
        EXPECT_FLOAT_EQ(InputController::InputValue.x, 1.0f);
    }
    // Coming back fast (a flick) turns at once.
    x -= 0.2f * inch();
    // A jump of 0.2 inch in one frame is 12 inches per second, so the command goes straight from 1
    // to -1 without passing through zero.
    touches.next.push_back([x] { InputFeed::fingerMove(1, {x, 200.0f}); });
    frame();
    EXPECT_FLOAT_EQ(InputController::InputValue.x, -1.0f);
}

TEST_F(JoystickHoldTest, OnAWallOnlyASwipeLongerThanTheRadiusChangesDirection) {
    playLevel(flatLevel([] { LevelSetup::addGround("Wall", {2.0f, 0.0f}, {3.0f, 30.0f}); }));
    frames(2);
    // The player is brought to the wall with injected input first, because the rule under test
    // applies only while it hugs the wall.
    hold(1.0f, true);
    frame();
    hold(1.0f, false);
    ASSERT_GT(until([] { return player()->isHuggingWall; }, 60), 0);
    // Now by touch: the finger held at full right.
    InputActions::clearInjected();
    InputController::CurrentControlSchemeIsTouch = true;
    touches.next.push_back([] { InputFeed::fingerDown(1, {300.0f, 200.0f}); });
    frame();
    // The finger has only just gone down and would read as centred. Moving the origin to its left
    // makes the same spot count as pushing right, into the wall.
    InputController::SetOriginToLeft();
    const float R = 0.25f * inch();
    float x = 300.0f;
    // A short swipe left (less than the radius, slowly): still pushing into the wall.
    for (int i = 0; i < 4; ++i) {
        // Four steps of 0.2 R add up to 0.8 R, just short of what turns the command.
        x -= 0.2f * R;
        touches.next.push_back([x] { InputFeed::fingerMove(1, {x, 200.0f}); });
        frame();
    }
    EXPECT_TRUE(player()->isHuggingWall);
    EXPECT_FLOAT_EQ(InputController::_OriginalInputValue.x, 1.0f);
    // Further left, past the radius in one swipe: the command turns and the player wall-jumps.
    for (int i = 0; i < 3; ++i) {
        // Three more steps bring the swipe to 1.4 R, passing the radius on the way. The count must
        // be exactly 1, so the steps after the turn may not start a second wall jump.
        x -= 0.2f * R;
        touches.next.push_back([x] { InputFeed::fingerMove(1, {x, 200.0f}); });
        frame();
    }
    EXPECT_EQ(PellimoreStatsManager::_WallJumpCount, 1);
}

TEST_F(JoystickHoldTest, AfterAWallJumpAThumbSlidingOffTheLeftEdgeStaysHeld) {
    HudLabel* warning = nullptr;
    playLevel(flatLevel([&] {
        LevelSetup::addGround("Wall", {2.0f, 0.0f}, {3.0f, 30.0f});
        warning = GameObject::Create("Edge Warning")->addComponent<HudLabel>();
        InputController::Instance->cvgScreenSide = warning;
    }));
    // Switched off here, so finding it active at the end proves that the input code turned it on.
    warning->gameObject().setActive(false);
    frames(2);
    hold(1.0f, true);
    frame();
    hold(1.0f, false);
    ASSERT_GT(until([] { return player()->isHuggingWall; }, 60), 0);
    // Pushing away from the wall is what makes the player jump off it, and the hold at the edge is
    // tested in that state.
    hold(-1.0f, false);
    frames(2);
    ASSERT_TRUE(player()->hasJumpedFromWall());
    InputActions::clearInjected();
    InputController::CurrentControlSchemeIsTouch = true;
    touches.next.push_back([] { InputFeed::fingerDown(1, {40.0f, 200.0f}); });
    frame();
    touches.next.push_back([] { InputFeed::fingerMove(1, {3.0f, 200.0f}); });
    frame();
    // Lifting a finger normally ends the movement. Here it was last seen 3 pixels from the left
    // edge, so the lift is taken as sliding off the screen and the move button stays pressed.
    touches.next.push_back([] { InputFeed::fingerUp(1, {3.0f, 200.0f}); });
    frame();
    EXPECT_TRUE(InputController::IsMoveButtonPressed);
    // An id other than -1 shows that a finger is still remembered for the left side.
    EXPECT_NE(InputController::Instance->leftSideFingerId, -1);
    EXPECT_TRUE(warning->gameObject().activeSelf());
}

}  // namespace
