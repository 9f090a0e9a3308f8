#pragma once
// The single authority on which scenes are levels, their world, level number
// and cost, and how far the player has progressed. The tables are built from
// the "SceneInfo" resource on first use and kept for the run; progress lives in
// the preference store ("ls_", "bt_", "luw_", …) and the progress keys are
// mirrored to the cloud store at once. Almost everything is static; the one
// component instance (Instance) runs the first-run check and holds the
// per-level screenshots. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"

class WorldInfo;

class SceneController : public Component {
public:
    static constexpr int LEVEL_STAT_0_STAR = 0;  ///< never completed
    static constexpr int LEVEL_STAT_1_STAR = 1;
    static constexpr int LEVEL_STAT_2_STAR = 2;
    static constexpr int LEVEL_STAT_3_STAR = 3;

    static constexpr const char* LEVEL_STAT = "ls_";                   ///< + build index: stars, int
    static constexpr const char* BEST_TIME_FOR_LEVEL = "bt_";          ///< + build index: seconds, float; 0 = none
    static constexpr const char* LEVEL_UNLOCKED_IN_WORLD = "luw_";     ///< + world: unlocked count, int; 0 = locked
    static constexpr const char* LAST_PLAYED_WORLD = "last_played_world";
    static constexpr const char* LAST_PLAYED_LEVEL_INDEX = "last_played_level_index";
    static constexpr const char* FIRST_TIME_LOADING = "first_time";   ///< 1 once the first-run reset is done
    static constexpr const char* FIRST_OPENED_AT = "first_opened_at_2";  ///< decimal tick count (local time)

    static inline SceneController* Instance = nullptr;
    /// One screenshot per level in build-index order from the first level
    /// (image resource names; the level windows show them).
    std::vector<std::string> screenshotList;

    void awake() override;
    void onDestroy() override;

    // ---- catalogue ----
    /// -1 when the world or level is not in the catalogue.
    static int GetBuildIndex(int world, int level);
    /// [world, level, cost]; [0, 0, 0] for a build index that is not a level.
    static std::array<int, 3> GetLevelInfo(int buildIndex);
    static int TotalLevelsCount();
    /// Levels of a catalogued world; a world not in the table is refused (warning, 0).
    static int TotalLevelsInWorld(int world);
    static int TotalWorldCount();
    /// The world's asset (the application controller's, else the shipped file); nullptr when there is none.
    static const WorldInfo* GetWorldInfo(int worldNo);
    /// 1-based position of the first cost tier of the world's asset with tillLevel ≥ levelNo; 1 when none.
    static int GetLevelTier(int worldNo, int levelNo);
    /// WorldUnlockCriteria = worldNo → unlocksAt of each panel's asset (the main menu, when it starts).
    static void UpdateWorldUnlockCriteria(const std::vector<const WorldInfo*>& worldSettings);
    /// The screenshot of a level, "" when there is none.
    static std::string GetScreenshotForLevelByBuildIndex(int buildIndex);

    /// world → (level → build index): the world table.
    static const std::map<int, std::map<int, int>>& WorldTable();
    /// build index → [world, level, cost]: the level table.
    static const std::map<int, std::array<int, 3>>& LevelInfoByBuildIndex();
    static const std::map<int, int>& WorldUnlockCriteria();
    /// Build index of world 1 level 1 once the world table is built (−1 if world 1 has no level), 0 before.
    static int FirstLevelStartsFromBuildIndex();

    // ---- progress (each setter saves the store unless noted) ----
    static void SetLevelCompletionStat(int buildIndex, int val);
    static int GetLevelCompletionStat(int buildIndex);
    static void SetBestTimeForLevel(int buildIndex, float time);
    static float GetBestTimeForLevel(int buildIndex);
    /// Writes tillLevel unchanged (also lower values); optionally to the cloud and with the next-world check.
    static void SetLevelUnlockedInWorld(int worldNo, int tillLevel, bool saveOnCloud, bool checkForUnlockingNextWorld);
    static int GetLevelUnlockedInWorld(int worldNo);
    static bool StartUnlockingNextWorld(int currentWorldNo, int currentLevelCompleted);
    static bool NextWorldRequiresPlaying(int currentWorldNo, int currentLevelCompleted);
    static void SetLastPlayedWorld(int world);
    static void SetLastPlayedLevelIndex(int buildIndex);
    /// The stored world clamped to 1..3 (default 1).
    static int GetLastPlayedWorld();
    static int GetLastPlayedLevelIndex();
    /// 0: now (local ticks). Stored as a decimal string and in the cloud; does not save.
    static void SetFirstOpenedAt(std::int64_t timeInTick);
    static std::int64_t GetFirstOpenedAt();
    /// First run ("first_time" 0): ResetEverything(true, false), then "first_time" = 1.
    static void CheckIfFirstTimePlaying();
    static void UnlockEverything();
    static void ResetEverything(bool local, bool cloud);
    /// Merge the cloud's progress keys into the store (never lowers a local value).
    static void InitialCloudSync();
    /// Removes the progress keys from the cloud; local progress is left as it is.
    static void RemoveCloudSync();

    // ---- scenes ----
    static std::string GetCurrentSceneName();
    /// -1 when no scene is active.
    static int GetCurrentSceneIndex();
    /// Stops every tween; the active scene reloads directly, another loads behind the transition.
    static void LoadScene(const std::string& name);
    static void LoadSceneByIndex(int index);
    static void ReloadScene();
    static void LoadNextLevel();

    /// Forgets the tables and the criteria (tests).
    static void ResetForTests();
};
