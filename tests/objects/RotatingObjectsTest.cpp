// Rotating and scaling objects: quarter turns across 360° without drift, the
// instant jumps and their refused zero delay, whole turns, the height pulse.
#include "objects/RotatingObjects.h"

#include <cmath>

#include "objects/ObjectsFixture.h"

namespace {

template <class T>
T* addTo(const char* name, const std::function<void(T&)>& set) {
    GameObject* obj = GameObject::Create(name);
    obj->setActive(false);
    T* c = obj->addComponent<T>();
    set(*c);
    obj->setActive(true);
    return c;
}

float z(const Component* c) { return c->transform().localEulerAngles().z; }

using Rotating = ObjectsWorld;

TEST_F(Rotating, QuarterTurnsCrossThreeSixtyForwardAndNeverDriftOverAThousandTurns) {
    IntervalRotatingObject* r = nullptr;
    loadLevel(flatLevel([&] {
        r = addTo<IntervalRotatingObject>("Arm", [](IntervalRotatingObject& c) {
            c.direction = TurnDirection::AntiClockwise;
            c.time = 0.05f;  // 3 frames per quarter, 3 frames of rest
            c.intervalDelay = 0.05f;
            c.startsFromInterval = 3;
        });
    }));
    EXPECT_FLOAT_EQ(z(r), 270.0f);
    long long seen = 0;
    bool backwards = false;
    float last = z(r);
    while (r->turns() < 1000) {
        frame();
        const float now = z(r);
        // Within a turn the angle only grows (270 → 360 forward, never 270 → 0 back).
        if (r->turns() == seen && now < last - 1e-3f) backwards = true;
        if (r->turns() != seen) {
            seen = r->turns();
            const float expect = std::fmod(270.0f + 90.0f * static_cast<float>(seen), 360.0f);
            ASSERT_FLOAT_EQ(now, expect) << "after turn " << seen;
        }
        last = now;
        ASSERT_LT(levelTime(), 200.0f);
    }
    EXPECT_FALSE(backwards);
}

TEST_F(Rotating, JumpsAQuarterEveryDelayFromItsStart) {
    RotatingIntervalObject* r = nullptr;
    loadLevel(flatLevel([&] {
        r = addTo<RotatingIntervalObject>("Gate", [](RotatingIntervalObject& c) {
            c.delay = 0.5f;
            c.startsFrom = 2;
            c.initialDelay = 1.0f;
        });
    }));
    EXPECT_FLOAT_EQ(z(r), 180.0f);  // −180°
    std::vector<std::pair<float, float>> jumps;  // level time, angle
    float last = z(r);
    while (levelTime() < 2.2f) {
        frame();
        if (z(r) != last) jumps.emplace_back(levelTime(), z(r));
        last = z(r);
    }
    ASSERT_EQ(jumps.size(), 3u);
    const float want[] = {1.0f, 1.5f, 2.0f};
    const float angles[] = {90.0f, 0.0f, 270.0f};  // clockwise from −180
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(jumps[i].first, want[i], 2.0f / 60.0f);
        EXPECT_FLOAT_EQ(jumps[i].second, angles[i]);
    }
}

TEST_F(Rotating, ZeroDelayIsRefusedInsteadOfRepeatingForEver) {
    RotatingIntervalObject* r = nullptr;
    loadLevel(flatLevel([&] {
        r = addTo<RotatingIntervalObject>("Stuck", [](RotatingIntervalObject& c) { c.delay = 0.0f; });
    }));
    frames(120);
    EXPECT_FLOAT_EQ(z(r), 0.0f);
    EXPECT_FALSE(r->isInvoking());
}

TEST_F(Rotating, WholeTurnsClockwiseAtHalfATurnPerSecond) {
    RotatingObject* r = nullptr;
    loadLevel(flatLevel([&] {
        r = addTo<RotatingObject>("Saw", [](RotatingObject& c) { c.time = 2.0f; });
    }));
    until([] { return player() && player()->isActive; }, 120);
    const float t0 = levelTime();
    const float a0 = z(r);
    frames(30);
    EXPECT_NEAR(std::fmod(a0 - z(r) + 720.0f, 360.0f), 180.0f * (levelTime() - t0), 0.01f);
}

TEST_F(Rotating, HeightPulsesBetweenItsSizeAndScaleTo) {
    ScalingObject* s = nullptr;
    loadLevel(flatLevel([&] {
        s = addTo<ScalingObject>("Wall", [](ScalingObject& c) {
            c.initialDelay = 0.0f;
            c.transform().setLocalScale({1.0f, 0.5f, 1.0f});
        });
    }));
    float lo = 10.0f, hi = 0.0f;
    while (levelTime() < 7.5f) {
        frame();
        lo = std::min(lo, s->transform().localScale().y);
        hi = std::max(hi, s->transform().localScale().y);
        EXPECT_FLOAT_EQ(s->transform().localScale().x, 1.0f);
    }
    EXPECT_NEAR(hi, 2.0f, 1e-4f);
    EXPECT_NEAR(lo, 0.5f, 1e-4f) << "shrinks back to the height it had";
}

}  // namespace
