// Moving objects: the starting phase table, legs that keep their pace,
// negative ranges, trigger starts, range 0, and riding: walking on, leaving, a resting lift.
#include "objects/MovingObject.h"

#include <cmath>
#include <functional>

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
    float startsAt;      ///< x offset from the start point at creation
    float firstTarget;   ///< x offset the first leg heads for
    float firstLeg;      ///< seconds of the first leg
    const char* events;  ///< events fired within the first leg and the start of the second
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

// Riding: a platform carries the player only while the player stands on it,
// however the player got there, and a lift that stops leaves it standing.
class Riding : public ObjectsWorld {
protected:
    /// A raft whose top is at y 0, from x0 to x0 + 12, moving along x at speed units/s
    /// (Linear) from level time startAt; the player's feet start at playerX.
    MovingObject* raft = nullptr;
    void playOnRaft(float x0, float speed, float startAt, float playerX, const std::function<void()>& extra = {}) {
        playLevel([=, this] {
            LevelSetup::addLevelSpecifics(10.0f, 8.0f);
            LevelSetup::addPlayer({playerX, 0.0f});
            LevelSetup::addSession();
            GameObject* obj = LevelSetup::addMovingPlatform("Raft", {x0, -2.0f}, {x0 + 12.0f, 0.0f});
            obj->setActive(false);
            raft = obj->addComponent<MovingObject>();
            raft->range = speed * 10.0f;  // ten seconds of travel
            raft->time = 10.0f;
            raft->ease = Ease::Linear;
            raft->initialDelay = startAt;
            obj->setActive(true);
            LevelSetup::addEndPoint({300.0f, 1.0f});
            if (extra) extra();
        });
    }
    float raftX() const { return raft->transform().position().x; }
};

TEST_F(Riding, WalkingFromStillGroundOntoAPlatformRidesIt) {
    // Still ground ends at x 0 where the raft begins; the raft waits 2 s, then goes right at 5 units/s.
    playOnRaft(0.0f, 5.0f, 2.0f, -4.0f, [] { LevelSetup::addGround("Still", {-50.0f, -2.0f}, {0.0f, 0.0f}); });
    frames(2);
    ASSERT_TRUE(player()->isGrounded);
    hold(1.0f, false);
    while (pos().x < 6.0f) {
        frame();
        ASSERT_TRUE(player()->isGrounded) << "walked across, never airborne";
    }
    hold(0.0f, false);
    const float rx = raftX();
    ASSERT_GT(until([&] { return raftX() > rx + 0.01f; }, 120), 0) << "the raft starts";
    const float px = pos().x, startX = raftX();
    frames(60);
    EXPECT_NEAR(raftX() - startX, 5.0f, 0.2f);
    EXPECT_NEAR(pos().x - px, raftX() - startX, 0.1f) << "standing still, it is carried exactly with the raft";
}

