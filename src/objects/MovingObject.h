#pragma once
// Carries a platform or hazard back and forth along one local axis between
// two end points, with easing, pauses at the ends, a starting phase, an
// optional start on a trigger and four events.
//
// Timing: a whole leg (start point to end point or back) lasts `time`
// seconds; a shortened leg (a starting phase inside the range) keeps that
// pace. `startFrom` is the phase of a whole cycle in percent: 0 at the start
// point heading out, 25 halfway out, 50 at the end point heading back, 75
// halfway back, 100 at the start point (a first leg of length 0).
#include "objects/SceneEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Tween.h"

class Rigidbody2D;
struct ClassSchema;

class MovingObject : public Component {
public:
    enum class Direction { Horizontal = 0, Vertical = 1 };
    static constexpr const char* DIRECTION_NAMES[] = {"Horizontal", "Vertical"};

    // Settings (defaults of a new component).
    Direction direction = Direction::Horizontal;
    float range = 0.0f;         ///< signed distance start → end along the axis (units)
    float time = 1.0f;          ///< seconds per whole leg
    float initialDelay = 0.0f;  ///< seconds before the first leg
    bool loopDisabled = false;  ///< make one leg and stop
    float intervalDelay = 0.0f; ///< pause at an end point (seconds)
    float startFrom = 0.0f;     ///< phase of the cycle, percent 0–100
    Ease ease = Ease::InOutSine;
    bool startWhenTriggered = false;
    SceneEvent evtStartedFromStart, evtReachedEnd, evtStartedFromEnd, evtReachedStart;

    // Run-time state.
    float startPos = 0.0f;     ///< local coordinate of the start point
    float endPos = 0.0f;       ///< startPos + range
    float targetPos = 0.0f;    ///< end of the running leg
    float startFromPerc = 0.0f;  ///< fraction of range at which the object begins
    int term = 0;              ///< 1 while the running or last leg heads for the end point
    bool isTriggered = false;
    Rigidbody2D* rigid = nullptr;

    /// Starts an object that waits for a trigger; nothing when range is 0 or it already started.
    void triggered();
    void move();
    void onComplete();

    void awake() override;

    /// The map class: schema and build function.
    static ClassSchema levelClass();

    /// startFromPerc for a phase in percent: up over the first half of the cycle, back over the second.
    static float PhaseFraction(float startFromPercent);

private:
    float axisValue() const;
    void setAxisValue(float v);
    Tween leg_;
};
