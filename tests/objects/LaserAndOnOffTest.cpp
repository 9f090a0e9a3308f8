// On/off objects: the example cycle and its indicator blinks, settings that
// cannot cycle; lasers: the cut at an obstacle, the authored length, the
// texture flow per second.
#include "objects/Laser.h"
#include "objects/OnOffObject.h"

#include <cmath>

#include "objects/ObjectsFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/LineRenderer.h"

namespace {

/// Timings are read per frame: two frames of slack (s).
constexpr float SLACK = 2.0f / 60.0f + 1e-4f;

// One switch of the object or its indicator, as seen at the end of a frame.
struct Change {
    std::string what;  ///< "on", "off", "indicator", "hidden"
    float at;          ///< level time, s
};

// Builds a level with one switching object and records when it and its indicator change. Both
// pointers are filled when the level function runs, so tests use them after loadLevel.
class OnOffWorld : public ObjectsWorld {
protected:
    OnOffObject* onOff = nullptr;
    GameObject* ind = nullptr;

    std::function<void()> level(float on, float off, float indicatorTime, bool startAsOff, float initialDelay = 0.0f) {
        // Captures the settings by value, because the returned function runs after this call's
        // parameters are gone.
        return flatLevel([=, this] {
            GameObject* obj = GameObject::Create("Blinker");
            // Kept inactive until all settings are in place, so that activation at the end of the
            // function finds the durations and the indicator already set.
            obj->setActive(false);
            ind = GameObject::Create("Indicator");
            ind->setActive(false);
            onOff = obj->addComponent<OnOffObject>();
            onOff->onDuration = on;
            onOff->offDuration = off;
            onOff->indicatorDuration = indicatorTime;
            onOff->startAsOff = startAsOff;
            onOff->initialDelay = initialDelay;
            onOff->indicator = ind;
            obj->setActive(true);
        });
    }

    /// Frames until level time `until`, noting every change of the object and the indicator.
    std::vector<Change> watch(float untilTime) {
        std::vector<Change> out;
        // The states before the first frame are the baseline: whatever was switched during loading
        // is not reported as a change.
        bool objOn = onOff->gameObject().activeSelf();
        bool indOn = ind->activeSelf();
        while (levelTime() < untilTime) {
            frame();
            // Compares once per frame, so something that flips twice within a frame leaves no
            // entry. The object is looked at before the indicator; changes of both in one frame
            // are listed in that order, as "on" then "hidden" at 3.0 s.
            if (onOff->gameObject().activeSelf() != objOn) {
                objOn = !objOn;
                out.push_back({objOn ? "on" : "off", levelTime()});
            }
            if (ind->activeSelf() != indOn) {
                indOn = !indOn;
                out.push_back({indOn ? "indicator" : "hidden", levelTime()});
            }
        }
        return out;
    }
};

TEST_F(OnOffWorld, ExampleCycleWithIndicatorAndThreeBlinks) {
    // On 2 s, off 3 s, indicator 1 s: the object goes off at 0, the indicator shows at 3 - 1 = 2,
    // the object returns at 3 and goes off again at 3 + 2 = 5. The period is 5 s, so the second
    // round shows at 7 and returns at 8.
    loadLevel(level(2.0f, 3.0f, 1.0f, false));
    // Ends 0.2 s after the last expected change and well before the next one, due at 10 s.
    const std::vector<Change> got = watch(8.2f);
    const float blink = OnOffObject::BLINK_TIME / OnOffObject::BLINK_STEPS;  // 1/12 s per step
    // Six blink steps of 1/12 s fill the last half second, from 2.5 to 3.0. The final "indicator"
    // entry needs a frame of its own before the object comes on, since showing and hiding within
    // one frame would go unseen.
    const std::vector<Change> want{
        {"off", 0.0f},
        {"indicator", 2.0f},
        {"hidden", 2.5f + blink}, {"indicator", 2.5f + 2 * blink},
        {"hidden", 2.5f + 3 * blink}, {"indicator", 2.5f + 4 * blink},
        {"hidden", 2.5f + 5 * blink}, {"indicator", 3.0f},  // the blink ends shown
        {"on", 3.0f}, {"hidden", 3.0f},
        {"off", 5.0f},
        {"indicator", 7.0f},
        {"hidden", 7.5f + blink}, {"indicator", 7.5f + 2 * blink},
        {"hidden", 7.5f + 3 * blink}, {"indicator", 7.5f + 4 * blink},
        {"hidden", 7.5f + 5 * blink}, {"indicator", 8.0f},
        {"on", 8.0f}, {"hidden", 8.0f},
    };
    std::string seen;
    for (const Change& c : got) seen += c.what + "@" + std::to_string(c.at) + " ";
    // Stops here on a mismatch, because the loop indexes both lists by the expected size.
    ASSERT_EQ(got.size(), want.size()) << "seen: " << seen;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].what, want[i].what) << i << ": " << seen;
        // The slack of about 0.033 s is less than half a blink step of 0.083 s, so a change cannot
        // pass for its neighbour.
        EXPECT_NEAR(got[i].at, want[i].at, SLACK) << i << ": " << seen;
    }
}

