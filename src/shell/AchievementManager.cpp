/*
 * Works out achievements from the stored stars and carries them to the game services. The rule
 * methods end in unlock, which passes the achievement's number to ConsoleHelper; the hook set by
 * InstallHooks takes such a number, turns it back into an AchievementType and reports it by name.
 * Nothing here remembers what was already unlocked, so repeating a check unlocks the same
 * achievement again. On the services side, a successful sign-in starts LoadAchievements, and a
 * successful load sets AchievementLoaded and runs the failsafe. The achievements button goes
 * through the same stages, one per accepted press.
 */
#include "shell/AchievementManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/services/GameServices.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/ProgressHooks.h"
#include "progress/SceneController.h"
#include "progress/WorldInfo.h"
#include "shell/PellimoreStatsManager.h"

namespace {

using A = AchievementType;

/// Star milestones, highest first: the total that earns each.
constexpr std::array<std::pair<int, AchievementType>, 8> STAR_MILESTONES = {{
    {465, A::Stars465}, {400, A::Stars400}, {300, A::Stars300}, {200, A::Stars200},
    {100, A::Stars100}, {50, A::Stars50},   {25, A::Stars25},   {10, A::Stars10},
}};
/// The worlds that have star and tier achievements.
constexpr int FIRST_WORLD = 1;
// Raising this also needs new entries in ALL_STARS, TIERS and FIRST, which are indexed by world
// number minus FIRST_WORLD.
constexpr int LAST_WORLD = 3;

/// Stored stars of a level, clamped to what a level can hold.
int starsOf(int worldNo, int levelNo) {
    // A negative index counts as a level without stars, so it also keeps its tier from being
    // complete.
    const int b = SceneController::GetBuildIndex(worldNo, levelNo);
    if (b < 0) return SceneController::LEVEL_STAT_0_STAR;
    return std::clamp(SceneController::GetLevelCompletionStat(b), SceneController::LEVEL_STAT_0_STAR,
                      SceneController::LEVEL_STAT_3_STAR);
}

bool catalogued(int worldNo) { return SceneController::WorldTable().count(worldNo) != 0; }

}  // namespace

// ---- totals ---------------------------------------------------------------------

int AchievementManager::GetStarsEarnedInWorld(int worldNo) {
    // A world missing from the table adds nothing, which lets GetTotalStarsEarned walk its fixed
    // range of worlds without checking each.
    if (!catalogued(worldNo)) return 0;
    int sum = 0;
    for (int l = 1; l <= SceneController::TotalLevelsInWorld(worldNo); ++l) sum += starsOf(worldNo, l);
    return sum;
}

int AchievementManager::GetTotalStarsEarned() {
    int sum = 0;
    for (int w = FIRST_WORLD; w <= LAST_WORLD; ++w) sum += GetStarsEarnedInWorld(w);
    return sum;
}

int AchievementManager::GetTotalLevelCompletedInWorld(int worldNo) {
    if (!catalogued(worldNo)) return 0;
    int count = 0;
    for (int l = 1; l <= SceneController::TotalLevelsInWorld(worldNo); ++l)
        if (starsOf(worldNo, l) > SceneController::LEVEL_STAT_0_STAR) ++count;
    return count;
}

int AchievementManager::GetTotalLevelCompleted() {
    int count = 0;
    for (int w = FIRST_WORLD; w <= LAST_WORLD; ++w) count += GetTotalLevelCompletedInWorld(w);
    return count;
}

// ---- rules ----------------------------------------------------------------------

void AchievementManager::unlock(AchievementType type) { ConsoleHelper::OnAchievementUnlocked(static_cast<int>(type)); }

void AchievementManager::StarsEarned(int total) {
    // There is no early exit, so lower milestones are unlocked too: a total of 120 gives Stars100,
    // Stars50, Stars25 and Stars10. One missed earlier is thus made up for at the next call.
    for (const auto& [needed, type] : STAR_MILESTONES)
        if (total >= needed) unlock(type);
}

void AchievementManager::StarsEarnedInWorld(int total, int worldNo) {
    static constexpr AchievementType ALL_STARS[] = {A::AllWorld1Stars, A::AllWorld2Stars, A::AllWorld3Stars};
    // The range check must come before ALL_STARS is indexed; world 2 uses entry 1.
    if (worldNo < FIRST_WORLD || worldNo > LAST_WORLD || !catalogued(worldNo)) return;
    if (total == SceneController::LEVEL_STAT_3_STAR * SceneController::TotalLevelsInWorld(worldNo))
        unlock(ALL_STARS[worldNo - FIRST_WORLD]);
}

std::optional<AchievementType> AchievementManager::TierAchievement(int worldNo, int tier) {
    // World 1 has five tiers, worlds 2 and 3 four; their members follow one another.
    static constexpr int TIERS[] = {5, 4, 4};
    static constexpr AchievementType FIRST[] = {A::World1Tier1, A::World2Tier1, A::World3Tier1};
    if (worldNo < FIRST_WORLD || worldNo > LAST_WORLD) return std::nullopt;
    const int i = worldNo - FIRST_WORLD;
    // Without this bound a tier too many would run into the next world's members: tier 6 of world
    // 1 would give World2Tier1.
    if (tier < 1 || tier > TIERS[i]) return std::nullopt;
    // Relies on each world's tiers having consecutive enum values: world 2, tier 3 is 5 + 3 - 1 =
    // 7, World2Tier3.
    return static_cast<AchievementType>(static_cast<int>(FIRST[i]) + tier - 1);
}

