/*
 * Turns or stretches level objects over time: steady whole turns, eased quarter turns with pauses,
 * instant quarter jumps, and height changes about a pivot. Each awake sets or records the starting
 * pose, then books the first step at a level time through LevelController; from there tweens,
 * invoke or invokeRepeating carry the motion on. Callbacks hold a Ref to their component and test
 * it, since they can run after the component is gone. The build functions copy map settings into
 * components while the object is inactive, and levelClass ties settings and build function
 * together.
 */
#include "objects/RotatingObjects.h"

#include <cmath>

#include "level/LevelController.h"
#include "levelfiles/LevelBuild.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "objects/AutoRotator.h"
#include "objects/ObjectBuild.h"
#include "platform/core/Log.h"

namespace {

const char* const ROTATE_CALL = "rotate";
const char* const CHANGE_SIZE_CALL = "changeSize";

// Angles grow anticlockwise, so a clockwise turn is a negative change.
float sense(TurnDirection d) { return d == TurnDirection::Clockwise ? -1.0f : 1.0f; }

float localZ(const Transform& t) { return t.localEulerAngles().z; }
void setLocalZ(Transform& t, float z) {
    Vector3 e = t.localEulerAngles();
    e.z = z;
    t.setLocalEulerAngles(e);
}

/// A whole number of quarter turns as an angle in [0, 360): exact, so no drift however many turns.
float quarterAngle(long long quarters) {
    // The remainder keeps the sign of its left operand, so 4 is added and the remainder taken
    // again: -1 becomes 3 (270 degrees) and 5 becomes 1 (90 degrees).
    const long long q = ((quarters % 4) + 4) % 4;
    return static_cast<float>(q) * QUARTER_TURN;
}

}  // namespace

// ---------------------------------------------------------------- RotatingObject

void RotatingObject::awake() {
    // Recorded before the starting angle is applied, because an object riding on this one would
    // turn along with it and the wrong rotation would be kept.
    if (GameObject* keep = maintainRotationOf.get()) initialRotationOf = keep->transform().rotationZ();
    setLocalZ(transform(), startsFrom);
    // The negated comparison refuses NaN as well as times that are too short. The object keeps its
    // starting angle.
    if (!(time >= MIN_TURN_TIME)) {
        Log::warningf("RotatingObject \"{}\": time {} s per turn is below {} s; it does not turn", gameObject().name(),
                      time, MIN_TURN_TIME);
        return;
    }
    Ref<RotatingObject> self(this);
    LevelController::SetTimedFunction([self] {
        if (self) self->startTurning();
    }, 0.0f);
}

void RotatingObject::startTurning() {
    Ref<RotatingObject> self(this);
    // The target is one whole turn from here: starting at 30 degrees, a clockwise turn runs to
    // -330 and an anticlockwise one to 390.
    const float from = localZ(transform());
    // Every turn restarts from the same angle: a whole turn later is the same pose, and nothing accumulates.
    spin_ = Tweens::To([self] { return self ? localZ(self->transform()) : 0.0f; },
                       [self](float z) {
                           if (self) setLocalZ(self->transform(), z);
                       },
                       from + sense(direction) * WHOLE_TURN, time)
                .setEase(ease)
                .setLoops(-1, LoopType::Restart)
                .setTarget(static_cast<const Object*>(this));
}

void RotatingObject::lateUpdate() {
    // Undoes the turn passed on by this object but leaves the position alone, so a seat still goes
    // round with the wheel while staying level.
    if (GameObject* keep = maintainRotationOf.get()) keep->transform().setRotationZ(initialRotationOf);
}

// ---------------------------------------------------------------- IntervalRotatingObject

void IntervalRotatingObject::awake() {
    setLocalZ(transform(), quarterAngle(startsFromInterval));
    Ref<IntervalRotatingObject> self(this);
    LevelController::SetTimedFunction([self] {
        if (self) self->intervalRotate();
    }, initialDelay);
}

