/*
 * Moves an object back and forth along one axis by chaining tweens, one per leg. awake works out
 * both end points and the starting phase and, unless the object waits for a trigger, schedules the
 * first move. move picks a target, flips term and starts the tween; onComplete fires the arrival
 * event and schedules the next move after intervalDelay. isTriggered is set by whichever start
 * comes first and keeps a second chain from running beside it.
 */
#include "objects/MovingObject.h"

#include <cmath>

#include "level/LevelController.h"
#include "levelfiles/LevelBuild.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "objects/ObjectBuild.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
const char* const MOVE_CALL = "move";
/// Percent of a whole cycle per unit of startFrom.
constexpr float PERCENT = 0.01f;
/// startFrom at and above which the object begins heading back (percent).
constexpr float HALF_CYCLE = 50.0f;
}  // namespace

// Maps a phase of the whole cycle to a place along the range: the first half goes out, the second
// comes back. So 25 gives 0.5, 50 gives 1 and 75 gives 0.5 again; term tells the two directions
// apart.
float MovingObject::PhaseFraction(float startFromPercent) {
    const float p = startFromPercent * PERCENT;
    return p <= 0.5f ? 2.0f * p : 1.0f - 2.0f * (p - 0.5f);
}

// Local, so a parent that moves carries the whole path with it.
float MovingObject::axisValue() const {
    const Vector3 p = transform().localPosition();
    return direction == Direction::Horizontal ? p.x : p.y;
}

void MovingObject::setAxisValue(float v) {
    // Reads the full position and changes one component, so whatever moves the object along the
    // other axes keeps its effect.
    Vector3 p = transform().localPosition();
    (direction == Direction::Horizontal ? p.x : p.y) = v;
    transform().setLocalPosition(p);
}

void MovingObject::awake() {
    rigid = getComponent<Rigidbody2D>();
    // The body may sit on a child instead; the first direct child that has one is used, and deeper
    // levels are not searched.
    for (int i = 0; !rigid && i < transform().childCount(); ++i)
        rigid = transform().getChild(i)->gameObject().getComponent<Rigidbody2D>();
    // Moved by tweening its transform, not by physics.
    if (rigid) rigid->setBodyType(RigidbodyType2D::Kinematic);

    startFromPerc = PhaseFraction(startFrom);
    if (!startWhenTriggered) {
        if (range == 0.0f) {
            // A leg would take time × 0 / 0 seconds: nothing to run.
            Log::warningf("MovingObject \"{}\": range is 0, so it does not move", gameObject().name());
        } else {
            // Set when the move is scheduled, not when it runs, so a call to triggered during
            // initialDelay cannot start a second chain.
            isTriggered = true;
            Ref<MovingObject> self(this);
            // move reads startPos, endPos and term, which are set further down, so this callback
            // must not run until awake has finished, even with a delay of 0.
            LevelController::SetTimedFunction([self] {
                if (self) self->move();
            }, initialDelay);
        }
    }
    // The placed position is the start point, so it is read before the phase shifts the object.
    // Placed at x = 2 with range 8 and startFrom 75, it gets an endPos of 10 and begins at 6,
    // heading back to 2.
    startPos = axisValue();
    endPos = startPos + range;
    setAxisValue(startPos + (endPos - startPos) * startFromPerc);
    if (startFrom >= HALF_CYCLE) term = 1;
}

void MovingObject::move() {
    // Before the flip, term names the coming leg: 0 goes to endPos, 1 to startPos. Afterwards the
    // sense is reversed, and the events here and in onComplete read the flipped value, where 1
    // means a leg towards the end point.
    targetPos = term == 1 ? startPos : endPos;
    term = 1 - term;
    if (term == 1)
        evtStartedFromStart.invoke();
    else
        evtStartedFromEnd.invoke();
    // time is for a whole leg, so a shortened first leg gets its share: from 6 to 2 with range 8
    // and time 2 takes 2 × 4 / 8 = 1 s. fabs allows for negative ranges, and awake and triggered
    // refuse a range of 0 before it could be divided by. With startFrom 100 the first leg has no
    // length and lasts 0 s.
    const float duration = time * std::fabs(targetPos - axisValue()) / std::fabs(range);
    Ref<MovingObject> self(this);
    leg_ = Tweens::To([self] { return self ? self->axisValue() : 0.0f; },
                      [self](float v) {
                          if (self) self->setAxisValue(v);
                      },
                      targetPos, duration)
               .setEase(ease)
               .setTarget(static_cast<const Object*>(this))
               .onComplete([self] {
                   if (self) self->onComplete();
               });
}

