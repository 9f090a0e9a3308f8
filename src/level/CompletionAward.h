#pragma once
// How a finished run is judged: a faster time than the stored best (or the
// first completion) is a new best and earns 1 to 3 stars against the level's
// second- and third-star times, with 0.5 ms of grace above each. A new best is
// stored with its stars; the stored stars never go down (they may have come
// from a faster run under other star times, or from the cloud).
class CompletionAward {
public:
    /// Seconds a time may lie above a star time and still earn that star.
    static constexpr float STAR_TOLERANCE = 0.0005f;

    struct Result {
        bool setNewBestTime = false;
        /// Stars of this run; 0 when it set no new best time.
        int receivedStar = 0;
        /// Stars stored before this run (0 = first completion).
        int storedStarsBefore = 0;
        /// The best time after this run (seconds).
        float bestTime = 0.0f;
    };

    /// Stars a time earns: 3 at or under the third-star time, 2 at or under the second, else 1.
    static int StarsFor(float time, float secondStarTime, float thirdStarTime);

    /// Judges a run of time seconds on the level at buildIndex and stores a new
    /// best and its stars there (when the level is catalogued; otherwise only judges).
    static Result Award(int buildIndex, bool catalogued, float time, float secondStarTime, float thirdStarTime);
};
