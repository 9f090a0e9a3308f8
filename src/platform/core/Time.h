#pragma once
// Game clock, as the frame loop sets it each frame. All values in seconds.
// Inside a fixed step (fixedUpdate and physics callbacks) time() is the time of
// that step and deltaTime() is the fixed step.
class Time {
public:
    static float time();              ///< game time: scaled, stops at time scale 0
    static float unscaledTime();      ///< real time since start (headless: frames × delta)
    static float deltaTime();         ///< this frame's game delta (clamped × time scale)
    static float unscaledDeltaTime(); ///< this frame's real delta (clamped)
    static float fixedDeltaTime();    ///< physics step, default 1/60
    static void setFixedDeltaTime(float seconds);
    static float fixedTime();         ///< game time of the current/last fixed step
    static float timeScale();
    static void setTimeScale(float scale);  ///< negative or NaN is refused with a warning
    static float maximumDeltaTime();  ///< clamp for a frame's delta, default 1/3 s
    static void setMaximumDeltaTime(float seconds);
    static long long frameCount();    ///< frames begun so far; the first frame is 1
    static bool inFixedTimeStep();

    /// Back to the state of a fresh program (tests).
    static void reset();
};
