// Game time, fixed steps under different time scales, and frame deltas.
#include "CoreFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {

using TimeTest = CoreTest;

// Counts fixed steps and notes the game time each one sees. It also checks that deltaTime gives
// the fixed delta within a step, whatever the frame's own delta is.
struct StepCounter : Component {
    int steps = 0;
    std::vector<float> stepTimes;
    void fixedUpdate() override {
        ++steps;
        stepTimes.push_back(Time::time());
        EXPECT_TRUE(Time::inFixedTimeStep());
        EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
    }
};

TEST_F(TimeTest, FixedStepsFollowTheTimeScale) {
    struct Case {
        float scale;
        int frames;
        int expectedSteps;
    };
    // Steps are frames times scale, rounded down: 7 frames at 0.25 make 1.75 steps, so one has run
    // and the rest is carried over.
    const Case cases[] = {{1.0f, 60, 60}, {0.5f, 60, 30}, {0.0f, 60, 0}, {2.0f, 30, 60}, {0.25f, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.scale);
        // SetUp runs once per test, not per case, so the clock, the scale and the last counter are
        // cleared here.
        FrameLoop::instance().resetForTests();
        auto* counter = GameObject::Create("c")->addComponent<StepCounter>();
        Time::setTimeScale(c.scale);
        driver.run(c.frames);
        EXPECT_EQ(counter->steps, c.expectedSteps);
        // Game time follows the scale, while unscaled time and the frame count do not.
        EXPECT_NEAR(Time::time(), c.frames * (1.0f / 60.0f) * c.scale, 1e-4);
        EXPECT_NEAR(Time::unscaledTime(), c.frames / 60.0f, 1e-4);
        EXPECT_EQ(Time::frameCount(), c.frames);
    }
}

TEST_F(TimeTest, HalfScaleStepsEveryOtherFrameAndTimeIsTheStepsTime) {
    auto* counter = GameObject::Create("c")->addComponent<StepCounter>();
    Time::setTimeScale(0.5f);
    std::vector<int> stepsAfterFrame;
    for (int i = 0; i < 6; ++i) {
        driver.step();
        stepsAfterFrame.push_back(counter->steps);
    }
    // Each frame adds half a step, so a step falls due on frames 2, 4 and 6.
    EXPECT_EQ(stepsAfterFrame, (std::vector<int>{0, 1, 1, 2, 2, 3}));
    ASSERT_EQ(counter->stepTimes.size(), 3u);
    // Within a step, time reads as a multiple of the fixed delta: 1/60, 2/60, 3/60.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(counter->stepTimes[i], (i + 1) / 60.0f);
}

TEST_F(TimeTest, LongFrameIsClampedAndScaled) {
    auto* counter = GameObject::Create("c")->addComponent<StepCounter>();
    Time::setTimeScale(0.5f);
    // The clamp to 1/3 s comes before the scale: 1/3 x 0.5 = 1/6 s, ten steps. Scaling first would
    // give 1 s, clamped to 1/3 s and twenty steps.
    FrameLoop::instance().runFrame(2.0f);  // a hitch: 2 s between frames
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 6.0f);
    EXPECT_EQ(counter->steps, 10);
}

TEST_F(TimeTest, BadSettingsAreRefusedWithAWarning) {
    LogCapture log;
    Time::setTimeScale(-1.0f);
    // Comparisons with NaN are false, so a plain test for negative values would let it through.
    Time::setTimeScale(std::nanf(""));
    Time::setFixedDeltaTime(0.0f);
    Time::setMaximumDeltaTime(-2.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3.0f);
    // One warning for each refused setter; the old values stay in force.
    EXPECT_EQ(log.entries().size(), 4u);
    EXPECT_TRUE(log.contains(LogKind::Warning, "-1"));
}

TEST_F(TimeTest, SameRunTwiceGivesTheSameBits) {
    auto run = [this] {
        FrameLoop::instance().resetForTests();
        struct Integrator : Component {
            float x = 0.0f, v = 1.0f;
            void fixedUpdate() override {
                v += -9.81f * Time::deltaTime();
                x += v * Time::deltaTime();
            }
            // Mixes half and full frames, so the remainder carried between fixed steps takes part
            // in the comparison.
            void update() override { Time::setTimeScale(Time::frameCount() % 3 == 0 ? 0.5f : 1.0f); }
        };
        auto* it = GameObject::Create("i")->addComponent<Integrator>();
        driver.run(500);
        // Returned by value, because the next run's reset destroys the component.
        return std::make_pair(it->x, Time::time());
    };
    auto first = run();
    auto second = run();
    // Compares bits, which is stricter than ==: 0.0 and -0.0 would differ here.
    EXPECT_EQ(std::memcmp(&first.first, &second.first, sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(&first.second, &second.second, sizeof(float)), 0);
}

}  // namespace
