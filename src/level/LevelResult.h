#pragma once
// Storing a completed run, as the level-completed window does it and as the
// headless runs do it with no window: a time better than the stored best (or
// the first completion) becomes the best time, and the level keeps the larger
// of its stored stars and this run's (stars from a faster run under other star
// times, or from the cloud, never go down). Then the statistics and
// achievements hear of it (star totals, a first completion, the level completed).
struct LevelResult {
    /// Whether the run set a new best time (and so stored `stars`).
    /// buildIndex must be a catalogued level (worldNo, levelNo its place).
    static bool Record(int buildIndex, int worldNo, int levelNo, float time, int stars);
    /// Only the reports, for a run already stored (storedStarsBefore: the level's stars before it).
    static void Report(int worldNo, int levelNo, int stars, int storedStarsBefore);
};
