// The aiming part: its turn step, the sector clamp and the world-angle sight test.
#include "objects/LookAtObject.h"

#include "objects/ObjectsFixture.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

TEST(LookAtTurn, TurnsTurnSpeedTimesTheSineEachFrameAtSixtyFramesPerSecond) {
    // Turning is tested on a bare component with no level, since nextAngle works from its
    // arguments and the component's settings.
    LookAtObject l;
    l.turnSpeed = 10.0f;
    // 10 x sine 1 x (1/60 s x 60) = 10 degrees.
    EXPECT_FLOAT_EQ(l.nextAngle(0.0f, 1.0f, FRAME), 10.0f);   // square to its aim: full gain
    EXPECT_FLOAT_EQ(l.nextAngle(0.0f, 0.0f, FRAME), 0.0f);    // straight ahead or behind: no turn
    // 5 - 10 = -5, which comes back as 355.
    EXPECT_FLOAT_EQ(l.nextAngle(5.0f, -1.0f, FRAME), 355.0f); // below 0 wraps to 360
    EXPECT_FLOAT_EQ(l.nextAngle(0.0f, 1.0f, FRAME * 2.0f), 20.0f) << "a frame twice as long turns twice as far";
}

TEST(LookAtTurn, ASectorKeepsTheAimOnItsNearerEdge) {
    LookAtObject l;
    l.turnSpeed = 10.0f;
    l.allowRestriction = true;
    l.startAngle = 30.0f;
    l.range = 90.0f;  // 30° … 120°
    EXPECT_FLOAT_EQ(l.nextAngle(60.0f, 1.0f, FRAME), 70.0f);
    // 115 + 10 = 125 would leave the sector, so the result is its edge at 30 + 90 = 120.
    EXPECT_FLOAT_EQ(l.nextAngle(115.0f, 1.0f, FRAME), 120.0f) << "past the far edge: held on it";
    // 35 - 10 = 25 falls below the start and is held at 30.
    EXPECT_FLOAT_EQ(l.nextAngle(35.0f, -1.0f, FRAME), 30.0f) << "past the near edge: held on it";
}

TEST(LookAtTurn, SightTestUsesWorldAnglesStrictlyInsideTheSector) {
    LookAtObject l;
    l.startAngle = 30.0f;
    l.range = 90.0f;
    EXPECT_TRUE(l.isWithinLimit({0.0f, 1.0f}));     // 90°
    EXPECT_FALSE(l.isWithinLimit({1.0f, 0.0f}));    // 0°
    EXPECT_FALSE(l.isWithinLimit({-1.0f, -1.0f}));  // 225°
    l.startAngle = 300.0f;  // 300° … 390°: across 0
    // This direction is about 5.7°, which counts as 365.7° and so lies between 300° and 390°.
    EXPECT_TRUE(l.isWithinLimit({1.0f, 0.1f}));
}

using LookAtWorld = ObjectsWorld;

TEST_F(LookAtWorld, AimsAtThePlayerAndRestsOnceSquare) {
    LookAtObject* aim = nullptr;
    playLevel(flatLevel([&] {
        GameObject* obj = GameObject::Create("Turret");
        obj->setActive(false);
        obj->transform().setPosition({0.0f, 20.0f, 0.0f});  // straight above the player
        aim = obj->addComponent<LookAtObject>();
        obj->setActive(true);
    }));
    // Two seconds at 60 frames per second for the turret to turn and settle.
    frames(120);
    const Vector2 d = (Vector2(player()->transform().position()) - Vector2(aim->transform().position())).normalized();
    const Vector2 r = aim->transform().right();
    // The dot product of two unit vectors is the cosine of the angle between them; above 0.99
    // means within about 8° and also rules out resting with its back to the player, where the sine
    // is 0 too.
    EXPECT_GT(r.x * d.x + r.y * d.y, 0.99f) << "its right axis points at the player";
}

}  // namespace
