/*
 * Compares the run with the stored best, rates it only if it is faster or the first, and writes
 * time and stars back for a catalogued level. An uncatalogued level's best reads as 0, so each run
 * on it counts as a new best.
 */
#include "level/CompletionAward.h"

#include <algorithm>

#include "progress/Helper.h"
#include "progress/SceneController.h"

int CompletionAward::StarsFor(float time, float secondStarTime, float thirdStarTime) {
    // Strictest limit first: with star times 20 and 10, a time of 9 meets both and must earn 3.
    if (time <= thirdStarTime || Helper::ApproximatelyEqual(time, thirdStarTime, STAR_TOLERANCE)) return 3;
    if (time <= secondStarTime || Helper::ApproximatelyEqual(time, secondStarTime, STAR_TOLERANCE)) return 2;
    return 1;
}

CompletionAward::Result CompletionAward::Award(int buildIndex, bool catalogued, float time, float secondStarTime,
                                               float thirdStarTime) {
    Result r;
    r.storedStarsBefore = catalogued ? SceneController::GetLevelCompletionStat(buildIndex) : 0;
    r.bestTime = catalogued ? SceneController::GetBestTimeForLevel(buildIndex) : 0.0f;
    // A tie with the stored best is not a new best.
    if (r.bestTime != 0.0f && !(r.bestTime > time)) return r;
    r.setNewBestTime = true;
    r.bestTime = time;
    r.receivedStar = StarsFor(time, secondStarTime, thirdStarTime);
    if (catalogued) {
        SceneController::SetBestTimeForLevel(buildIndex, time);
        // A new best worth 2 stars where 3 are stored keeps the 3.
        SceneController::SetLevelCompletionStat(buildIndex, std::max(r.receivedStar, r.storedStarsBefore));
    }
    return r;
}
