// What players feel in the run and the jump: ledge grace, jump interval and
// bounces, the short hop, the extra top speed, the standing jump beside a wall.
#include "LevelTestWorld.h"

namespace {

class PlayerMovementTest : public LevelTestWorld {};

TEST_F(PlayerMovementTest, LedgeGraceAllowsAJumpWithinThreeStepsAndNotAfter) {
    struct Case { int waitFrames; bool jumps; };
    for (const Case c : {Case{0, true}, Case{3, false}}) {
        SCOPED_TRACE(c.waitFrames);
        playLevel([] {
            LevelSetup::addLevelSpecifics(10, 8);
            LevelSetup::addPlayer({0, 0});
            LevelSetup::addSession();
            LevelSetup::addGround("Ledge", {-50, -2}, {2, 0});
            LevelSetup::addGround("Far Floor", {-50, -40}, {50, -38});
            LevelSetup::addEndPoint({40, -37});
        });
        hold(0.5f, false);
        ASSERT_GT(until([] { return !player()->isGrounded; }, 120), 0);
        hold(0.0f, false);
        frames(c.waitFrames);
        hold(0.0f, true);
        frames(3);
        EXPECT_EQ(player()->hasJumped, c.jumps);
        if (c.jumps) {
            EXPECT_GT(vel().y, 20.0f);
        }
        hold(0.0f, false);
        frames(3);
        hold(0.0f, true);  // no second jump from the air
        frames(3);
        EXPECT_LE(PellimoreStatsManager::_JumpCount, 1);
        SceneManager::ClearBuildList();
    }
}

TEST_F(PlayerMovementTest, JumpIntervalRefusesARepeatButBouncesIgnoreIt) {
    playLevel(flatLevel());
    PlayerController* p = player();
    frames(2);
    InputController::InputValue = {0.0f, 1.0f};
    p->jump(0.0f);
    EXPECT_FLOAT_EQ(vel().y, p->jumpSpeed);
    frames(6);  // 0.1 s
    p->isGrounded = true;
    p->hasJumped = false;
    body()->setVelocity({0, 0});
    InputController::InputValue = {0.0f, 1.0f};
    p->jump(0.0f);
    EXPECT_FLOAT_EQ(vel().y, 0.0f) << "a second jump 0.1 s after the first";
    p->isGrounded = false;
    p->jump(40.0f);  // a bouncing pad: neither ground nor interval needed
    EXPECT_FLOAT_EQ(vel().y, 40.0f);
    EXPECT_TRUE(p->hasBounced);
    EXPECT_EQ(PellimoreStatsManager::_JumpCount, 1) << "bounces are not counted as jumps";
}

TEST_F(PlayerMovementTest, ATapJumpIsCutBelow24AndRisesAboutTwoAndAHalfHeights) {
    playLevel(flatLevel());
    const float startY = pos().y;
    const float height = LevelSetup::playerSize().y;
    hold(0.0f, true);
    frames(2);
    hold(0.0f, false);
    float top = startY;
    bool sawCut = false;
    float previous = vel().y;
    for (int i = 0; i < 60; ++i) {
        frame();
        top = std::max(top, pos().y);
        if (previous >= PlayerController::MIN_JUMP_FALL_VELOCITY_LANDSCAPE && vel().y < 24.0f) {
            // The step after the rise drops below 24 the rise stops at once.
            frame();
            EXPECT_LE(vel().y, 0.0f);
            sawCut = true;
            break;
        }
        previous = vel().y;
    }
    EXPECT_TRUE(sawCut);
    frames(30);
    top = std::max(top, pos().y);
    EXPECT_NEAR((top - startY) / height, 2.5f, 0.35f);
}

TEST_F(PlayerMovementTest, AFullJumpIsOverInWellUnderASecondAndABounceIsNeverCut) {
    playLevel(flatLevel());
    hold(0.0f, true);
    frame();
    frame();
    const int airFrames = until([] { return player()->isGrounded; }, 120);
    EXPECT_GT(airFrames, 30);
    EXPECT_LT(airFrames, 48);  // about 0.67 s
    hold(0.0f, false);
    frames(15);
    player()->jumpOnNextPhysicsStep(30.0f);
    frame();
    float previous = vel().y;
    for (int i = 0; i < 30; ++i) {
        frame();
        EXPECT_FALSE(previous > 10.0f && vel().y <= 0.0f) << "a bounce was cut short";
        previous = vel().y;
    }
}

TEST_F(PlayerMovementTest, FullInputRunsThenGainsTheExtraTopSpeedAndLosesItWhenEasedOff) {
    playLevel(flatLevel());
    hold(1.0f, false);
    frames(10);
    const float commanded = player()->accelertaion * Time::fixedDeltaTime();
    EXPECT_NEAR(vel().x, commanded, 0.01f);
    EXPECT_FALSE(player()->maxSpeedReached);
    frames(25);
    EXPECT_TRUE(player()->maxSpeedReached);
    EXPECT_EQ(soundCount("Max Speed Reached"), 1);
    frames(2);
    EXPECT_GT(vel().x, commanded);
    EXPECT_LT(vel().x, player()->maxXSpeed);
    hold(0.3f, false);  // eased off while still slower than the top speed
    frames(3);
    EXPECT_FALSE(player()->maxSpeedReached);
    EXPECT_NEAR(vel().x, 0.3f * commanded, 0.01f);
    hold(1.0f, false);
    frames(60);
    // Blended towards maxXSpeed + 1, it keeps the first speed at or above maxXSpeed.
    const float top = vel().x;
    EXPECT_GE(top, player()->maxXSpeed);
    EXPECT_LE(top, player()->maxXSpeed + 1.0f);
    frames(10);
    EXPECT_FLOAT_EQ(vel().x, top);
}

TEST_F(PlayerMovementTest, AStandingJumpBesideAWallStartsAwayFromIt) {
    struct Case { float wallMinX; float push; };
    for (const Case c : {Case{0.5f, -0.3f}, Case{-1.5f, 0.3f}, Case{5.0f, 0.0f}}) {
        SCOPED_TRACE(c.wallMinX);
        playLevel([c] {
            LevelSetup::addLevelSpecifics(10, 8);
            LevelSetup::addPlayer({0.0f, 0.0f});
            LevelSetup::addSession();
            LevelSetup::addGround("Floor", {-50, -2}, {50, 0});
            LevelSetup::addGround("Wall", {c.wallMinX, 0}, {c.wallMinX + 1.0f, 6});
            LevelSetup::addEndPoint({40, 1});
        });
        // Touch the wall, or stand still where the player is.
        const float x0 = pos().x;
        hold(0.0f, true);
        frame();
        frame();
        EXPECT_TRUE(player()->hasJumped);
        EXPECT_NEAR(pos().x - x0, c.push, 0.02f);
        hold(0.0f, false);
        SceneManager::ClearBuildList();
    }
}

TEST_F(PlayerMovementTest, FacingFollowsTheSignOfTheSpeed) {
    playLevel(flatLevel());
    Transform* root = player()->trailRoot;
    ASSERT_NE(root, nullptr);
    hold(-1.0f, false);
    frames(3);
    EXPECT_FLOAT_EQ(root->localPosition().x, PlayerController::TRAIL_ROOT_POS);
    hold(0.0f, false);
    frames(3);
    EXPECT_FLOAT_EQ(root->localPosition().x, PlayerController::TRAIL_ROOT_POS);  // unchanged at 0
    hold(1.0f, false);
    frames(3);
    EXPECT_FLOAT_EQ(root->localPosition().x, -PlayerController::TRAIL_ROOT_POS);
}

}  // namespace
