/*
 * Publishes the level's own settings component through Instance while it lives, and lets a
 * non-zero landscape star time override the plain one.
 */
#include "level/LevelSpecifics.h"

LevelSpecifics* LevelSpecifics::Instance = nullptr;

float LevelSpecifics::getSecondStarTime() const {
    return secondStarTimeLandscape != 0.0f ? secondStarTimeLandscape : secondStarTime;
}

float LevelSpecifics::getThirdStarTime() const {
    return thirdStarTimeLandscape != 0.0f ? thirdStarTimeLandscape : thirdStarTime;
}

void LevelSpecifics::awake() { Instance = this; }

void LevelSpecifics::onDestroy() {
    if (Instance == this) Instance = nullptr;
}