void MovingObject::onComplete() {
    // A single leg reports evtReachedEnd whichever way it went, so one begun at phase 50 or later
    // fires it at the start point. No further move is scheduled.
    if (loopDisabled) {
        evtReachedEnd.invoke();
        return;
    }
    if (term == 1)
        evtReachedEnd.invoke();
    else
        evtReachedStart.invoke();
    Ref<MovingObject> self(this);
    invoke(MOVE_CALL, [self] {
        if (self) self->move();
    }, intervalDelay);
}

void MovingObject::triggered() {
    // Repeated triggers are ignored once a start is scheduled. Nothing in these functions clears
    // isTriggered, so an object with loopDisabled makes its leg only once.
    if (range == 0.0f || isTriggered) return;
    isTriggered = true;
    Ref<MovingObject> self(this);
    invoke(MOVE_CALL, [self] {
        if (self) self->move();
    }, initialDelay);
}

// ---------------------------------------------------------------- map class

namespace {

GameObject* build(const LevelObject& o, LevelBuild& build) {
    GameObject* obj = ObjectBuild::createInactive(o);
    ObjectBuild::addSurface(*obj, ObjectBuild::surfaceOf(o), o.size);
    // A body carries riders (the player on a platform, objects whose parent it
    // is: their colliders belong to it); a bare moving hazard needs none.
    bool carries = ObjectBuild::surfaceOf(o) == ObjectBuild::Surface::Platform || build.isParent(o.id);
    // awake finds this body before any on a child, because it searches the object itself first.
    if (carries) obj->addComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
    auto* m = obj->addComponent<MovingObject>();
    m->direction = static_cast<MovingObject::Direction>(o.getInt("direction"));
    m->range = o.getFloat("range");
    m->time = o.getFloat("time");
    m->initialDelay = o.getFloat("initialDelay");
    m->loopDisabled = o.getBool("loopDisabled");
    m->intervalDelay = o.getFloat("intervalDelay");
    m->startFrom = o.getFloat("startFrom");
    m->ease = static_cast<Ease>(o.getInt("ease"));
    m->startWhenTriggered = o.getBool("startWhenTriggered");
    // Settings are looked up by name, so these strings must match the eventSetting names in
    // levelClass.
    ObjectBuild::bindEvent(o, "evtStartedFromStart", build, m->evtStartedFromStart);
    ObjectBuild::bindEvent(o, "evtReachedEnd", build, m->evtReachedEnd);
    ObjectBuild::bindEvent(o, "evtStartedFromEnd", build, m->evtStartedFromEnd);
    ObjectBuild::bindEvent(o, "evtReachedStart", build, m->evtReachedStart);
    return obj;
}

}  // namespace

ClassSchema MovingObject::levelClass() {
    ClassSchema c{"MovingObject", ShapeRule::RectangleOrPoint, 0, -1,
                  "moves back and forth along one axis, with easing, pauses at the ends and a starting phase; what "
                  "rides on it (parent) moves with it",
                  {ObjectBuild::surfaceSetting(ObjectBuild::Surface::Platform),
                   choiceSetting("direction", nameTable(DIRECTION_NAMES), "axis of travel (of its parent's axes)"),
                   floatSetting("range", "0", "signed distance from the start point to the end point (units); "
                                              "negative goes left or down"),
                   floatSetting("time", "1", "seconds for one whole leg", 0.0f),
                   floatSetting("initialDelay", "0", "seconds of level time before the first leg", 0.0f),
                   flagSetting("loopDisabled", "make one leg and stop"),
                   floatSetting("intervalDelay", "0", "pause at an end point before the next leg (seconds)", 0.0f),
                   floatSetting("startFrom", "0",
                                "phase of a whole cycle it begins at, percent: 0 start point heading out, 50 end "
                                "point heading back, 100 start point again",
                                0.0f, 100.0f),
                   ObjectBuild::easeSetting("ease", "InOutSine", "easing of every leg"),
                   flagSetting("startWhenTriggered", "wait for MovingObject.triggered instead of starting by itself"),
                   eventSetting("evtStartedFromStart", "fired when a leg towards the end point starts"),
                   eventSetting("evtReachedEnd", "fired at the end point (with loopDisabled: at the end of its one leg)"),
                   eventSetting("evtStartedFromEnd", "fired when a leg towards the start point starts"),
                   eventSetting("evtReachedStart", "fired back at the start point")}};
    c.stage = BuildStage::Objects;
    c.build = ::build;
    c.parentable = true;
    // Makes triggered callable by name from the level's events, which is how an object with
    // startWhenTriggered gets going. An object without the component is passed over.
    c.operations.push_back({"triggered", "starts it when it waits for a trigger (after its initialDelay, from now)",
                            [](GameObject& g) {
                                if (auto* m = g.getComponent<MovingObject>()) m->triggered();
                            }});
    return c;
}