TEST_F(OnOffWorld, StartingOffWithAShortDelayShowsTheIndicatorAtOnce) {
    // The delay of 0.5 s is shorter than the indicator's 1 s, which would put its start at -0.5 s.
    loadLevel(level(1.0f, 3.0f, 1.0f, true, 0.5f));
    EXPECT_FALSE(onOff->gameObject().activeSelf());
    frame();
    EXPECT_TRUE(ind->activeSelf()) << "initialDelay − indicatorDuration is below 0: shown at once";
    const std::vector<Change> got = watch(0.6f);
    ASSERT_FALSE(got.empty());
    // The indicator is already showing when watching begins, so "on" as the first entry also means
    // it did not blink or hide beforehand.
    EXPECT_EQ(got.front().what, "on");
    EXPECT_NEAR(got.front().at, 0.5f, SLACK);
}

TEST_F(OnOffWorld, IndicatorNotShorterThanTheOffTimeIsRefusedBeforeAnythingIsScheduled) {
    // Off time and indicator time are equal here, which pins the boundary: the indicator must be
    // strictly shorter.
    loadLevel(level(1.0f, 1.0f, 1.0f, true));
    // Four seconds would hold two full cycles of 1 s on and 1 s off, so a schedule that started
    // would be noticed.
    const std::vector<Change> got = watch(4.0f);
    EXPECT_TRUE(got.empty()) << "the object stays off and its indicator never shows";
    // No delayed call may be left pending either, which the unchanged states alone would not
    // prove.
    EXPECT_FALSE(onOff->isInvoking());
}

// Provides a laser put together by hand, with its collider, core line and end piece, so that each
// test can read how these follow the beam's length.
class LaserWorld : public ObjectsWorld {
protected:
    // Creates the laser at (10, 2) with an upright beam. With cut set, obstacles decide the
    // length; otherwise the given length is used. Tests move or turn the result afterwards.
    Laser* laser(bool cut, float length) {
        GameObject* obj = GameObject::Create("Laser");
        // Inactive while its parts are attached, so the laser is activated with its line, end
        // piece and settings assigned.
        obj->setActive(false);
        obj->transform().setPosition({10.0f, 2.0f, 0.0f});
        obj->setLayer(LayerMask::NameToLayer("Laser"));
        // The width of 0.5 is to survive, while the height of 1 is a starting value that the
        // beam's length replaces.
        obj->addComponent<BoxCollider2D>(Vector2{0.5f, 1.0f});
        auto* l = obj->addComponent<Laser>();
        GameObject* core = GameObject::Create("Core");
        core->transform().setParent(&obj->transform(), false);
        auto* lr = core->addComponent<LineRenderer>();
        lr->setStartWidth(0.5f);
        l->innerLR = lr;
        GameObject* end = GameObject::Create("End");
        end->transform().setParent(&obj->transform(), false);
        l->laserHolderEnd = end;
        l->hitObstacle = cut;
        l->length = length;
        obj->setActive(true);
        return l;
    }
};

