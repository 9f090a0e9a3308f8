// Wall play: hugs, slides, wall jumps, the air jump, the delayed wall jump,
// the magnetised climb in a shaft and the hug made by touching while falling.
#include "LevelTestWorld.h"
#include "shell/SettingsWindow.h"

namespace {

class PlayerWallsTest : public LevelTestWorld {
protected:
    /// Floor, a tall wall whose left face is at x 2, the player at x 0.
    static std::function<void()> wallLevel(float wallLeftX = 2.0f) {
        return flatLevel([wallLeftX] { LevelSetup::addGround("Wall", {wallLeftX, 0.0f}, {wallLeftX + 1.0f, 30.0f}); });
    }
    /// Jumps into the wall on the right and holds towards it until the hug begins.
    void hugTheWall() {
        frames(2);
        hold(1.0f, true);
        frame();
        hold(1.0f, false);
        ASSERT_GT(until([] { return player()->isHuggingWall; }, 60), 0);
    }
};

TEST_F(PlayerWallsTest, AFreshHugHangsHalfASecondThenSlidesAndNeverRises) {
    playLevel(wallLevel());
    hugTheWall();
    const float hugY = pos().y;
    const float startedAt = player()->startedHuggingAt;
    EXPECT_NE(soundCount("Wall Touch"), 0);
    EXPECT_EQ(body()->gravityScale(), 0.0f);
    float highest = pos().y;
    while (Time::time() < startedAt + 0.45f) {
        frame();
        highest = std::max(highest, pos().y);
        EXPECT_NEAR(pos().y, hugY, 0.02f) << "hangs still during the gravity stop";
    }
    frames(6);
    EXPECT_EQ(body()->gravityScale(), 1.0f);
    const float slideStart = pos().y;
    frames(30);
    // Half a second of sliding at 0.5 units/s: a quarter of a unit, whatever the gravity.
    const float slid = slideStart - pos().y;
    EXPECT_NEAR(slid, 30 * DT * 0.5f, 0.01f);
    EXPECT_NEAR(vel().y, -0.5f, 1e-3f);
    EXPECT_LE(highest, hugY + 1e-3f);
    EXPECT_TRUE(player()->isHuggingWall);
}

TEST_F(PlayerWallsTest, LettingGoDropsAtOnceAndTheSameWallGivesNoNewGravityStop) {
    playLevel(wallLevel());
    hugTheWall();
    frames(40);
    hold(0.0f, false);
    frames(2);
    EXPECT_FALSE(player()->isHuggingWall);
    EXPECT_LT(vel().y, 0.0f);
    hold(1.0f, false);
    ASSERT_GT(until([] { return player()->isHuggingWall; }, 30), 0);
    frames(2);
    EXPECT_EQ(body()->gravityScale(), 1.0f) << "touching the same wall again slides at once";
}

TEST_F(PlayerWallsTest, PushingAwayWallJumpsWithTheWallJumpVelocityAndLocksTheJoystick) {
    playLevel(wallLevel());
    hugTheWall();
    PlayerController* p = player();
    InputController::InputValue.x = -1.0f;
    p->wallJump();
    EXPECT_NEAR(vel().x, -p->wallJumpSpeed / 3.0f, 1e-4f);
    EXPECT_NEAR(vel().y, p->wallJumpSpeed, 1e-4f);
    EXPECT_FLOAT_EQ(InputController::InputValue.x, -1.0f);
    EXPECT_FLOAT_EQ(InputController::_OriginalInputValue.x, -1.0f);
    EXPECT_EQ(p->wallJumpedFrom, PlayerController::Direction::Right);
    EXPECT_TRUE(p->hasJumpedFromWall());
    EXPECT_FALSE(p->isHuggingWall);
    EXPECT_EQ(PellimoreStatsManager::_WallJumpCount, 1);

    // Through the input: holding away from the wall in play.
    SceneManager::ClearBuildList();
    playLevel(wallLevel());
    hugTheWall();
    const int wallJumps = PellimoreStatsManager::_WallJumpCount;
    hold(-1.0f, false);
    frames(2);
    EXPECT_EQ(PellimoreStatsManager::_WallJumpCount, wallJumps + 1);
    EXPECT_GT(vel().y, 20.0f);
    EXPECT_LT(vel().x, 0.0f);
}

TEST_F(PlayerWallsTest, TheJumpKeyWallJumpsOnKeyboardButNotOnTouchOrWhenSwitchedOff) {
    struct Case { const char* name; bool touch; bool settingOff; bool wallJumps; };
    for (const Case c : {Case{"keyboard", false, false, true}, Case{"keyboard, setting off", false, true, false},
                         Case{"touch", true, false, false}}) {
        SCOPED_TRACE(c.name);
        if (c.settingOff)
            PlayerPrefsWrapper::SetInt(SettingsWindow::SETTINGS_JUMP_KEY_WALL_JUMPS,
                                       static_cast<int>(SettingsWindow::Value::Off));
        playLevel(wallLevel());
        hugTheWall();
        frames(10);
        const int before = PellimoreStatsManager::_WallJumpCount;
        const float x0 = pos().x;
        if (c.touch) {
            // The finger held at full right, into the wall, then a tap on the jump area.
            InputActions::clearInjected();
            InputController::CurrentControlSchemeIsTouch = true;
            touches.next.push_back([] { InputFeed::fingerDown(1, {300.0f, 200.0f}); });
            frame();
            InputController::SetOriginToLeft();
            frame();
            ASSERT_TRUE(player()->isHuggingWall) << "the finger keeps the hug";
            touches.next.push_back([] { InputFeed::fingerDown(2, {900.0f, 200.0f}); });
            frames(3);
        } else {
            hold(1.0f, true);  // still towards the wall, Jump pressed
            frames(2);
        }
        EXPECT_EQ(PellimoreStatsManager::_WallJumpCount - before, c.wallJumps ? 1 : 0);
        if (c.wallJumps) {
            EXPECT_FALSE(player()->isHuggingWall);
            EXPECT_TRUE(player()->hasJumpedFromWall());
            EXPECT_EQ(player()->wallJumpedFrom, PlayerController::Direction::Right) << "off the wall on the right";
            EXPECT_LT(pos().x, x0) << "away from the wall";
            EXPECT_GT(vel().y, 0.0f);
            // The key still held into the wall steers away, as pushing away would...
            hold(1.0f, true);
            frames(10);
            EXPECT_FALSE(player()->isHuggingWall);
            EXPECT_LT(vel().x, 0.0f);
            EXPECT_LT(pos().x, x0 - 1.0f);
            // ...until the landing, where it steers as it says; the held press jumps no more.
            const int jumps = PellimoreStatsManager::_JumpCount;
            ASSERT_GT(until([] { return player()->isGrounded; }, 120), 0);
            frames(3);
            EXPECT_EQ(PellimoreStatsManager::_JumpCount, jumps);
            EXPECT_GT(vel().x, 0.0f);
        } else {
            EXPECT_TRUE(player()->isHuggingWall);
        }
        hold(0.0f, false);
        if (c.touch) {
            touches.next.push_back([] {
                InputFeed::fingerUp(1, {300.0f, 200.0f});
                InputFeed::fingerUp(2, {900.0f, 200.0f});
            });
            frames(2);
        }
        PlayerPrefsWrapper::DeleteKey(SettingsWindow::SETTINGS_JUMP_KEY_WALL_JUMPS);
        SceneManager::ClearBuildList();
    }
}

TEST_F(PlayerWallsTest, OneAirJumpWithinTheWindowAfterAWallJump) {
    struct Case { float steerAfter; bool boosts; };
    for (const Case c : {Case{0.3f, true}, Case{0.8f, false}}) {
        SCOPED_TRACE(c.steerAfter);
        playLevel(flatLevel([] {
            LevelSetup::addGround("Wall", {2.0f, 0.0f}, {3.0f, 30.0f});
        }));
        hugTheWall();
        hold(-1.0f, false);
        frames(2);
        ASSERT_TRUE(player()->hasJumpedFromWall());
        const float jumpedAt = player()->lastWallJumpedAt;
        while (Time::time() < jumpedAt + c.steerAfter) frame();
        const bool fallingSlowly = vel().y > -10.0f;
        hold(1.0f, false);  // back towards the wall it jumped from, which is now too far to snap to
        frame();
        frame();
        EXPECT_EQ(player()->hasAirJumped, c.boosts && fallingSlowly);
        if (c.boosts) {
            EXPECT_NEAR(vel().y, 20.0f + Physics2D::gravity().y * DT, 1.6f);
        }
        hold(-1.0f, false);
        frames(2);
        hold(1.0f, false);
        frames(2);
        EXPECT_LT(vel().y, 20.0f + Physics2D::gravity().y * DT - 0.5f) << "a second steer gives no second boost";
        SceneManager::ClearBuildList();
    }
}

TEST_F(PlayerWallsTest, PushingAwaySoonAfterLeavingAWallStillWallJumps) {
    struct Case { float after; bool wallJumps; };
    for (const Case c : {Case{0.05f, true}, Case{0.2f, false}}) {
        SCOPED_TRACE(c.after);
        playLevel(wallLevel());
        hugTheWall();
        frames(40);
        hold(0.0f, false);  // let go: the hug ends, the player drops beside the wall
        ASSERT_GT(until([] { return !player()->isHuggingWall; }, 5), 0);
        const float leftAt = player()->stoppedHuggingAt;
        const int before = PellimoreStatsManager::_WallJumpCount;
        while (Time::time() + 2 * DT < leftAt + c.after) frame();
        hold(-1.0f, false);
        frames(3);
        EXPECT_EQ(PellimoreStatsManager::_WallJumpCount - before, c.wallJumps ? 1 : 0);
        SceneManager::ClearBuildList();
    }
}

TEST_F(PlayerWallsTest, InAShaftPushingBackTowardsTheLastWallClimbsByMagnetisedWallJumps) {
    playLevel(flatLevel([] {
        LevelSetup::addGround("Left Wall", {-3.0f, 3.0f}, {-2.0f, 60.0f});
        LevelSetup::addGround("Right Wall", {2.0f, 0.0f}, {3.0f, 60.0f});
    }));
    hugTheWall();
    const float startY = pos().y;
    int direction = -1;
    for (int i = 0; i < 8; ++i) {
        hold(static_cast<float>(direction), false);
        frames(9);
        direction = -direction;
    }
    EXPECT_GE(PellimoreStatsManager::_WallJumpCount, 6);
    EXPECT_GT(pos().y, startY + 8.0f) << "climbed the shaft";
    EXPECT_GT(pos().x, -2.0f);
    EXPECT_LT(pos().x, 2.0f);
}

TEST_F(PlayerWallsTest, TouchingTheJoystickWhileFallingBesideAWallGrabsIt) {
    const float half = LevelSetup::playerSize().x * 0.5f;
    playLevel(flatLevel([] {
        LevelSetup::addGround("High Floor", {-6.0f, 20.0f}, {3.5f, 22.0f});
        LevelSetup::addGround("Wall", {4.0f, 0.0f}, {5.0f, 40.0f});
    }));
    // Stand beside the wall on a high floor, walk off its end and fall along the wall
    // (0.025 from it, well inside the grab probe's reach).
    body()->setPosition({4.0f - half - 0.4f, 20.0f + half + 0.1f});
    frames(10);
    InputController::CurrentControlSchemeIsTouch = true;
    hold(0.0f, false);
    InputController::CurrentControlSchemeIsTouch = true;
    body()->setPosition({4.0f - half - 0.025f, 16.0f});
    frames(3);
    ASSERT_FALSE(player()->isGrounded);
    // A fresh joystick touch without moving: the player is pushed into the wall and hugs it.
    touches.next.push_back([] { InputFeed::fingerDown(1, {200.0f, 200.0f}); });
    ASSERT_GT(until([] { return player()->isHuggingWall; }, 10), 0);
    EXPECT_TRUE(player()->huggedWhileFalling);
    // Pushed away within 0.1 s: the hug ends, without a wall jump.
    const int before = PellimoreStatsManager::_WallJumpCount;
    touches.next.push_back([] { InputFeed::fingerMove(1, {140.0f, 200.0f}); });
    frames(2);
    EXPECT_FALSE(player()->isHuggingWall);
    EXPECT_EQ(PellimoreStatsManager::_WallJumpCount, before);
}

TEST_F(PlayerWallsTest, AWallShorterThanThePlayerGivesNoHug) {
    playLevel(flatLevel([] { LevelSetup::addGround("Kerb", {2.0f, 0.0f}, {3.0f, 0.3f}); }));
    hold(1.0f, false);
    frames(30);
    EXPECT_FALSE(player()->isHuggingWall);
}

}  // namespace
