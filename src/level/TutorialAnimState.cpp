/*
 * Counts real time from the moment it is enabled and calls the tutorial's animationEnded() once
 * when that passes `duration`, and again when it is disabled.
 */
#include "level/TutorialAnimState.h"

#include <cmath>

#include "level/TutorialController.h"
#include "platform/core/Time.h"

float TutorialAnimState::normalizedTime() const {
    // No length to divide by, so the play counts as finished.
    if (duration <= 0.0f) return 1.0f;
    const float t = elapsed_ / duration;
    // Keeps the fraction: 5 s of a 2 s play is 2.5, so 0.5.
    return t - std::floor(t);
}

void TutorialAnimState::onEnable() {
    playedOnce = false;
    elapsed_ = 0.0f;
}

void TutorialAnimState::onDisable() {
    if (TutorialController::Instance) TutorialController::Instance->animationEnded();
}

void TutorialAnimState::update() {
    elapsed_ += Time::unscaledDeltaTime();
    if (!playedOnce && (duration <= 0.0f || elapsed_ > duration)) {
        playedOnce = true;
        if (TutorialController::Instance) TutorialController::Instance->animationEnded();
    }
}