TEST_F(LaserWorld, BeamStopsAtTheFirstObstacleOrRunsItsFullLength) {
    // Filled by the level function through references, so they are valid once playLevel has built
    // the level.
    Laser* cut = nullptr;
    Laser* free = nullptr;
    Laser* authored = nullptr;
    playLevel(flatLevel([&] {
        cut = laser(true, 0.0f);
        LevelSetup::addGround("Ceiling", {8.0f, 5.0f}, {12.0f, 6.0f});  // 3 units above the emitter
        free = laser(true, 0.0f);
        // Moved to x = 30, clear of the ceiling that spans x 8 to 12, so that nothing blocks this
        // beam.
        free->transform().setPosition({30.0f, 2.0f, 0.0f});
        authored = laser(false, 7.0f);
        authored->transform().setPosition({-30.0f, 2.0f, 0.0f});
    }));
    frames(2);
    EXPECT_NEAR(cut->currentLength(), 3.0f, 1e-3f);
    auto* box = cut->getComponent<BoxCollider2D>();
    EXPECT_NEAR(box->size().x, 0.5f, 1e-5f);
    EXPECT_NEAR(box->size().y, 3.0f, 1e-3f);
    // The collider reaches from the emitter to the beam's end, so its centre lies at half the
    // length: 3 / 2 = 1.5.
    EXPECT_NEAR(box->offset().y, 1.5f, 1e-3f);
    // The end piece and the line's second point must follow the same cut, or the drawn beam and
    // the deadly area would differ.
    EXPECT_NEAR(cut->laserHolderEnd->transform().localPosition().y, 3.0f, 1e-3f);
    EXPECT_NEAR(cut->innerLR->getPosition(1).y, 3.0f, 1e-3f);
    EXPECT_NEAR(free->currentLength(), 100.0f, 1e-3f) << "nothing in the way: lengthForHitObstacle";
    EXPECT_NEAR(authored->currentLength(), 7.0f, 1e-5f) << "without hitObstacle it is never measured";
}

