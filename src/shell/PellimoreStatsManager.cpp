/*
 * Keeps running totals of the player's actions in memory and writes each change straight through
 * to the preference store. The public counting methods all pass through count, which loads the
 * stored totals first if needed and then tells the platform hook. Stars and completed levels have
 * no counter here: their totals are asked from AchievementManager each time.
 */
#include "shell/PellimoreStatsManager.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "progress/ConsoleHelper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "shell/AchievementManager.h"

// These strings are the keys of saved data: changing one makes its stored total unreachable.
// Without a default case, compilers can warn when a new enumerator has no key.
const char* HeroStatisticKey(HeroStatisticType type) {
    switch (type) {
        case HeroStatisticType::TotalAttempts: return "TotalAttempts";
        case HeroStatisticType::LevelsCompleted: return "LevelsCompleted";
        case HeroStatisticType::StarsEarned: return "StarsEarned";
        case HeroStatisticType::World1StarsEarned: return "World1StarsEarned";
        case HeroStatisticType::World2StarsEarned: return "World2StarsEarned";
        case HeroStatisticType::World3StarsEarned: return "World3StarsEarned";
        case HeroStatisticType::TotalJumps: return "TotalJumps";
        case HeroStatisticType::TotalWallJumps: return "TotalWallJumps";
        case HeroStatisticType::DeathByFall: return "DeathByFall";
        case HeroStatisticType::DeathBySpike: return "DeathBySpike";
        case HeroStatisticType::DeathBySaw: return "DeathBySaw";
        case HeroStatisticType::DeathByLaser: return "DeathByLaser";
        case HeroStatisticType::DeathByMissile: return "DeathByMissile";
    }
    return "";
}

// Replaces the values in memory with the stored ones. This loses no counts, since count stores
// each increment at once.
void PellimoreStatsManager::Init() {
    auto read = [](HeroStatisticType t) { return PlayerPrefsWrapper::GetInt(HeroStatisticKey(t), 0); };
    _JumpCount = read(HeroStatisticType::TotalJumps);
    _WallJumpCount = read(HeroStatisticType::TotalWallJumps);
    _TotalAttemptsCount = read(HeroStatisticType::TotalAttempts);
    _DeathBySawCount = read(HeroStatisticType::DeathBySaw);
    _DeathByLaserCount = read(HeroStatisticType::DeathByLaser);
    _DeathByFallCount = read(HeroStatisticType::DeathByFall);
    _DeathBySpikeCount = read(HeroStatisticType::DeathBySpike);
    _DeathByMissileCount = read(HeroStatisticType::DeathByMissile);
    initialised_ = true;
}

// Without this reload, old totals would overwrite merged ones. With 40 jumps in memory and 55 in
// the store after a merge, the next jump stores 56 instead of 41.
void PellimoreStatsManager::InitialCloudSync() { Init(); }

// counter refers to one of the static fields that Init fills, so loading must come before the
// increment. With 7 stored, the first event of a run loads 7, then stores and reports 8.
void PellimoreStatsManager::count(int& counter, HeroStatisticType type) {
    if (!initialised_) Init();
    counter += 1;
    PlayerPrefsWrapper::SetInt(HeroStatisticKey(type), counter);
    ConsoleHelper::OnHeroStatisticIncrement(type, counter);
}

void PellimoreStatsManager::JumpCountIncreased() { count(_JumpCount, HeroStatisticType::TotalJumps); }
void PellimoreStatsManager::WallJumpCountIncreased() { count(_WallJumpCount, HeroStatisticType::TotalWallJumps); }
void PellimoreStatsManager::TotalAttemptsIncreased() { count(_TotalAttemptsCount, HeroStatisticType::TotalAttempts); }
void PellimoreStatsManager::DeathByFall() { count(_DeathByFallCount, HeroStatisticType::DeathByFall); }
void PellimoreStatsManager::DeathBySpike() { count(_DeathBySpikeCount, HeroStatisticType::DeathBySpike); }
void PellimoreStatsManager::DeathBySaw() { count(_DeathBySawCount, HeroStatisticType::DeathBySaw); }
void PellimoreStatsManager::DeathByLaser() { count(_DeathByLaserCount, HeroStatisticType::DeathByLaser); }
void PellimoreStatsManager::DeathByMissile() { count(_DeathByMissileCount, HeroStatisticType::DeathByMissile); }

// The total is recomputed, not added to, so repeated calls report the same value as long as the
// stored stars do not change.
void PellimoreStatsManager::StarEarnedIncreased(int) {
    AchievementManager::StarsEarned(AchievementManager::GetTotalStarsEarned());
}

void PellimoreStatsManager::StarEarnedIncreasedInWorld(int, int worldNo) {
    AchievementManager::StarsEarnedInWorld(AchievementManager::GetStarsEarnedInWorld(worldNo), worldNo);
}

// Nothing is stored here; the hook receives the absolute total, not a step of one.
void PellimoreStatsManager::LevelCompleted() {
    ConsoleHelper::OnHeroStatisticIncrement(HeroStatisticType::LevelsCompleted, AchievementManager::GetTotalLevelCompleted());
}

void PellimoreStatsManager::ExecuteFailsafe() {
    // Worlds 1 to 3 carry an all-stars achievement.
    static constexpr int LAST_STARRED_WORLD = 3;
    Log::message("Executing failsafe");
    // The zeros are placeholders, as both methods look up the real totals themselves. The loop
    // then covers worlds 1, 2 and 3.
    StarEarnedIncreased(0);
    for (int w = 1; w <= LAST_STARRED_WORLD; ++w) StarEarnedIncreasedInWorld(0, w);
    AchievementManager::CheckAchievementForEachTier();
}

void PellimoreStatsManager::ResetForTests() {
    // Zeroing the counters alone would make the next event store 1 over the saved total; clearing
    // this flag makes count load the store first.
    initialised_ = false;
    _JumpCount = _WallJumpCount = _TotalAttemptsCount = 0;
    _DeathBySawCount = _DeathByLaserCount = _DeathByFallCount = _DeathBySpikeCount = _DeathByMissileCount = 0;
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration pellimoreStatsManagerStatics("PellimoreStatsManager", &PellimoreStatsManager::ResetForTests);
}  // namespace