void IntervalRotatingObject::intervalRotate() {
    // The angle comes from the count of finished turns and is not read back from the transform, so
    // tween rounding cannot add up. Starting at quarter 1 and going clockwise, after two turns
    // from is -1, which is 270 degrees, and the next turn ends at 180.
    const long long from = startsFromInterval + (direction == TurnDirection::Clockwise ? -turns_ : turns_);
    const float start = quarterAngle(from);
    // Through the full quarter, also past 360 (270 → 360, never back to 0 the short way).
    const float end = start + sense(direction) * QUARTER_TURN;
    // The tween reads its starting value from the transform, so the exact angle has to be in place
    // first.
    setLocalZ(transform(), start);
    Ref<IntervalRotatingObject> self(this);
    Tweens::To([self] { return self ? localZ(self->transform()) : 0.0f; },
               [self](float z) {
                   if (self) setLocalZ(self->transform(), z);
               },
               end, time)
        .setEase(ease)
        .setTarget(static_cast<const Object*>(this))
        .onComplete([self, from] {
            if (!self) return;
            // Counted before the next turn is booked, because intervalRotate works out its
            // starting angle from turns_.
            ++self->turns_;
            const long long next = from + (self->direction == TurnDirection::Clockwise ? -1 : 1);
            // Replaces the tween's last value with the exact quarter in [0, 360): after 270 to 360
            // this sets 0, the same pose.
            setLocalZ(self->transform(), quarterAngle(next));
            Ref<IntervalRotatingObject> again = self;
            // Booked only when the turn has ended, so the pause comes on top of the turning time:
            // with time 1 and intervalDelay 1, a turn starts every 2 s.
            self->invoke(ROTATE_CALL, [again] {
                if (again) again->intervalRotate();
            }, self->intervalDelay);
        });
}

// ---------------------------------------------------------------- RotatingIntervalObject

void RotatingIntervalObject::awake() {
    // startsFrom counts clockwise while angles grow anticlockwise, hence the minus: 1 gives 270
    // degrees.
    setLocalZ(transform(), quarterAngle(-startsFrom));
    if (!(delay > 0.0f)) {
        // A repeat every 0 s would run for ever within one frame.
        Log::warningf("RotatingIntervalObject \"{}\": delay {} must be positive; it does not turn", gameObject().name(),
                      delay);
        return;
    }
    Ref<RotatingIntervalObject> self(this);
    LevelController::SetTimedFunction([self] {
        if (!self) return;
        Ref<RotatingIntervalObject> again = self;
        // The first jump comes at once when the level timer fires, the others delay seconds apart:
        // initialDelay 2 and delay 0.5 give jumps at 2, 2.5 and 3 s.
        self->invokeRepeating(ROTATE_CALL, [again] {
            if (again) again->rotate();
        }, 0.0f, self->delay);
    }, initialDelay);
}

void RotatingIntervalObject::rotate() {
    // Rounding to the nearest quarter removes small errors in the angle read back: 269.99 counts
    // as 3 quarters, and a clockwise jump then sets exactly 180.
    const long long quarters = std::lround(localZ(transform()) / QUARTER_TURN);
    setLocalZ(transform(), quarterAngle(quarters + (direction == TurnDirection::Clockwise ? -1 : 1)));
}

// ---------------------------------------------------------------- ScalingObject

void ScalingObject::awake() {
    // The shrinking returns to this scale, so it must be read before the first growth changes it.
    initialYSize = transform().localScale().y;
    // One part of the cycle with a positive length is enough. If all were 0, changeSize would lead
    // back to itself with no time passing.
    if (!(timeToChangeToMax + maxSizeDuration + timeToChangeToMin + minSizeDuration > 0.0f)) {
        Log::warningf("ScalingObject \"{}\": its cycle lasts 0 s; it keeps its size", gameObject().name());
        return;
    }
    Ref<ScalingObject> self(this);
    LevelController::SetTimedFunction([self] {
        if (self) self->changeSize();
    }, initialDelay);
}

// Serves both growth and shrinking: it tweens from the current y scale to the given one, passing
// each value through setScaleY so that the pivot end is corrected at every step, and then runs the
// follow-up.
void ScalingObject::scaleY(float to, float seconds, Ease e, std::function<void()> then) {
    Ref<ScalingObject> self(this);
    Tweens::To([self] { return self ? self->transform().localScale().y : 1.0f; },
               [self](float y) {
                   if (self) self->setScaleY(y);
               },
               to, seconds)
        .setEase(e)
        .setTarget(static_cast<const Object*>(this))
        .onComplete(std::move(then));
}