TEST_F(Riding, OnceThePlayerLeavesThePlatformItMovesOnlyByItsOwnSpeed) {
    struct Case {
        const char* how;
        float input;
        bool jump;
    };
    // The raft goes right at 5 units/s from the start; the player stands on its middle.
    const Case cases[] = {{"jumping straight up", 0.0f, true}, {"walking off its left end", -1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        playOnRaft(-6.0f, 5.0f, 0.0f, 0.0f);
        frames(10);
        ASSERT_TRUE(player()->isGrounded);
        hold(c.input, c.jump);
        ASSERT_GT(until([] { return !player()->isGrounded; }, 120), 0);
        hold(c.input, false);
        for (int i = 0; i < 20 && !player()->isGrounded; ++i) {
            const float x = pos().x, vx = vel().x;
            frame();
            if (player()->isGrounded) break;
            EXPECT_NEAR(pos().x - x, vx * DT, 0.01f) << "airborne frame " << i << ": not dragged by the raft";
        }
    }
}

TEST_F(Riding, ARaftGoingBackCannotPullAHuggingPlayerOffTheWall) {
    // The raft goes left at 6 units/s under a wall that begins 3 units right of the player.
    playOnRaft(-6.0f, -6.0f, 0.0f, 0.0f, [] { LevelSetup::addGround("Wall", {3.0f, 0.5f}, {6.0f, 30.0f}); });
    frames(5);
    hold(1.0f, true);
    ASSERT_GT(until([] { return player()->isHuggingWall; }, 60), 0);
    hold(1.0f, false);
    const float wallFace = 3.0f - 0.5f * player()->boxColl->bounds().size().x;
    for (int i = 0; i < 20; ++i) {
        frame();
        ASSERT_TRUE(player()->isHuggingWall) << "frame " << i;
        EXPECT_NEAR(pos().x, wallFace, 0.02f) << "frame " << i;
    }
}

struct LiftCase {
    float time;  ///< seconds for the lift's 24 units
};
class RestingLift : public Riding, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(RestingLift, APlayerCarriedToTheTopStandsThereAndCanJump) {
    // A 24-unit lift with the default easing and a 2 s rest at the top; the player rides from the bottom.
    playLevel([this] {
        LevelSetup::addLevelSpecifics(10.0f, 8.0f);
        LevelSetup::addPlayer({0.0f, 0.0f});
        LevelSetup::addSession();
        GameObject* obj = LevelSetup::addMovingPlatform("Lift", {-6.0f, -1.0f}, {6.0f, 0.0f});
        obj->setActive(false);
        raft = obj->addComponent<MovingObject>();
        raft->direction = MovingObject::Direction::Vertical;
        raft->range = 24.0f;
        raft->time = GetParam().time;
        raft->intervalDelay = 2.0f;
        raft->initialDelay = 1.0f;  // the player is active from 0.6 s
        record(raft->evtReachedEnd, "top");
        obj->setActive(true);
        LevelSetup::addEndPoint({300.0f, 1.0f});
    });
    hold(0.0f, false);
    ASSERT_GT(until([&] { return !fired.empty(); }, 600), 0);
    frames(30);  // resting at the top for half a second
    EXPECT_TRUE(player()->isGrounded);
    EXPECT_NEAR(player()->boxColl->bounds().min().y, 24.0f, 0.05f) << "standing on the lift's top";
    const float y = pos().y;
    hold(0.0f, true);
    frames(10);
    EXPECT_GT(pos().y - y, 2.0f) << "Jump works on the lift at rest";
}

TEST_F(Riding, PushingIntoAWallOnARisingLiftKeepsThePlayerStandingOnIt) {
    // A lift 12 wide rises 24 units in 3 s (Linear) beside a tall wall 1 unit
    // right of the player's side; the player stands on it and holds right all the way.
    playLevel([this] {
        LevelSetup::addLevelSpecifics(10.0f, 8.0f);
        LevelSetup::addPlayer({0.0f, 0.0f});
        LevelSetup::addSession();
        GameObject* obj = LevelSetup::addMovingPlatform("Lift", {-10.0f, -1.0f}, {2.0f, 0.0f});
        obj->setActive(false);
        raft = obj->addComponent<MovingObject>();
        raft->direction = MovingObject::Direction::Vertical;
        raft->range = 24.0f;
        raft->time = 3.0f;
        raft->ease = Ease::Linear;
        raft->initialDelay = 1.0f;  // the player is active from 0.6 s
        record(raft->evtReachedEnd, "top");
        obj->setActive(true);
        LevelSetup::addGround("Wall", {2.0f, -1.0f}, {5.0f, 40.0f});
        LevelSetup::addEndPoint({300.0f, 1.0f});
    });
    const float liftTop0 = raft->transform().position().y + 0.5f;
    hold(0.0f, false);
    ASSERT_GT(until([&] { return raft->transform().position().y + 0.5f > liftTop0 + 2.0f; }, 200), 0);
    ASSERT_TRUE(player()->isGrounded);
    hold(1.0f, false);  // reaches the wall a few frames later, still rising
    int hugged = 0, airborne = 0;
    float worstSink = 0.0f;
    while (fired.empty() && levelTime() < 6.0f) {
        frame();
        if (player()->isHuggingWall) ++hugged;
        if (!player()->isGrounded) ++airborne;
        const float liftTop = raft->transform().position().y + 0.5f;
        worstSink = std::max(worstSink, liftTop - player()->boxColl->bounds().min().y);
    }
    ASSERT_EQ(firedNames(), "top") << "the lift reached the top";
    EXPECT_GT(raft->transform().position().y + 0.5f - liftTop0, 23.9f);
    EXPECT_EQ(hugged, 0) << "frames hugging the wall while standing on the lift";
    EXPECT_EQ(airborne, 0) << "frames not standing on the lift";
    // The lift's transform leads its body by one step: 8 units/s × 1/60 s.
    EXPECT_LT(worstSink, 24.0f / 3.0f / 60.0f + 0.05f) << "how far the lift's top passed the player's feet (units)";
    EXPECT_NEAR(player()->boxColl->bounds().max().x, 2.0f, 0.05f) << "pressed against the wall";
}

INSTANTIATE_TEST_SUITE_P(Table, RestingLift, ::testing::Values(LiftCase{2.0f}, LiftCase{2.5f}, LiftCase{3.0f}),
                         [](const auto& c) {
                             return "tenthsOfASecond" + std::to_string(std::lround(c.param.time * 10));
                         });

}  // namespace
