#pragma once
// Objects that turn or stretch on a fixed timetable: spinning blades and arms
// (RotatingObject), quarter turns with easing and pauses
// (IntervalRotatingObject), instant quarter-turn jumps (RotatingIntervalObject)
// and height pulses (ScalingObject). Angles in degrees about local z,
// positive anticlockwise; times in seconds of game time from the level start.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"

struct ClassSchema;

/// Sense of turning, shared by the three rotating components.
enum class TurnDirection { Clockwise = 0, AntiClockwise = 1 };
inline constexpr const char* TURN_DIRECTION_NAMES[] = {"Clockwise", "AntiClockwise"};

/// Which end of a scaling object keeps its place while its height changes: the
/// centre, or the bottom or top of its box as drawn (before it is turned).
enum class ScalePivot { Centre = 0, Bottom = 1, Top = 2 };
/// The map's `pivot` choices: "Base", the end the object rests on as placed
/// (resolved when the level is built), then the members above in order.
inline constexpr const char* SCALE_PIVOT_SETTING_NAMES[] = {"Base", "Centre", "Bottom", "Top"};

inline constexpr float QUARTER_TURN = 90.0f;
inline constexpr float WHOLE_TURN = 360.0f;

class RotatingObject : public Component {
public:
    /// Shortest whole turn (s): a zero-length endless tween would never finish a frame.
    static constexpr float MIN_TURN_TIME = 0.01f;

    TurnDirection direction = TurnDirection::Clockwise;
    Ref<GameObject> maintainRotationOf;  ///< keeps the world rotation it had at creation
    float time = 1.0f;                   ///< seconds per whole turn
    float startsFrom = 0.0f;             ///< starting z angle
    Ease ease = Ease::Linear;

    void awake() override;
    void lateUpdate() override;
    static ClassSchema levelClass();

private:
    void startTurning();
    float initialRotationOf = 0.0f;
    Tween spin_;
};

class IntervalRotatingObject : public Component {
public:
    TurnDirection direction = TurnDirection::Clockwise;
    float time = 1.0f;           ///< seconds per quarter turn
    float intervalDelay = 1.0f;  ///< pause between quarter turns
    float initialDelay = 0.0f;   ///< level time of the first quarter turn
    int startsFromInterval = 0;  ///< starting angle in quarter turns (× 90, anticlockwise)
    Ease ease = Ease::Linear;

    /// Quarter turns made so far.
    long long turns() const { return turns_; }
    void awake() override;
    void intervalRotate();
    static ClassSchema levelClass();

private:
    long long turns_ = 0;
};

class RotatingIntervalObject : public Component {
public:
    TurnDirection direction = TurnDirection::Clockwise;
    float delay = 0.0f;         ///< seconds between jumps; must be positive
    int startsFrom = 0;         ///< starting angle in quarter turns, counted clockwise (× −90)
    float initialDelay = 0.0f;  ///< level time of the first jump

    void awake() override;
    void rotate();
    static ClassSchema levelClass();
};

class ScalingObject : public Component {
public:
    float scaleTo = 2.0f;            ///< local y scale at full size
    float initialDelay = 1.0f;       ///< level time of the first growth
    float timeToChangeToMax = 0.5f;  ///< seconds to grow
    float maxSizeDuration = 3.0f;    ///< seconds held at full size
    Ease easeForMax = Ease::OutSine;
    float timeToChangeToMin = 0.5f;  ///< seconds to shrink
    float minSizeDuration = 3.0f;    ///< seconds held at the initial size
    Ease easeForMin = Ease::OutSine;
    /// The end that keeps its place as the height changes (Centre: grows both ways).
    ScalePivot pivot = ScalePivot::Centre;
    /// Its height in its own units at y scale 1 (the map box's): how far the
    /// bottom and top lie from its centre. Used unless pivot is Centre.
    float height = 1.0f;

    void awake() override;
    void changeSize();
    static ClassSchema levelClass();

    /// Sets the local y scale, moving the object so that its pivot stays put.
    void setScaleY(float y);

private:
    void scaleY(float to, float seconds, Ease e, std::function<void()> then);
    float initialYSize = 1.0f;
};
