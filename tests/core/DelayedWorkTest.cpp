// Named delayed calls and routines: timing, frozen game time, deactivation.
#include "CoreFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"

namespace {

using DelayedWorkTest = CoreTest;

// A component without callbacks of its own: it only owns the delayed calls and routines under
// test.
struct Host : Component {};

// The default name matters: later tests look for "host" in the log and through Find.
Host* makeHost(const char* name = "host") { return GameObject::Create(name)->addComponent<Host>(); }

TEST_F(DelayedWorkTest, InvokeRunsAfterItsDelayOnGameTime) {
    Host* h = makeHost();
    int calls = 0;
    float calledAt = -1.0f;
    h->invoke("move", [&] { ++calls; calledAt = Time::time(); }, 0.5f);
    EXPECT_TRUE(h->isInvoking("move"));
    EXPECT_FALSE(h->isInvoking("shoot"));
    // 29 frames of 1/60 s make 0.483 s, short of the delay. Two more make 0.517 s, so the check
    // holds whichever side of 0.5 rounding puts frame 30.
    driver.run(29);
    EXPECT_EQ(calls, 0);
    driver.run(2);
    EXPECT_EQ(calls, 1);
    EXPECT_GE(calledAt, 0.5f);
    // A call can be late by one frame at most; the last term allows for float rounding.
    EXPECT_LT(calledAt, 0.5f + 1.0f / 60.0f + 1e-5f);
    EXPECT_FALSE(h->isInvoking("move"));
    EXPECT_FALSE(h->isInvoking());
}

TEST_F(DelayedWorkTest, RepeatingInvokeAndCancelByName) {
    Host* h = makeHost();
    int shots = 0, moves = 0;
    h->invokeRepeating("shoot", [&] { ++shots; }, 0.0f, 0.25f);
    h->invoke("move", [&] { ++moves; }, 10.0f);
    driver.runFor(1.0f);
    EXPECT_EQ(shots, 5);  // at 0 (first frame), 0.25, 0.5, 0.75 and 1.0
    h->cancelInvoke("shoot");
    EXPECT_FALSE(h->isInvoking("shoot"));
    EXPECT_TRUE(h->isInvoking("move"));
    // Without the cancel, this second would add four more shots.
    driver.runFor(1.0f);
    EXPECT_EQ(shots, 5);
    // Without a name every pending call goes, here the "move" still waiting for its 10 s.
    h->cancelInvoke();
    EXPECT_FALSE(h->isInvoking());
}

TEST_F(DelayedWorkTest, CallsSharingANameAreAllCancelled) {
    Host* h = makeHost();
    int calls = 0;
    h->invoke("_restartLevel", [&] { ++calls; }, 0.1f);
    h->invoke("_restartLevel", [&] { ++calls; }, 0.2f);
    // The two calls are separate entries due at 0.1 s and 0.2 s, and one cancel has to remove
    // both.
    h->cancelInvoke("_restartLevel");
    driver.runFor(1.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(DelayedWorkTest, BadRepeatIsRefused) {
    Host* h = makeHost();
    LogCapture log;
    // The zero delay is fine, as the test above shows; it is the zero interval that is refused,
    // with a warning that names the call.
    h->invokeRepeating("spin", [] {}, 0.0f, 0.0f);
    EXPECT_FALSE(h->isInvoking("spin"));
    EXPECT_TRUE(log.contains(LogKind::Warning, "spin"));
}

// Never returns, so it ends only when its owner stops it. The coroutine keeps a reference to the
// caller's counter, which must live as long as the routine can be resumed.
Routine countRealSeconds(int& ticks) {
    for (;;) {
        co_await WaitForSecondsRealtime{0.1f};
        ++ticks;
    }
}

Routine countGameSeconds(int& ticks) {
    for (;;) {
        co_await WaitForSeconds{0.1f};
        ++ticks;
    }
}

TEST_F(DelayedWorkTest, FrozenGameTimeStopsDelayedCallsButNotRealTimeWork) {
    Host* h = makeHost();
    int invoked = 0, realTicks = 0, gameTicks = 0;
    float realTween = 0.0f, gameTween = 0.0f;
    h->invoke("later", [&] { ++invoked; }, 0.1f);
    h->startRoutine(countRealSeconds(realTicks));
    h->startRoutine(countGameSeconds(gameTicks));
    // setUpdate(true) puts this tween on unscaled time, so its 0.5 s pass within the frozen
    // second; the next one stays on game time.
    Tweens::To([&] { return realTween; }, [&](float v) { realTween = v; }, 1.0f, 0.5f).setUpdate(true).setEase(Ease::Linear);
    Tweens::To([&] { return gameTween; }, [&](float v) { gameTween = v; }, 1.0f, 0.5f).setEase(Ease::Linear);
    // Frozen before the first frame, so no game-time work has any progress yet.
    Time::setTimeScale(0.0f);
    driver.runFor(1.0f);
    EXPECT_EQ(invoked, 0);
    EXPECT_EQ(gameTicks, 0);
    EXPECT_FLOAT_EQ(gameTween, 0.0f);
    // Ten waits of 0.1 s fit into the second; one tick of slack is left for rounding at frame
    // borders.
    EXPECT_GE(realTicks, 9);
    EXPECT_FLOAT_EQ(realTween, 1.0f);

    // 0.2 s of running time covers the 0.1 s call and at least one tick, which shows that the
    // frozen work was held and not dropped.
    Time::setTimeScale(1.0f);
    driver.runFor(0.2f);
    EXPECT_EQ(invoked, 1);
    EXPECT_GE(gameTicks, 1);
    EXPECT_GT(gameTween, 0.0f);
}

TEST_F(DelayedWorkTest, DeactivationStopsRoutinesButNotDelayedCalls) {
    Host* h = makeHost();
    int ticks = 0, invoked = 0;
    h->startRoutine(countGameSeconds(ticks));
    h->invoke("wake", [&] { ++invoked; }, 0.5f);
    driver.runFor(0.25f);
    int before = ticks;
    EXPECT_GE(before, 1);
    h->gameObject().setActive(false);
    // The call falls due at 0.5 s, a quarter second into this run, while its object is inactive.
    driver.runFor(1.0f);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(invoked, 1);

    // Reactivation does not bring the routine back, and an inactive object refuses new ones.
    h->gameObject().setActive(true);
    driver.runFor(0.5f);
    EXPECT_EQ(ticks, before);
    h->gameObject().setActive(false);
    LogCapture log;
    // A refused start returns a handle that tests false, and the warning names the object.
    EXPECT_FALSE(h->startRoutine(countGameSeconds(ticks)));
    EXPECT_TRUE(log.contains(LogKind::Warning, "host"));
}

TEST_F(DelayedWorkTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    Host* h = makeHost();
    int ticks = 0;
    h->startRoutine(countGameSeconds(ticks));
    // The object stays active here, which is what keeps the routine going: 0.5 s hold five ticks,
    // less one for rounding.
    h->setEnabled(false);
    driver.runFor(0.5f);
    EXPECT_GE(ticks, 4);
}

TEST_F(DelayedWorkTest, DestroyedComponentTakesItsDelayedCallsAndRoutinesAlong) {
    Host* h = makeHost();
    int ticks = 0, invoked = 0;
    h->startRoutine(countGameSeconds(ticks));
    h->invoke("boom", [&] { ++invoked; }, 0.2f);
    // Destroyed before the first frame, so neither the routine nor the call may run even once.
    GameObject::Destroy(&h->gameObject());
    driver.runFor(1.0f);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(invoked, 0);
}

TEST_F(DelayedWorkTest, RoutineWaitsResumeAtTheirPlaceInTheFrame) {
    auto* r = GameObject::Create("r")->addComponent<Recorder>(j, "r");
    // The journal comes in as a parameter because parameters are stored in the coroutine frame,
    // while captures stay behind in the lambda object.
    auto routine = [](Journal& journal) -> Routine {
        journal.push_back("routine.begin");
        co_await WaitForFrame{};
        journal.push_back("routine.nextFrame");
        co_await WaitForEndOfFrame{};
        journal.push_back("routine.endOfFrame");
    };
    // Gets the start callback out of the way, so the journal below holds one ordinary frame.
    driver.step();
    j.clear();
    // The body runs inside startRoutine up to its first wait, with no frame needed.
    r->startRoutine(routine(j));
    EXPECT_EQ(j, (Journal{"routine.begin"}));
    j.clear();
    driver.step();
    // WaitForFrame resumes between the update and lateUpdate passes, WaitForEndOfFrame after
    // lateUpdate of that same frame.
    EXPECT_EQ(j, (Journal{"r.fixedUpdate", "r.update", "routine.nextFrame", "r.lateUpdate", "routine.endOfFrame"}));
}

TEST_F(DelayedWorkTest, RoutineCanStopItselfAndStopByHandle) {
    Host* h = makeHost();
    int a = 0, b = 0;
    RoutineHandle self;
    // Kept in a named local because each resume reads the captures through the lambda object; a
    // temporary would be gone after the first suspension.
    auto selfStopping = [&](int& n) -> Routine {
        for (;;) {
            co_await WaitForFrame{};
            // The handle is read only after the first wait, when the assignment below has filled
            // it. After the stop the loop still reaches its next wait but is not resumed, so the
            // count stays at 3.
            if (++n == 3) h->stopRoutine(self);
        }
    };
    self = h->startRoutine(selfStopping(a));
    RoutineHandle other = h->startRoutine(countGameSeconds(b));
    driver.run(10);
    EXPECT_EQ(a, 3);
    h->stopRoutine(other);
    int frozen = b;
    driver.runFor(1.0f);
    EXPECT_EQ(b, frozen);
}

TEST_F(DelayedWorkTest, RoutineThatDestroysItsOwnObjectDoesNotCrash) {
    Host* h = makeHost();
    auto destroyer = [](Component* owner) -> Routine {
        co_await WaitForFrame{};
        GameObject::Destroy(&owner->gameObject());
        // The body goes on after Destroy until this wait, so its coroutine frame has to stay valid
        // that long; it must then never be resumed.
        co_await WaitForFrame{};
        ADD_FAILURE() << "resumed after its object was destroyed";
    };
    h->startRoutine(destroyer(h));
    driver.run(5);
    EXPECT_EQ(GameObject::Find("host"), nullptr);
}

}  // namespace
