#pragma once
// Decides which achievements the player has earned, from the stored level
// results only (stars per level), so they can always be recomputed: one per
// tier of levels completed in each world, one per star milestone, one per
// world with all stars. Reports them to the game services by name, signs the
// player in, shows the achievements screen, and after every sign-in reports
// everything already earned again (the failsafe). Main thread only.
#include <optional>
#include <string>

#include "shell/AchievementType.h"

class AchievementManager {
public:
    /// Real time (s) of the last accepted press of the achievements button; none before the first.
    static inline std::optional<float> AchievementLastClickedAt;
    static inline bool AchievementLoaded = false;
    static inline bool OpenedAchievementWindowBefore = false;

    /// Seconds of real time a second press of the achievements button is ignored for.
    static constexpr float ACHIEVEMENT_BUTTON_GUARD = 2.0f;

    /// Star milestones reached by total (each with every lower one, highest first).
    static void StarsEarned(int total);
    /// The world's all-stars achievement when total is 3 × its level count (worlds 1 to 3).
    static void StarsEarnedInWorld(int total, int worldNo);
    /// The tier achievement of the tier holding the level, when every level of it is completed.
    static void LevelCompleted(int worldNo, int levelNo);
    /// LevelCompleted(world, last level of the tier) for every tier of every world.
    static void CheckAchievementForEachTier();

    static int GetStarsEarnedInWorld(int worldNo);
    static int GetTotalStarsEarned();
    static int GetTotalLevelCompletedInWorld(int worldNo);
    static int GetTotalLevelCompleted();

    static void OnAchievementUnlocked(AchievementType achievementType);
    /// Reports 100 % for the global identifier; the answer is logged.
    static void ReportAchievementProgress(const std::string& achievement_key);
    static void AuthenticateUser();
    static bool IsLoggedIn();
    static void LoadAchievements();
    /// The achievements button.
    static void ShowAchievementWindow();

    /// The tier achievement of world worldNo, tier (1-based); none for another pair.
    static std::optional<AchievementType> TierAchievement(int worldNo, int tier);
    /// Routes the platform hook's achievement unlocks here.
    static void InstallHooks();
    /// Back to the program's start (tests).
    static void ResetForTests();

private:
    static void unlock(AchievementType type);
};
