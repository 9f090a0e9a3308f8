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

TEST_F(PlayerMovementTest, ATapJumpIsCutBelow24AndRisesFarLessThanAFullJump) {
    playLevel(flatLevel());
    const float startY = pos().y;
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
    // Rising from 30 to 24 units/s under gravity g: (30² − 24²) / 2g, 1.93 units at g = 84,
    // give or take one step's travel (24 / 60 units).
    const float g = -Physics2D::gravity().y;
    const float cutSpeed = PlayerController::MIN_JUMP_FALL_VELOCITY_LANDSCAPE;
    const float js = player()->jumpSpeed;
    EXPECT_NEAR(top - startY, (js * js - cutSpeed * cutSpeed) / (2.0f * g), cutSpeed * DT);
    EXPECT_LT(top - startY, 0.5f * js * js / (2.0f * g)) << "a tap rises less than half a full jump";
}

TEST_F(PlayerMovementTest, AFullJumpRisesOverTwoHeightsAndLandsWithinThreeQuartersOfASecond) {
    playLevel(flatLevel());
    const float startY = pos().y;
    const float height = LevelSetup::playerSize().y;
    const float g = -Physics2D::gravity().y;
    const float js = player()->jumpSpeed;
    hold(0.0f, true);
    ASSERT_GT(until([] { return player()->hasJumped; }, 3), 0);
    const float jumpedAt = player()->lastJumpedAt;
    float top = startY;
    while (!player()->isGrounded && Time::time() < jumpedAt + 2.0f) {
        frame();
        top = std::max(top, pos().y);
    }
    // Held: rise v² / 2g = 5.36 units (2.23 heights), air time 2v / g = 0.714 s at v = 30, g = 84.
    // Stepped (speed first, then position) the landing comes one step sooner.
    const float airTime = Time::time() - jumpedAt;
    EXPECT_NEAR(airTime, 2.0f * js / g - DT, DT);
    EXPECT_LE(airTime, 0.75f);
    EXPECT_NEAR(top - startY, js * js / (2.0f * g), js * DT);
    EXPECT_GE((top - startY) / height, 2.0f);
}

TEST_F(PlayerMovementTest, ABounceIsNeverCut) {
    playLevel(flatLevel());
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
    struct Case { int side; float push; };
    for (const Case c : {Case{1, -0.3f}, Case{-1, 0.3f}, Case{0, 0.0f}}) {
        SCOPED_TRACE(c.side);
        playLevel([c] {
            LevelSetup::addLevelSpecifics(10, 8);
            // A wall 0.1 from the player's right or left side (a probe of 0.3 finds it), or far away.
            const float half = LevelSetup::playerSize().x * 0.5f;
            const float wallMinX = c.side > 0 ? half + 0.1f : c.side < 0 ? -half - 1.1f : 5.0f;
            LevelSetup::addPlayer({0.0f, 0.0f});
            LevelSetup::addSession();
            LevelSetup::addGround("Floor", {-50, -2}, {50, 0});
            LevelSetup::addGround("Wall", {wallMinX, 0}, {wallMinX + 1.0f, 6});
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
    Transform* root = player()->trailRoot.get();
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
