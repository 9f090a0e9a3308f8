/*
 * Stores a completed run when it beats the saved time, then passes it on to the statistics and the
 * event listeners. Record reads the saved stars before it writes, because Report needs the old
 * value to recognise a first completion.
 */
#include "level/LevelResult.h"

#include <algorithm>

#include "progress/SceneController.h"
#include "shell/EventListeners.h"
#include "shell/PellimoreStatsManager.h"

bool LevelResult::Record(int buildIndex, int worldNo, int levelNo, float time, int stars) {
    const int storedStars = SceneController::GetLevelCompletionStat(buildIndex);
    const float best = SceneController::GetBestTimeForLevel(buildIndex);
    // A best time of 0 means none is stored. An equal time is no improvement.
    const bool newBest = best == 0.0f || best > time;
    if (newBest) {
        SceneController::SetBestTimeForLevel(buildIndex, time);
        SceneController::SetLevelCompletionStat(buildIndex, std::max(stars, storedStars));
    }
    Report(worldNo, levelNo, stars, storedStars);
    return newBest;
}

void LevelResult::Report(int worldNo, int levelNo, int stars, int storedStarsBefore) {
    PellimoreStatsManager::StarEarnedIncreased(stars);
    PellimoreStatsManager::StarEarnedIncreasedInWorld(stars, worldNo);
    if (storedStarsBefore == SceneController::LEVEL_STAT_0_STAR) PellimoreStatsManager::LevelCompleted();
    EventListeners::LevelCompleted(worldNo, levelNo);
}