void ScalingObject::setScaleY(float y) {
    Vector3 s = transform().localScale();
    if (pivot != ScalePivot::Centre) {
        // The pivot end lies half the height times the y scale from the centre
        // along the object's up axis (in its parent's space): move the centre
        // by the change of that distance, so the end stays where it was.
        const float turn = transform().localEulerAngles().z * Mathf::Deg2Rad;
        // The up direction (0, 1) turned by the object's angle: at 90 degrees it is (-1, 0).
        const Vector2 up{-std::sin(turn), std::cos(turn)};
        // With height 2, a y scale going from 1 to 2 and a Bottom pivot, the centre moves up by 1.
        // The bottom was 1 below the centre and is now 2 below it, so it has not moved. A Top
        // pivot moves the centre the other way.
        const float grow = 0.5f * height * (y - s.y) * (pivot == ScalePivot::Bottom ? 1.0f : -1.0f);
        Vector3 p = transform().localPosition();
        // Adds to the current position instead of setting a stored one, so a move made by other
        // code between two steps is kept.
        p.x += up.x * grow;
        p.y += up.y * grow;
        transform().setLocalPosition(p);
    }
    // Overwritten only now, because the shift above needs the old scale in s.y.
    s.y = y;
    transform().setLocalScale(s);
}

// Runs one cycle as a chain in which each step starts the next: grow, hold, shrink to the initial
// scale, hold, then this method again. With the map defaults that takes 0.5 + 3 + 0.5 + 3 = 7 s.
void ScalingObject::changeSize() {
    Ref<ScalingObject> self(this);
    scaleY(scaleTo, timeToChangeToMax, easeForMax, [self] {
        if (!self) return;
        Ref<ScalingObject> s2 = self;
        self->invoke(CHANGE_SIZE_CALL + std::string(" back"), [s2] {
            if (!s2) return;
            Ref<ScalingObject> s3 = s2;
            s2->scaleY(s2->initialYSize, s2->timeToChangeToMin, s2->easeForMin, [s3] {
                if (!s3) return;
                Ref<ScalingObject> s4 = s3;
                s3->invoke(CHANGE_SIZE_CALL, [s4] {
                    if (s4) s4->changeSize();
                }, s3->minSizeDuration);
            });
        }, self->maxSizeDuration);
    });
}

// ---------------------------------------------------------------- map classes

