// The tween service: easing curves, loops, sequences, targets.
#include "CoreFixture.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"

namespace {

using TweenTest = CoreTest;

// The end point test walks this list, so a curve added to Ease is covered there only once it is
// added here as well.
constexpr Ease ALL_EASES[] = {
    Ease::Linear,     Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc,  Ease::InBack,    Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic,  Ease::OutElastic,   Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : ALL_EASES) {
        // The trace prints the enum's number, since the checks below would not say which curve
        // failed.
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_FLOAT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(e, 1.0f), 1.0f);
        // Parameters outside [0, 1] are clamped.
        EXPECT_FLOAT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(e, 1.5f), 1.0f);
        // Just inside the ends the curve is near its end points (no jump).
        EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 0.01f);
        // The tolerance of 0.01 leaves room for curves that are steep or not quite finished at
        // their ends: 2^-10 is about 0.001 for the exponential ones, and the square root in the
        // circular ones gives about 0.0014 at 1e-6.
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(EasingTest, MidValuesPerFamily) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The InOut curves with 0.5 at t = 0.5 show only that the halves meet. Quad, Cubic and Quint
    // are sampled off centre, where the power shows: 2 * 0.25^2 = 0.125, 1 - 4 * 0.25^3 = 0.9375
    // and 16 * 0.25^5 = 0.015625.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(Mathf::PI / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(Mathf::PI / 4.0f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.5f, 0.5f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},   // dips below 0 first
        {Ease::OutBack, 0.5f, 1.0876975f},   // overshoots 1
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
    // In and Out mirror each other: out(t) = 1 - in(1 - t).
    for (auto [in, out] : {std::pair{Ease::InQuad, Ease::OutQuad}, std::pair{Ease::InBack, Ease::OutBack},
                           std::pair{Ease::InElastic, Ease::OutElastic}, std::pair{Ease::InBounce, Ease::OutBounce}})
        for (float t : {0.1f, 0.3f, 0.7f})
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f);
}

TEST_F(TweenTest, FloatTweenReachesEndAndCallsBack) {
    float v = 2.0f;
    int updates = 0, completes = 0;
    // The tween reads and writes v through the two lambdas, which capture the locals by reference.
    Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 12.0f, 1.0f)
                  .setEase(Ease::Linear)
                  .onUpdate([&] { ++updates; })
                  .onComplete([&] { ++completes; });
    driver.runFor(0.5f);
    // Half of the way from 2 to 12 is 2 + 5 = 7.
    EXPECT_NEAR(v, 7.0f, 1e-3f);
    driver.runFor(0.5f);
    EXPECT_FLOAT_EQ(v, 12.0f);
    EXPECT_EQ(completes, 1);
    // One second gives 60 frames with one update each, so the frame that completes the tween calls
    // onUpdate too.
    EXPECT_EQ(updates, 60);
    EXPECT_FALSE(t.isActive());
    // Extra frames after the end show that onComplete does not fire a second time.
    driver.run(5);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItEnds) {
    float v = 0.0f;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).setDelay(0.5f).setEase(Ease::Linear);
    driver.runFor(0.25f);
    // Halfway through the tween the value is then (3 + 1) / 2 = 2. A start value read on creation
    // would give 0.5 instead.
    v = 3.0f;  // the start value is read when the delay ends
    driver.runFor(0.25f);
    driver.runFor(0.25f);
    EXPECT_NEAR(v, 2.0f, 0.05f);
    // The tween ends 1 s after its creation; 0.3 s brings the total to 1.05 s, a little past that.
    driver.runFor(0.3f);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheLoopCountSays) {
    struct Case {
        // Each single pass counts as one loop, so a yoyo that goes out and back takes two. An even
        // count therefore ends at the start value 0 and an odd one at 10, while Restart ends at
        // 10.
        int loops;
        LoopType type;
        float expectedEnd;
    };
    const Case cases[] = {{1, LoopType::Yoyo, 10.0f}, {2, LoopType::Yoyo, 0.0f}, {3, LoopType::Yoyo, 10.0f},
                          {4, LoopType::Yoyo, 0.0f},  {3, LoopType::Restart, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " loops");
        float v = 0.0f;
        int completes = 0;
        Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 0.5f)
                      .setEase(Ease::Linear)
                      .setLoops(c.loops, c.type)
                      .onComplete([&] { ++completes; });
        // This stops in the middle of the last pass, for example at 1.25 s of 1.5 s with three
        // loops. The value there is 5 in either direction, so one expectation fits all the cases.
        driver.runFor(0.5f * c.loops - 0.25f);
        EXPECT_TRUE(t.isActive());
        EXPECT_NEAR(v, 5.0f, 0.2f) << "half way through the last loop";
        driver.runFor(0.25f);
        EXPECT_FLOAT_EQ(v, c.expectedEnd);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.isActive());
    }
}

