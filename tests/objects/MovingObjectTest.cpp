// Moving objects: the starting phase table, legs that keep their pace,
// negative ranges, trigger starts, range 0, and riding a moving platform.
#include "objects/MovingObject.h"

#include "objects/ObjectsFixture.h"

namespace {

/// range 10 units, 2 s per whole leg, Linear, no pauses.
constexpr float RANGE = 10.0f;
constexpr float LEG = 2.0f;
/// One frame of slack on timings read from frames (s) and the distance of one frame's motion (units).
constexpr float FRAME = 1.0f / 60.0f + 1e-4f;
constexpr float STEP = RANGE / LEG / 60.0f + 1e-3f;

struct PhaseCase {
    float startFrom;
    float startsAt;        ///< x offset from the start point at creation
    float firstTarget;     ///< x offset the first leg heads for
    float firstLeg;        ///< seconds of the first leg
    const char* events;    ///< events fired within the first leg and the start of the second
};

class MovingPhase : public ObjectsWorld, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(MovingPhase, StartsAtItsPhaseAndKeepsThePace) {
    const PhaseCase c = GetParam();
    MovingObject* m = nullptr;
    loadLevel(flatLevel([&] {
        GameObject* obj = LevelSetup::addMovingPlatform("Mover", {20.0f, 10.0f}, {24.0f, 11.0f});
        obj->setActive(false);
        m = obj->addComponent<MovingObject>();
        m->range = RANGE;
        m->time = LEG;
        m->ease = Ease::Linear;
        m->startFrom = c.startFrom;
        record(m->evtStartedFromStart, "fromStart");
        record(m->evtReachedEnd, "end");
        record(m->evtStartedFromEnd, "fromEnd");
        record(m->evtReachedStart, "start");
        obj->setActive(true);
    }));
    const float start = 22.0f;
    EXPECT_NEAR(m->startPos, start, 1e-4f);
    EXPECT_NEAR(m->transform().localPosition().x, start + c.startsAt, 1e-4f) << "placed at its phase when created";
    until([] { return player() && player()->isActive; }, 120);
    ASSERT_FALSE(fired.empty()) << "the first leg starts on the first frame of the level clock";
    // The first leg started at level time ~0; where it began is its phase.
    const float legStart = fired.front().at;
    const int legFrames = until([&] { return fired.size() >= 2; }, 400);
    ASSERT_GT(legFrames, 0);
    EXPECT_NEAR(fired[1].at - legStart, c.firstLeg, FRAME * 2) << firedNames();
    if (c.firstLeg > 0.0f) {
        EXPECT_NEAR(m->transform().localPosition().x, start + c.firstTarget, STEP);
    }
    until([&] { return fired.size() >= 3; }, 400);
    EXPECT_EQ(firedNames(), c.events);
}

INSTANTIATE_TEST_SUITE_P(Table, MovingPhase,
                         ::testing::Values(PhaseCase{0, 0, RANGE, LEG, "fromStart,end,fromEnd"},
                                           PhaseCase{25, RANGE * 0.5f, RANGE, LEG * 0.5f, "fromStart,end,fromEnd"},
                                           PhaseCase{50, RANGE, 0, LEG, "fromEnd,start,fromStart"},
                                           PhaseCase{75, RANGE * 0.5f, 0, LEG * 0.5f, "fromEnd,start,fromStart"},
                                           PhaseCase{100, 0, 0, 0, "fromEnd,start,fromStart"}),
                         [](const auto& c) {
                             return "startFrom" + std::to_string(static_cast<int>(c.param.startFrom));
                         });

TEST(MovingPhaseFraction, RisesOverTheFirstHalfAndReturnsOverTheSecond) {
    EXPECT_FLOAT_EQ(MovingObject::PhaseFraction(0), 0.0f);
    EXPECT_FLOAT_EQ(MovingObject::PhaseFraction(25), 0.5f);
    EXPECT_FLOAT_EQ(MovingObject::PhaseFraction(50), 1.0f);
    EXPECT_FLOAT_EQ(MovingObject::PhaseFraction(75), 0.5f);
    EXPECT_FLOAT_EQ(MovingObject::PhaseFraction(100), 0.0f);
}

class MovingWorld : public ObjectsWorld {
protected:
    MovingObject* mover(float range, bool triggered = false, bool loopDisabled = false) {
        GameObject* obj = LevelSetup::addMovingPlatform("Mover", {20.0f, 10.0f}, {24.0f, 11.0f});
        obj->setActive(false);
        auto* m = obj->addComponent<MovingObject>();
        m->range = range;
        m->time = LEG;
        m->ease = Ease::Linear;
        m->startWhenTriggered = triggered;
        m->loopDisabled = loopDisabled;
        record(m->evtReachedEnd, "end");
        record(m->evtReachedStart, "start");
        obj->setActive(true);
        return m;
    }
};

TEST_F(MovingWorld, NegativeRangeGoesLeftAtTheSamePace) {
    MovingObject* m = nullptr;
    playLevel(flatLevel([&] { m = mover(-RANGE); }));
    until([&] { return !fired.empty(); }, 400);
    EXPECT_NEAR(m->transform().localPosition().x, 22.0f - RANGE, STEP);
    EXPECT_NEAR(fired.front().at, LEG, FRAME * 2);
}

TEST_F(MovingWorld, LoopDisabledFiresOnlyReachedEndAndStops) {
    MovingObject* m = nullptr;
    playLevel(flatLevel([&] { m = mover(RANGE, false, true); }));
    frames(static_cast<int>(LEG * 60 * 3));
    EXPECT_EQ(firedNames(), "end");
    EXPECT_NEAR(m->transform().localPosition().x, 22.0f + RANGE, 1e-3f);
}

TEST_F(MovingWorld, TriggerStartsOnceAndRangeZeroNeverStarts) {
    MovingObject* waiting = nullptr;
    MovingObject* still = nullptr;
    playLevel(flatLevel([&] {
        waiting = mover(RANGE, true);
        still = mover(0.0f);
    }));
    frames(60);
    EXPECT_FALSE(waiting->isTriggered);
    EXPECT_FALSE(still->isTriggered) << "a range of 0 would make legs of 0/0 seconds";
    waiting->triggered();
    waiting->triggered();  // a second trigger changes nothing
    still->triggered();
    until([&] { return !fired.empty(); }, 400);
    EXPECT_EQ(firedNames(), "end");
    EXPECT_NEAR(still->transform().localPosition().x, 22.0f, 1e-6f);
}

// A jump off a moving platform keeps the platform's drift until the next landing.
TEST_F(MovingWorld, JumpingOffAMovingPlatformKeepsItsDrift) {
    MovingObject* m = nullptr;
    playLevel([&] {
        LevelSetup::addLevelSpecifics(10.0f, 8.0f);
        LevelSetup::addPlayer({0.0f, 0.0f});
        LevelSetup::addSession();
        GameObject* obj = LevelSetup::addMovingPlatform("Raft", {-6.0f, -2.0f}, {6.0f, 0.0f});
        obj->setActive(false);
        m = obj->addComponent<MovingObject>();
        m->range = 40.0f;
        m->time = 4.0f;  // 10 units/s
        m->ease = Ease::Linear;
        obj->setActive(true);
        LevelSetup::addEndPoint({200.0f, 1.0f});
    });
    frames(30, 0.0f, false);
    ASSERT_TRUE(player()->isGrounded);
    const float px = pos().x;
    const float rx = m->transform().position().x;
    frames(4, 0.0f, true);
    ASSERT_FALSE(player()->isGrounded);
    until([&] { return player()->isGrounded; }, 120);
    frames(1, 0.0f, false);
    const float carried = pos().x - px;
    const float moved = m->transform().position().x - rx;
    EXPECT_GT(moved, 3.0f);
    EXPECT_NEAR(carried, moved, 0.4f) << "the player drifts with the platform in the air";
}

}  // namespace