namespace {

SettingSchema directionSetting() {
    return choiceSetting("direction", nameTable(TURN_DIRECTION_NAMES), "sense of turning");
}

GameObject* withSurface(const LevelObject& o) {
    GameObject* obj = ObjectBuild::createInactive(o);
    ObjectBuild::addSurface(*obj, ObjectBuild::surfaceOf(o), o.size);
    return obj;
}

GameObject* buildRotating(const LevelObject& o, LevelBuild& build) {
    GameObject* obj = withSurface(o);
    auto* r = obj->addComponent<RotatingObject>();
    r->direction = static_cast<TurnDirection>(o.getInt("direction"));
    r->time = o.getFloat("time");
    // awake overwrites the local angle with startsFrom, so the map rotation has to be part of it:
    // a rotation of 30 and a startsFrom of 90 begin at 120 degrees.
    r->startsFrom = o.getFloat("startsFrom") + o.rotation;
    r->ease = static_cast<Ease>(o.getInt("ease"));
    // An id of 0 means no such object. The target may be built after this one, so it is looked up
    // in a queued call, which has to run before awake records the target's rotation.
    if (const int id = o.getInt("maintainRotationOf"); id != 0)
        build.later([&build, r, id] { r->maintainRotationOf = build.objectOf(id); });
    return obj;
}

GameObject* buildIntervalRotating(const LevelObject& o, LevelBuild&) {
    GameObject* obj = withSurface(o);
    auto* r = obj->addComponent<IntervalRotatingObject>();
    r->direction = static_cast<TurnDirection>(o.getInt("direction"));
    r->time = o.getFloat("time");
    r->intervalDelay = o.getFloat("intervalDelay");
    r->initialDelay = o.getFloat("initialDelay");
    r->startsFromInterval = o.getInt("startsFromInterval");
    r->ease = static_cast<Ease>(o.getInt("ease"));
    return obj;
}

GameObject* buildRotatingInterval(const LevelObject& o, LevelBuild&) {
    GameObject* obj = withSurface(o);
    auto* r = obj->addComponent<RotatingIntervalObject>();
    r->direction = static_cast<TurnDirection>(o.getInt("direction"));
    r->delay = o.getFloat("delay");
    r->startsFrom = o.getInt("startsFrom");
    r->initialDelay = o.getFloat("initialDelay");
    return obj;
}

/// Map edges closer than this (units) meet: boxes are laid on whole pixels.
constexpr float SAME_EDGE = 0.001f;

/// The end of the scaling object o resting on ground as placed, its box
/// upright: its bottom on a Ground box's top, else its top under a Ground box's
/// bottom; Centre when neither (it floats, and grows both ways).
ScalePivot restingEnd(const LevelObject& o, const LevelFile& level) {
    // Whole turns leave a remainder of 0 and count as upright, so 360 and -360 pass, while 90
    // gives Centre.
    if (std::fmod(std::fabs(o.rotation), WHOLE_TURN) != 0.0f) return ScalePivot::Centre;
    const Vector2 oMin = o.center - o.size * 0.5f, oMax = o.center + o.size * 0.5f;
    bool onFloor = false, underRoof = false;
    for (const LevelObject* g : level.all("Ground")) {
        // The edges below come from centre and size alone, which describes only a box that is not
        // turned.
        if (g->rotation != 0.0f) continue;
        const Vector2 gMin = g->center - g->size * 0.5f, gMax = g->center + g->size * 0.5f;
        // Strict comparisons, so a ground box that merely shares a side edge with the object does
        // not count as being above or below it.
        if (!(gMin.x < oMax.x && gMax.x > oMin.x)) continue;  // not under or over it
        if (std::fabs(gMax.y - oMin.y) < SAME_EDGE) onFloor = true;
        if (std::fabs(gMin.y - oMax.y) < SAME_EDGE) underRoof = true;
    }
    // A box touching both a floor and a roof keeps its bottom in place.
    return onFloor ? ScalePivot::Bottom : underRoof ? ScalePivot::Top : ScalePivot::Centre;
}

GameObject* buildScaling(const LevelObject& o, LevelBuild& build) {
    GameObject* obj = withSurface(o);
    auto* s = obj->addComponent<ScalingObject>();
    // The map's choices are "Base" (the end it rests on) and then the pivots.
    const int choice = o.getInt("pivot");
    // Base takes index 0, so the other choices lie one above their ScalePivot value. The setting
    // names after Base must therefore keep the order of the enum.
    s->pivot = choice == 0 ? restingEnd(o, build.level) : static_cast<ScalePivot>(choice - 1);
    // The height at scale 1, with which setScaleY turns a change of scale into units.
    s->height = o.size.y;
    s->scaleTo = o.getFloat("scaleTo");
    s->initialDelay = o.getFloat("initialDelay");
    s->timeToChangeToMax = o.getFloat("timeToChangeToMax");
    s->maxSizeDuration = o.getFloat("maxSizeDuration");
    s->easeForMax = static_cast<Ease>(o.getInt("easeForMax"));
    s->timeToChangeToMin = o.getFloat("timeToChangeToMin");
    s->minSizeDuration = o.getFloat("minSizeDuration");
    s->easeForMin = static_cast<Ease>(o.getInt("easeForMin"));
    return obj;
}

GameObject* buildAutoRotator(const LevelObject& o, LevelBuild&) {
    GameObject* obj = withSurface(o);
    obj->addComponent<AutoRotator>()->RotationSpeed = o.getFloat("RotationSpeed");
    return obj;
}

// Fills in the fields that the five classes below share, so their lists can end with the settings.
ClassSchema objectClass(ClassSchema c, BuildFunction build) {
    c.stage = BuildStage::Objects;
    c.build = std::move(build);
    c.parentable = true;
    return c;
}

}  // namespace

ClassSchema RotatingObject::levelClass() {
    return objectClass(
        {"RotatingObject", ShapeRule::RectangleOrPoint, 0, -1,
         "turns for ever, one whole turn per time; what rides on it (parent) turns with it",
         {ObjectBuild::surfaceSetting(ObjectBuild::Surface::Blade), directionSetting(),
          objectSetting("maintainRotationOf", "an object riding on it that keeps its own rotation (a seat on a wheel)"),
          floatSetting("time", "1", "seconds per whole turn", MIN_TURN_TIME),
          floatSetting("startsFrom", "0", "starting angle, degrees anticlockwise", 0.0f, WHOLE_TURN),
          ObjectBuild::easeSetting("ease", "Linear", "easing of each whole turn")}},
        buildRotating);
}