TEST_F(TweenTest, YoyoGoesOutAndBackWithinEachPair) {
    float v = 0.0f;
    // A count of -1 repeats without end, which is why the tween is still counted as active after 4
    // s.
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo);
    std::vector<float> samples;
    for (int i = 0; i < 8; ++i) {
        driver.runFor(0.5f);
        samples.push_back(v);
    }
    const float expected[] = {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(samples[i], expected[i], 0.02f) << "sample " << i;
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, SequencePlaysItemsInTurnWithCallbacks) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Sequence seq;
    // The timeline: a runs from 0 to 0.5 s with c beside it until 0.25 s, then the first callback,
    // a pause until 0.75 s, b until 1.25 s, and the second callback. The total is 1.25 s, since
    // callbacks take no time.
    seq.append(Tweens::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 0.5f).setEase(Ease::Linear))
        .join(Tweens::To([&] { return c; }, [&](float x) { c = x; }, 4.0f, 0.25f).setEase(Ease::Linear))
        .appendCallback([&] { j.push_back("after a"); })
        .appendInterval(0.25f)
        .append(Tweens::To([&] { return b; }, [&](float x) { b = x; }, 2.0f, 0.5f).setEase(Ease::Linear))
        .appendCallback([&] { j.push_back("after b"); })
        .onComplete([&] { j.push_back("done"); });
    // Three tweens were made by To, yet only the sequence counts: once appended or joined they no
    // longer run on their own.
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the parts belong to the sequence

    driver.runFor(0.25f);
    EXPECT_NEAR(a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(c, 4.0f);  // joined: ran alongside a
    EXPECT_FLOAT_EQ(b, 0.0f);
    // The total is now 0.75 s, the very end of the interval, so b has not moved noticeably yet.
    driver.runFor(0.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.0f, 1e-3f);  // the interval
    EXPECT_EQ(j, (Journal{"after a"}));
    driver.runFor(0.25f);
    EXPECT_NEAR(b, 1.0f, 0.05f);
    driver.runFor(0.3f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    // The callback at the end of the last pass comes before the sequence's own onComplete.
    EXPECT_EQ(j, (Journal{"after a", "after b", "done"}));
    EXPECT_FALSE(seq.tween().isActive());
}

TEST_F(TweenTest, RestartingSequenceReplaysFromTheCapturedStart) {
    float v = 1.0f;
    int pings = 0;
    Sequence seq;
    // One pass lasts 0.5 s, so three take 1.5 s. The start value 1 is captured in the first pass;
    // reading it anew in the second would find 3 and leave nothing to move.
    seq.append(Tweens::To([&] { return v; }, [&](float x) { v = x; }, 3.0f, 0.5f).setEase(Ease::Linear))
        .appendCallback([&] { ++pings; })
        .setLoops(3);
    driver.runFor(0.75f);
    EXPECT_NEAR(v, 2.0f, 0.05f);  // second pass started again from 1
    EXPECT_EQ(pings, 1);
    // 1.75 s in total is past the end at 1.5 s, so there is one ping per pass and no more.
    driver.runFor(1.0f);
    EXPECT_FLOAT_EQ(v, 3.0f);
    EXPECT_EQ(pings, 3);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int completedA = 0, completedB = 0;
    Tweens::Move(a->transform(), {10, 0, 0}, 1.0f).onComplete([&] { ++completedA; });
    Tweens::Scale(a->transform(), {2, 2, 1}, 1.0f);
    Tweens::Move(b->transform(), {0, 10, 0}, 1.0f).onComplete([&] { ++completedB; });
    driver.runFor(0.25f);
    EXPECT_TRUE(Tweens::IsTweening(&a->transform()));

    // Move and Scale share the target, so both are killed and counted. Passing true first brings
    // them to their end values and runs onComplete.
    EXPECT_EQ(Tweens::Kill(&a->transform(), true), 2);
    EXPECT_EQ(completedA, 1);
    EXPECT_EQ(a->transform().position(), Vector3(10, 0, 0));
    EXPECT_EQ(a->transform().localScale(), Vector3(2, 2, 1));
    EXPECT_FALSE(Tweens::IsTweening(&a->transform()));

    float yBefore = b->transform().position().y;
    // Without the second argument the object stays where the tween left it and onComplete is not
    // called.
    EXPECT_EQ(Tweens::Kill(&b->transform()), 1);
    driver.runFor(1.0f);
    EXPECT_EQ(completedB, 0);
    EXPECT_FLOAT_EQ(b->transform().position().y, yBefore);
    // Nothing is left for this target, so a repeated kill returns 0 and is no error.
    EXPECT_EQ(Tweens::Kill(&b->transform()), 0);
}

TEST_F(TweenTest, KillAllStopsEverythingIncludingSequences) {
    float v = 0.0f;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    Sequence seq;
    // The callback would be due after 1 s. The 2 s run below goes past that, so a sequence that
    // survived KillAll would fail the test here.
    seq.appendInterval(1.0f).appendCallback([] { ADD_FAILURE() << "killed sequence fired"; });
    // The sequence counts as one, next to the plain tween. No frame has run yet, so v must still
    // be 0 at the end.
    EXPECT_EQ(Tweens::KillAll(), 2);
    driver.runFor(2.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, RotationRunsPastFullTurnsOrTakesTheShortWay) {
    GameObject* spinner = GameObject::Create("spinner");
    std::vector<float> seen;
    // The angle is recorded on each update because rotationZ() reads back within one turn: the end
    // value alone could not tell 720° from no turn at all.
    Tweens::RotateZ(spinner->transform(), 720.0f, 1.0f).setEase(Ease::Linear).onUpdate([&] {
        seen.push_back(spinner->transform().rotationZ());
    });
    driver.runFor(0.25f);
    EXPECT_NEAR(spinner->transform().rotationZ(), 180.0f, 1.0f);
    driver.runFor(0.75f);
    // Two whole turns: the angle wrapped around 360 twice on the way.
    int wraps = 0;
    // A reading lower than the one before marks a wrap. The first comes at 360, the second at the
    // very end, where 720 reads as 0, so the last update has to be recorded too.
    for (std::size_t i = 1; i < seen.size(); ++i)
        if (seen[i] < seen[i - 1]) ++wraps;
    EXPECT_EQ(wraps, 2);

    GameObject* needle = GameObject::Create("needle");
    needle->transform().setRotationZ(350.0f);
    // Passing false takes the shorter way: 20° up from 350 to 370, which is at 360 halfway.
    // Turning down to 10 would be at 180 by then.
    Tweens::RotateZ(needle->transform(), 10.0f, 1.0f, false).setEase(Ease::Linear);
    driver.runFor(0.5f);
    EXPECT_NEAR(needle->transform().rotationZ(), 0.0f, 0.5f) << "through 360, not back through 180";
}

TEST_F(TweenTest, DestroyedTargetStopsItsTweenQuietly) {
    GameObject* obj = GameObject::Create("moving");
    int completes = 0;
    Tween t = Tweens::Move(obj->transform(), {5, 5, 0}, 1.0f).onComplete([&] { ++completes; });
    driver.runFor(0.25f);
    // Destroying the target ends the tween without completing it, so the handle turns inactive and
    // onComplete stays silent.
    GameObject::Destroy(obj);
    driver.runFor(1.0f);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(completes, 0);
    t.kill(true);  // harmless on a finished handle
}

TEST_F(TweenTest, ObjectTargetGuardsGetterSetterTweens) {
    struct Fader : Component {
        float alpha = 1.0f;
    };
    Fader* f = GameObject::Create("fader")->addComponent<Fader>();
    // The lambdas hold a bare pointer, which tells the service nothing about the object's
    // lifetime. setTarget ties the tween to the component, so that it stops with it and IsTweening
    // can find it.
    Tweens::To([f] { return f->alpha; }, [f](float a) { f->alpha = a; }, 0.0f, 1.0f).setTarget(f);
    EXPECT_TRUE(Tweens::IsTweening(f));
    driver.runFor(0.25f);
    // Only the component is destroyed here, while the second half destroys the whole object: the
    // guard has to notice both.
    GameObject::Destroy(f);
    driver.runFor(1.0f);  // would write into a freed component without the guard
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    // The same for a getter/setter tween aimed at a transform.
    GameObject* block = GameObject::Create("block");
    Transform* t = &block->transform();
    Tweens::To([t] { return t->localPosition().y; }, [t](float y) { t->setLocalPosition({0, y, 0}); }, -50.0f, 1.0f)
        .setTarget(t);
    EXPECT_TRUE(Tweens::IsTweening(t));
    driver.runFor(0.25f);
    GameObject::Destroy(block);
    driver.runFor(1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, RelativeAndColourAndFade) {
    Vector2 p{1, 1};
    // A relative tween adds its end value to the start: (1, 1) + (2, 3) = (3, 4).
    Tweens::To([&] { return p; }, [&](Vector2 v) { p = v; }, Vector2{2, 3}, 0.5f).setRelative();
    Color c = Color::white();
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color::black(), 0.5f);
    Color sprite{1.0f, 0.5f, 0.25f, 1.0f};
    // Fade takes a whole colour but moves only alpha, so red, green and blue must come back
    // unchanged.
    Tweens::Fade([&] { return sprite; }, [&](Color v) { sprite = v; }, 0.0f, 0.5f);
    driver.runFor(0.5f);
    EXPECT_EQ(p, Vector2(3, 4));
    EXPECT_EQ(c, Color::black());
    EXPECT_EQ(sprite, (Color{1.0f, 0.5f, 0.25f, 0.0f}));
}

TEST_F(TweenTest, RealTimeTweenRunsWhileGameTimeIsFrozen) {
    float window = 0.0f, world = 0.0f;
    // setUpdate(true) puts the tween on real time, so a time scale of 0 does not hold it.
    Tweens::To([&] { return window; }, [&](float x) { window = x; }, 1.0f, 0.3f).setUpdate(true);
    Tweens::To([&] { return world; }, [&](float x) { world = x; }, 1.0f, 0.3f);
    // Time is frozen before the first frame, so the game-time tween must not leave 0.
    Time::setTimeScale(0.0f);
    driver.runFor(0.5f);
    EXPECT_FLOAT_EQ(window, 1.0f);
    EXPECT_FLOAT_EQ(world, 0.0f);
}

TEST_F(TweenTest, CallbackKillingItsOwnTweenOrMakingNewOnesIsSafe) {
    float v = 0.0f, w = 0.0f;
    // Declared ahead of the tween so that the callback can capture it by reference; it holds the
    // handle by the time a frame runs the callback.
    Tween self;
    self = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).onUpdate([&] {
        if (v > 0.2f) {
            // Killing with true takes v straight to 1, from inside the service's own update of
            // that tween. A plain kill would leave v a little above 0.2.
            self.kill(true);
            // A tween started during the update must survive it and run to its end in later
            // frames.
            Tweens::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 0.1f);
        }
    });
    driver.runFor(1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_FLOAT_EQ(w, 1.0f);
}

TEST_F(TweenTest, KillAllFromInsideATweenCallbackIsSafe) {
    // As a scene load through the catalogue does, from a window's onComplete.
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // The tween on a ends after 0.1 s and clears the service while b and c are still running, so
    // the update in progress has to cope with its tweens vanishing.
    Tweens::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 0.1f).onComplete([] { Tweens::KillAll(); });
    Tweens::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f);
    Tweens::To([&] { return c; }, [&](float x) { c = x; }, 1.0f, 1.0f);
    driver.runFor(0.2f);
    // Taken after the kill at about 0.1 s. Another second would carry b to 1 if its tween were
    // still alive, so an unchanged value shows that it stopped.
    float frozenB = b;
    driver.runFor(1.0f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, frozenB);
    EXPECT_LT(c, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