// Finds the tier that holds the level, then checks the stored stars of the whole tier. The level
// just finished gets no special treatment, so its result must be stored before this call or the
// tier still looks incomplete.
void AchievementManager::LevelCompleted(int worldNo, int levelNo) {
    const WorldInfo* info = SceneController::GetWorldInfo(worldNo);
    if (!info || info->cost.empty()) return;
    const int t = SceneController::GetLevelTier(worldNo, levelNo);
    // The tier number is 1-based and is used below as an index into the cost list, so a value
    // outside the list ends here.
    if (t < 1 || t > static_cast<int>(info->cost.size())) return;
    // A tier starts right after the previous one ends: with tiers till 10 and 20, tier 2 covers
    // levels 11 to 20.
    const int first = t == 1 ? 1 : info->cost[static_cast<std::size_t>(t - 2)].tillLevel + 1;
    const int last = info->cost[static_cast<std::size_t>(t - 1)].tillLevel;
    const std::optional<AchievementType> achievement = TierAchievement(worldNo, t);
    // An empty range must stop here, because the loop below would find no unfinished level in it
    // and the achievement would be unlocked.
    if (!achievement || last < first) return;
    for (int l = first; l <= last; ++l)
        if (starsOf(worldNo, l) == SceneController::LEVEL_STAT_0_STAR) return;
    unlock(*achievement);
}

void AchievementManager::CheckAchievementForEachTier() {
    for (const auto& [w, levels] : SceneController::WorldTable()) {
        const WorldInfo* info = SceneController::GetWorldInfo(w);
        if (!info) continue;
        // The last level of a tier serves only to name the tier; LevelCompleted looks at the other
        // levels itself.
        for (const WorldInfo::LevelCost& tier : info->cost) LevelCompleted(w, tier.tillLevel);
    }
}

// ---- game services --------------------------------------------------------------

void AchievementManager::OnAchievementUnlocked(AchievementType achievementType) {
    ReportAchievementProgress(AchievementName(achievementType));
}

void AchievementManager::ReportAchievementProgress(const std::string& achievement_key) {
    Log::message("reportAchievementProgress: " + achievement_key);
    // The key is captured by value, so the callback stays valid even if it runs after this method
    // has returned.
    GameServices::Instance().ReportProgress(achievement_key, 100.0, [achievement_key](bool ok, const std::string& error) {
        Log::message((ok ? "Achievement Completed: " : "Achievement Not Completed: ") + achievement_key +
                     ", Reason: " + error);
    });
}

void AchievementManager::AuthenticateUser() {
    Log::message("Trying to Authenticate");
    // A development environment never gets as far as signing in, so the load and the failsafe that
    // follow a sign-in do not start from here.
    if (Helper::Profile().isDevelopmentEnvironment) return;
    GameServices::Instance().Authenticate([](bool ok, const std::string& error) {
        if (!ok) {
            Log::message("Sign-In Failed with error " + error);
            return;
        }
        Log::message("Sign-In Successfully");
        Log::message("Local User Details : " + GameServices::Instance().LocalUserDescription());
        LoadAchievements();
    });
}

bool AchievementManager::IsLoggedIn() { return GameServices::Instance().IsSignedIn(); }

void AchievementManager::LoadAchievements() {
    Log::message("Trying to Load achievement");
    GameServices::Instance().LoadAchievementDescriptions(
        [](const std::optional<std::vector<std::string>>& ids, const std::string& error) {
            // On failure AchievementLoaded keeps its value and the failsafe does not run; a later
            // press of the button can try the load again.
            if (!ids) {
                Log::message("Couldn't load achievement description list with error = " + error);
                return;
            }
            std::string list;
            for (const std::string& id : *ids) list += (list.empty() ? "" : ", ") + id;
            Log::message("Achievement Loaded: " + list);
            // Set before the failsafe runs, so code called from there already sees the list as
            // loaded.
            AchievementLoaded = true;
            PellimoreStatsManager::ExecuteFailsafe();
            Log::messagef("Successfully loaded achievement description list. Count={}.", ids->size());
        });
}

void AchievementManager::ShowAchievementWindow() {
    // Real time: a press from the pause window, where game time stands still, must not block every later one.
    const float now = Time::unscaledTime();
    // An ignored press does not move the stamp, so repeated tapping cannot extend the wait: after
    // a press accepted at 10.0, one at 11.5 is ignored and one at 12.0 passes.
    if (AchievementLastClickedAt && now - *AchievementLastClickedAt < ACHIEVEMENT_BUTTON_GUARD) return;
    // Stamped before the sign-in test, so the guard also covers presses that only start a sign-in
    // or a load.
    AchievementLastClickedAt = now;
    if (!IsLoggedIn()) {
        AuthenticateUser();
        return;
    }
    OpenedAchievementWindowBefore = true;
    if (!AchievementLoaded) {
        LoadAchievements();
        return;
    }
    GameServices::Instance().ShowAchievementsUI([](const std::string& error) {
        Log::message("Achievements view dismissed.");
        if (!error.empty()) Log::messagef("Error= {}.", error);
    });
}

void AchievementManager::InstallHooks() {
    ProgressHooks::AchievementManager_OnAchievementUnlocked = [](int value) {
        // The number comes in unchecked, so it is converted through AchievementFromValue; one
        // outside the enum is logged and not reported.
        if (auto type = AchievementFromValue(value)) OnAchievementUnlocked(*type);
        else Log::warningf("AchievementManager: {} is not an achievement; nothing reported", value);
    };
}

void AchievementManager::ResetForTests() {
    AchievementLastClickedAt.reset();
    AchievementLoaded = false;
    OpenedAchievementWindowBefore = false;
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration achievementManagerStatics("AchievementManager", &AchievementManager::ResetForTests);
}  // namespace
