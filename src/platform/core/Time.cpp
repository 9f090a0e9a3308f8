/*
 * Answers clock queries from one TimeState, which timeState() builds on first use and other core
 * code can reach through the same accessor. time() and deltaTime() switch on inFixedStep, so a
 * helper called from both frame and physics callbacks gets the values of whichever step it runs
 * in. The setters refuse a bad value with a warning and leave the old one in force.
 */
#include "platform/core/Time.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/internal/CoreState.h"

using core_internal::timeState;

core_internal::TimeState& core_internal::timeState() {
    static TimeState state;
    return state;
}

float Time::time() {
    const auto& t = timeState();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() { return static_cast<float>(timeState().unscaledTime); }
float Time::deltaTime() {
    const auto& t = timeState();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return timeState().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return timeState().fixedDeltaTime; }

void Time::setFixedDeltaTime(float seconds) {
    // The comparison is negated so that NaN, for which it is false, is refused too; isfinite then
    // catches infinity.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::warningf("Time.fixedDeltaTime: {} is not a positive number of seconds; keeping {}", seconds,
                      timeState().fixedDeltaTime);
        return;
    }
    timeState().fixedDeltaTime = seconds;
}

float Time::fixedTime() { return static_cast<float>(timeState().fixedTime); }
float Time::timeScale() { return timeState().timeScale; }

void Time::setTimeScale(float scale) {
    // Zero passes here, unlike in the two setters for step lengths, because a scale of 0 is how
    // game time is stopped.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::warningf("Time.timeScale: {} refused (must be a finite number >= 0); keeping {}", scale,
                      timeState().timeScale);
        return;
    }
    timeState().timeScale = scale;
}

float Time::maximumDeltaTime() { return timeState().maximumDeltaTime; }

void Time::setMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::warningf("Time.maximumDeltaTime: {} is not a positive number of seconds; keeping {}", seconds,
                      timeState().maximumDeltaTime);
        return;
    }
    timeState().maximumDeltaTime = seconds;
}

long long Time::frameCount() { return timeState().frameCount; }
bool Time::inFixedTimeStep() { return timeState().inFixedStep; }

void Time::reset() { timeState() = core_internal::TimeState{}; }