ClassSchema IntervalRotatingObject::levelClass() {
    return objectClass({"IntervalRotatingObject", ShapeRule::RectangleOrPoint, 0, -1,
                        "turns a quarter turn with easing, pauses, and repeats",
                        {ObjectBuild::surfaceSetting(ObjectBuild::Surface::Platform), directionSetting(),
                         floatSetting("time", "1", "seconds per quarter turn", 0.0f),
                         floatSetting("intervalDelay", "1", "pause between quarter turns (seconds)", 0.0f),
                         floatSetting("initialDelay", "0", "level time of the first quarter turn (seconds)", 0.0f),
                         intSetting("startsFromInterval", "0", "starting angle in quarter turns anticlockwise", 0.0f,
                                    3.0f),
                         ObjectBuild::easeSetting("ease", "Linear", "easing of each quarter turn")}},
                       buildIntervalRotating);
}

ClassSchema RotatingIntervalObject::levelClass() {
    // startsFrom counts quarter turns clockwise here, unlike startsFromInterval of
    // IntervalRotatingObject, which counts them anticlockwise.
    return objectClass({"RotatingIntervalObject", ShapeRule::RectangleOrPoint, 0, -1,
                        "jumps a quarter turn at once every delay seconds",
                        {ObjectBuild::surfaceSetting(ObjectBuild::Surface::Platform), directionSetting(),
                         floatSetting("delay", "0", "seconds between jumps; must be positive (0 does not turn)", 0.0f),
                         intSetting("startsFrom", "0", "starting angle in quarter turns clockwise", 0.0f, 3.0f),
                         floatSetting("initialDelay", "0", "level time of the first jump (seconds)", 0.0f)}},
                       buildRotatingInterval);
}

ClassSchema ScalingObject::levelClass() {
    // A scaleTo below 1 is accepted too: with 0.5 the first half of the cycle shrinks the object
    // to half its drawn height and the second half restores it.
    return objectClass({"ScalingObject", ShapeRule::Rectangle, 0, -1,
                        "stretches its height to scaleTo, holds, shrinks back, holds, and repeats",
                        {ObjectBuild::surfaceSetting(ObjectBuild::Surface::Spike),
                         floatSetting("scaleTo", "2", "height at full size, times the drawn height", 0.0f, 100.0f),
                         floatSetting("initialDelay", "1", "level time of the first growth (seconds)", 0.0f),
                         floatSetting("timeToChangeToMax", "0.5", "seconds to grow", 0.0f),
                         floatSetting("maxSizeDuration", "3", "seconds held at full size", 0.0f),
                         ObjectBuild::easeSetting("easeForMax", "OutSine", "easing of the growth"),
                         floatSetting("timeToChangeToMin", "0.5", "seconds to shrink", 0.0f),
                         floatSetting("minSizeDuration", "3", "seconds held at the drawn size", 0.0f),
                         ObjectBuild::easeSetting("easeForMin", "OutSine", "easing of the shrinking"),
                         choiceSetting("pivot", nameTable(SCALE_PIVOT_SETTING_NAMES),
                                       "the end that keeps its place as the height changes: Base, the end resting on "
                                       "ground as placed (its bottom on a floor, else its top under a ceiling; its "
                                       "centre when it rests on neither); Centre, Bottom or Top of its box as drawn")}},
                       buildScaling);
}

// Defined here because it uses withSurface, through buildAutoRotator, and objectClass, which are
// local to this source. A negative RotationSpeed turns clockwise, and the default of 0 leaves the
// object still.
ClassSchema AutoRotator::levelClass() {
    return objectClass({"AutoRotator", ShapeRule::RectangleOrPoint, 0, -1, "spins at a constant rate",
                        {ObjectBuild::surfaceSetting(ObjectBuild::Surface::Blade),
                         floatSetting("RotationSpeed", "0", "degrees per second; positive turns anticlockwise",
                                      -100000.0f, 100000.0f)}},
                       buildAutoRotator);
}