TEST_F(LaserWorld, ABeamHangingFromABoxStartsAtItsEmitterAndKills) {
    // The emitter sits exactly on the underside of the roof box it hangs from,
    // 6 units over the floor, its beam pointing down: the roof must not cut it.
    struct Case {
        const char* what;
        float below;  ///< emitter under the roof's underside, units
    };
    // Zero puts the emitter exactly on the roof's face, where a measurement could hit the roof at
    // distance 0; 0.25 checks a start in free space.
    const Case cases[] = {{"on the roof's face", 0.0f}, {"a little under it", 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Laser* hanging = nullptr;
        playLevel(flatLevel([&] {
            LevelSetup::addGround("Roof", {6.0f, 6.0f}, {14.0f, 7.0f});
            hanging = laser(true, 0.0f);
            hanging->transform().setPosition({10.0f, 6.0f - c.below, 0.0f});
            // The beam runs along the laser's local up axis, so half a turn points it at the
            // floor.
            hanging->transform().setRotationZ(180.0f);
            hanging->gameObject().setTag("Laser");
        }));
        frames(2);
        // The floor is at height 0, giving 6 units in the first case and 6 - 0.25 = 5.75 in the
        // second.
        EXPECT_NEAR(hanging->currentLength(), 6.0f - c.below, 1e-3f) << "from the emitter down to the floor";
        EXPECT_TRUE(hanging->getComponent<BoxCollider2D>()->isActiveAndEnabled());
        hold(1.0f, false);
        // Waits up to 240 frames, 4 s at 60 frames per second. A result above 0 means the death
        // came within that time.
        ASSERT_GT(until([] { return PlayerController::IsDead; }, 240), 0) << "running into the beam";
        EXPECT_EQ(PlayerController::DeathCause, "laser");
        // The death has to happen near the beam at x = 10, which rules out dying elsewhere in the
        // level.
        EXPECT_NEAR(pos().x, 10.0f, 2.0f);
        // Empties the build list so the next case loads its level into a fresh one.
        SceneManager::ClearBuildList();
    }
}

TEST_F(LaserWorld, PartsDrawnApartFromTheirObjectRideOnItsParentToo) {
    // A lift carries a roof laser (its emitter housing and warning line are
    // objects of their own: they stay when the beam is off) and a switching
    // spike row with its outline indicator 5 units up in one second.
    LevelClassList::install();
    const std::string text = testMap(100, R"(  <object id="1" type="PlayerStart" x="5" y="50"><point/></object>
  <object id="2" type="EndPoint" x="90" y="46" width="2" height="4"/>
  <object id="3" type="Ground" x="0" y="50" width="100" height="4"/>
  <object id="7" type="BottomLimit" x="0" y="58"><point/></object>
  <object id="4" name="Lift" type="MovingObject" x="40" y="40" width="6" height="1"><properties>
   <property name="direction" value="Vertical"/><property name="range" type="float" value="5"/>
   <property name="ease" value="Linear"/><property name="loopDisabled" type="bool" value="true"/></properties></object>
  <object id="5" name="Gate" type="Laser" x="43" y="41"><point/><properties>
   <property name="angle" type="float" value="180"/><property name="hitObstacle" type="bool" value="true"/>
   <property name="aims" type="bool" value="true"/>
   <property name="onOff" type="bool" value="true"/><property name="initialDelay" type="float" value="4"/>
   <property name="offDuration" type="float" value="3"/><property name="indicator" type="bool" value="true"/>
   <property name="indicatorDuration" type="float" value="1"/><property name="parent" type="object" value="4"/></properties></object>
  <object id="6" name="Spikes" type="OnOffObject" x="41" y="38" width="2" height="2"><properties>
   <property name="initialDelay" type="float" value="4"/><property name="offDuration" type="float" value="3"/>
   <property name="indicator" type="bool" value="true"/><property name="indicatorDuration" type="float" value="1"/>
   <property name="parent" type="object" value="4"/></properties></object>)");
    ASSERT_NO_FATAL_FAILURE(playMapText(text, "lift.tmx"));
    // 90 frames are 1.5 s, past the lift's one second of travel; with its loop disabled it then
    // rests at the top.
    frames(90);
    GameObject* gate = GameObject::Find("Gate");
    GameObject* housing = GameObject::Find("Gate Emitter");
    GameObject* spikes = GameObject::Find("Spikes");
    ASSERT_TRUE(gate && housing && spikes);
    // Map rows count downwards and world height upwards: row 41 becomes 60 - 41 = 19, and the lift
    // adds 5, giving (43, 24).
    const Vector2 carried{43.0f, 60.0f - 41.0f + 5.0f};
    EXPECT_NEAR(Vector2::Distance(Vector2(gate->transform().position()), carried), 0.0f, 1e-3f);
    EXPECT_NEAR(Vector2::Distance(Vector2(housing->transform().position()), carried), 0.0f, 1e-3f)
        << "the emitter is drawn where the lift took the beam";
    // Kept as a reference, so the checks after the beam goes off read the same transform in its
    // later state.
    const Transform& warning = gate->getComponent<Laser>()->indicatorLR->transform();
    EXPECT_NEAR(Vector2::Distance(Vector2(warning.position()), carried), 0.0f, 1e-3f);
    GameObject* outline = spikes->getComponent<OnOffObject>()->indicator.get();
    ASSERT_TRUE(outline);
    // Compared with the spikes' own position rather than a fixed point: the outline has to sit on
    // whatever place the lift gave them.
    EXPECT_NEAR(Vector2::Distance(Vector2(outline->transform().position()), Vector2(spikes->transform().position())),
                0.0f, 1e-3f);

    // Off from level time 4, its warning shows from 6: along the aim the beam
    // went off with (it turned towards the player), not the angle it was drawn at.
    Laser* beam = gate->getComponent<Laser>();
    // The warning is due 3 - 1 = 2 s after the beam goes off; 600 frames, or 10 s, leave ample
    // room for that.
    ASSERT_GT(until([&] { return beam->indicatorLR->gameObject().activeInHierarchy(); }, 600), 0);
    frame();
    // Without this turn the next check would also pass for a warning still at its drawn angle, and
    // so prove nothing.
    EXPECT_GT(std::fabs(gate->transform().rotationZ() - 180.0f), 1.0f) << "the laser aimed before it went off";
    EXPECT_NEAR(warning.rotationZ(), gate->transform().rotationZ(), 1e-3f);
    // Turning must not shift the warning off the carried emitter.
    EXPECT_NEAR(Vector2::Distance(Vector2(warning.position()), carried), 0.0f, 1e-3f);
}

TEST_F(LaserWorld, TextureFlowsPerSecondAndWraps) {
    Laser* l = nullptr;
    playLevel(flatLevel([&] { l = laser(false, 5.0f); }));
    // Read once the level runs, so flow during loading does not count towards the measured second.
    const float before = l->textureOffset();
    frames(60);
    EXPECT_NEAR(l->textureOffset() - before, l->textureOffsetIncrementVal, 1e-3f) << "one second of flow";
    // 6000 per second is 100 in a single frame of 1/60 s.
    l->textureOffsetIncrementVal = 100.0f * 60.0f;  // past the wrap within one frame
    frame();
    // On passing the limit the offset restarts at exactly the negative limit; the overshoot is not
    // carried over.
    EXPECT_FLOAT_EQ(l->textureOffset(), -Laser::TEXTURE_OFFSET_WRAP);
}

}  // namespace
