#pragma once
// Counts jumps, wall jumps, attempts and deaths by cause, and stores each count
// in the preference store under the name of its statistic. The counters start
// from the stored totals (Init runs on first use and after a cloud sync).
// Star and completion news go on to the achievements, which recompute them
// from the stored stars.
#include "shell/HeroStatisticType.h"

class PellimoreStatsManager {
public:
    static inline int _JumpCount = 0;
    static inline int _WallJumpCount = 0;
    static inline int _TotalAttemptsCount = 0;
    static inline int _DeathBySawCount = 0;
    static inline int _DeathByLaserCount = 0;
    static inline int _DeathByFallCount = 0;
    static inline int _DeathBySpikeCount = 0;
    static inline int _DeathByMissileCount = 0;

    /// Reads every kept counter from the preference store (default 0).
    static void Init();
    static void InitialCloudSync();

    static void JumpCountIncreased();
    static void WallJumpCountIncreased();
    static void TotalAttemptsIncreased();
    static void DeathByFall();
    static void DeathBySpike();
    /// A hazard tagged "Blade".
    static void DeathBySaw();
    static void DeathByLaser();
    static void DeathByMissile();

    /// The star milestones from the stored total (the argument is not used).
    static void StarEarnedIncreased(int starCount);
    /// The world's all-stars achievement from its stored stars.
    static void StarEarnedIncreasedInWorld(int starCount, int worldNo);
    /// A first completion: reports LevelsCompleted with the stored total to the platform hook.
    static void LevelCompleted();
    /// After the achievement list loads: every earned achievement is reported again.
    static void ExecuteFailsafe();

    /// Forget the in-memory counters (tests): the next count reads the store again.
    static void ResetForTests();

private:
    static void count(int& counter, HeroStatisticType type);
    static inline bool initialised_ = false;
};
