// Rotating and scaling objects: quarter turns across 360° without drift, the
// instant jumps and their refused zero delay, whole turns, the height pulse
// and the end it grows from.
#include "objects/RotatingObjects.h"

#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "objects/ObjectsFixture.h"

namespace {

// Builds an object with one component and hands that component to set while the object is still
// inactive, so the values set writes are in place before activation. Setting them after
// setActive(true) would let the component start from its defaults.
template <class T>
T* addTo(const char* name, const std::function<void(T&)>& set) {
    GameObject* obj = GameObject::Create(name);
    obj->setActive(false);
    T* c = obj->addComponent<T>();
    set(*c);
    obj->setActive(true);
    return c;
}

// Local angle in degrees, which reads back from 0 up to 360: a turn to −90° shows as 270, so the
// expected values below are written in that form.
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
    // Set only from frames inside a turn or rest. The frame that completes a turn may drop from
    // near 360 to 0, so the loop leaves it out of this check.
    bool backwards = false;
    float last = z(r);
    while (r->turns() < 1000) {
        frame();
        const float now = z(r);
        // Within a turn the angle only grows (270 → 360 forward, never 270 → 0 back).
        if (r->turns() == seen && now < last - 1e-3f) backwards = true;
        if (r->turns() != seen) {
            seen = r->turns();
            // Computed from the turn count rather than from the previous angle, so an error
            // carried from turn to turn would show. Turn 1 gives 360, which is 0; turn 2 gives 90;
            // turn 1000 gives 90270, which is 270 again.
            const float expect = std::fmod(270.0f + 90.0f * static_cast<float>(seen), 360.0f);
            ASSERT_FLOAT_EQ(now, expect) << "after turn " << seen;
        }
        last = now;
        // A turn and its rest take 0.1 s, so 1000 turns need about 100 s; an arm that stalls fails
        // here instead of looping for ever.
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
    // Stops between the third jump at 2.0 s and the one due at 2.5 s.
    while (levelTime() < 2.2f) {
        frame();
        // Exact comparison, so even a tiny movement between jumps adds an entry and breaks the
        // count below.
        if (z(r) != last) jumps.emplace_back(levelTime(), z(r));
        last = z(r);
    }
    // Must be fatal, because the loop below indexes three entries.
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
    // Clockwise lowers the angle, and adding 720 keeps the fmod argument positive after a wrap:
    // from 30 to 300 gives 450, which is 90° turned. This works while less than a whole turn
    // passes; 30 frames make about 90°.
    EXPECT_NEAR(std::fmod(a0 - z(r) + 720.0f, 360.0f), 180.0f * (levelTime() - t0), 0.01f);
}

TEST_F(Rotating, HeightPulsesBetweenItsSizeAndScaleTo) {
    ScalingObject* s = nullptr;
    loadLevel(flatLevel([&] {
        s = addTo<ScalingObject>("Wall", [](ScalingObject& c) {
            c.initialDelay = 0.0f;
            // Set before activation, so the pulse starts from 0.5 and not from a scale of 1. The
            // peak of 2 checked below is the component's default.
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

struct PivotCase {
    const char* name;
    float tiledY;       ///< the 2 × 1 spike row's top in the map (y grows down; the floor's top is 50, the roof's bottom 40)
    const char* pivot;  ///< the map's pivot, "" for none (the default)
    // World y is 60 minus map y, so a row at map 45 spans 14 to 15. Growing to height 4 about its
    // centre 14.5 gives 12.5 to 16.5; with its top held it gives 11 to 15.
    float bottomAtFull, topAtFull;  ///< world y of the row's box at full size (map height 60)
};

class GrowthPivot : public ObjectsWorld, public ::testing::WithParamInterface<PivotCase> {};

TEST_P(GrowthPivot, AScalingRowGrowsOutOfWhatItRestsOn) {
    // Grows to 4 times its height 1 in 0.3 s from level time 0.5 and holds 2 s.
    const PivotCase c = GetParam();
    LevelClassList::install();
    // An empty pivot leaves the property out of the map altogether, so the row gets the default
    // choice.
    const std::string pivot =
        *c.pivot ? fmt::format(R"(<property name="pivot" value="{}"/>)", c.pivot) : std::string();
    const std::string text = testMap(100, fmt::format(R"(  <object id="1" type="PlayerStart" x="5" y="50"><point/></object>
  <object id="2" type="EndPoint" x="90" y="46" width="2" height="4"/>
  <object id="3" type="Ground" x="0" y="50" width="100" height="4"/>
  <object id="4" type="Ground" x="30" y="36" width="20" height="4"/>
  <object id="5" type="BottomLimit" x="0" y="58"><point/></object>
  <object id="6" name="Row" type="ScalingObject" x="40" y="{}" width="2" height="1"><properties>
   <property name="scaleTo" type="float" value="4"/><property name="initialDelay" type="float" value="0.5"/>
   <property name="timeToChangeToMax" type="float" value="0.3"/><property name="maxSizeDuration" type="float" value="2"/>
   {}</properties></object>)",
                                                       c.tiledY, pivot));
    // A fatal failure inside playMapText returns only from that helper; this wrapper ends the test
    // too, before it looks for a row that was never built.
    ASSERT_NO_FATAL_FAILURE(playMapText(text, "pivot.tmx"));
    GameObject* row = GameObject::Find("Row");
    ASSERT_TRUE(row);
    auto* box = row->getComponent<BoxCollider2D>();
    ASSERT_TRUE(box);
    while (levelTime() < 1.2f) frame();
    frames(1);  // the collider follows at the next step
    // Read just after 1.2 s, inside the hold: full size is reached at 0.5 + 0.3 = 0.8 s and lasts
    // until 2.8 s.
    const Bounds b = box->bounds();
    EXPECT_NEAR(b.min().y, c.bottomAtFull, 1e-3f) << "bottom at full size";
    EXPECT_NEAR(b.max().y, c.topAtFull, 1e-3f) << "top at full size";
}

// Map y 50 is world 10 (the floor's top), map 40 world 20 (the roof's bottom).
INSTANTIATE_TEST_SUITE_P(
    Table, GrowthPivot,
    ::testing::Values(PivotCase{"onTheFloorGrowsUp", 49.0f, "", 10.0f, 14.0f},
                      PivotCase{"underTheRoofGrowsDown", 40.0f, "", 16.0f, 20.0f},
                      PivotCase{"floatingGrowsBothWays", 45.0f, "", 12.5f, 16.5f},
                      PivotCase{"onTheFloorAskedForItsCentre", 49.0f, "Centre", 8.5f, 12.5f},
                      PivotCase{"floatingAskedForItsTop", 45.0f, "Top", 11.0f, 15.0f}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
