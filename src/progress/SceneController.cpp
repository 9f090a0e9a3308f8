/*
 * Stores the player's progress in the preferences, copies stars, unlocked levels and the
 * first-opened date to the cloud store, and starts scene loads. The static methods share one
 * catalogue whose world and level tables are built on first request, while the unlock criteria
 * have to be supplied through UpdateWorldUnlockCriteria. A next world opens only when both the
 * world table and its criterion are present. Cloud sync raises local progress to the cloud's value
 * and does not lower it. Scene loads stop running tweens first, then use a transition hook or the
 * scene manager.
 */
#include "progress/SceneController.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticState.h"
#include "platform/core/Tween.h"
#include "progress/CloudKeyValueStore.h"
#include "progress/DateTicks.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/ProgressHooks.h"
#include "progress/WorldInfo.h"

namespace {

struct Catalogue {
    bool worldsBuilt = false;
    bool levelsBuilt = false;
    // World number to level number to build index.
    std::map<int, std::map<int, int>> worlds;
    std::map<int, std::array<int, 3>> levels;
    std::map<int, int> unlockCriteria;
    // Build index of world 1's lowest level: 0 until the world table is built, -1 when world 1 is
    // missing or empty.
    int firstLevel = 0;
    std::map<int, std::optional<WorldInfo>> shippedWorlds;  // lazily read assets
};

Catalogue& cat() {
    static Catalogue c;
    return c;
}

const std::map<int, std::map<int, int>>& worlds() {
    Catalogue& c = cat();
    if (!c.worldsBuilt) {
        c.worldsBuilt = true;  // built once, also when the resource is broken (the error is logged once)
        c.worlds = Helper::GetWorldInfo();
        auto w1 = c.worlds.find(1);
        c.firstLevel = w1 != c.worlds.end() && !w1->second.empty() ? w1->second.begin()->second : -1;
    }
    return c.worlds;
}

const std::map<int, std::array<int, 3>>& levels() {
    Catalogue& c = cat();
    if (!c.levelsBuilt) {
        c.levelsBuilt = true;
        c.levels = Helper::GetLevelInfo();
    }
    return c.levels;
}

/// The world's asset: the application controller's registry, else the shipped file.
const WorldInfo* worldAsset(int worldNo) {
    // A hook that is set decides alone: when it returns null, the shipped file is not tried.
    if (ProgressHooks::GameController_WorldInfo) return ProgressHooks::GameController_WorldInfo(worldNo);
    auto& cache = cat().shippedWorlds;
    auto it = cache.find(worldNo);
    // A failed load is cached too, as an empty optional, so the file is not read again on later
    // calls.
    if (it == cache.end()) it = cache.emplace(worldNo, WorldInfo::LoadFromFile(WorldInfo::ShippedPath(worldNo))).first;
    // Map entries do not move, so this pointer stays valid while more worlds are cached, until
    // ResetForTests replaces the catalogue.
    return it->second ? &*it->second : nullptr;
}

std::string key(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace

// ---- component ------------------------------------------------------------------

void SceneController::awake() {
    Instance = this;
    CheckIfFirstTimePlaying();
}

void SceneController::onDestroy() {
    // If a newer controller has already taken over, the old one's destruction must leave it in
    // place.
    if (Instance == this) Instance = nullptr;
}

// ---- catalogue ------------------------------------------------------------------

const std::map<int, std::map<int, int>>& SceneController::WorldTable() { return worlds(); }
const std::map<int, std::array<int, 3>>& SceneController::LevelInfoByBuildIndex() { return levels(); }
const std::map<int, int>& SceneController::WorldUnlockCriteria() { return cat().unlockCriteria; }
int SceneController::FirstLevelStartsFromBuildIndex() { return cat().firstLevel; }

int SceneController::GetBuildIndex(int world, int level) {
    const auto& w = worlds();
    auto wi = w.find(world);
    if (wi == w.end()) return -1;
    auto li = wi->second.find(level);
    return li == wi->second.end() ? -1 : li->second;
}

std::array<int, 3> SceneController::GetLevelInfo(int buildIndex) {
    const auto& l = levels();
    auto it = l.find(buildIndex);
    return it == l.end() ? std::array<int, 3>{0, 0, 0} : it->second;
}

int SceneController::TotalLevelsCount() { return static_cast<int>(levels().size()); }

int SceneController::TotalLevelsInWorld(int world) {
    const auto& w = worlds();
    auto it = w.find(world);
    if (it == w.end()) {
        Log::warningf("SceneController.TotalLevelsInWorld: world {} is not in the catalogue", world);
        return 0;
    }
    return static_cast<int>(it->second.size());
}

int SceneController::TotalWorldCount() { return static_cast<int>(worlds().size()); }

const WorldInfo* SceneController::GetWorldInfo(int worldNo) { return worldAsset(worldNo); }

// The tier is the 1-based position of the first cost band reaching the level, so bands must be in
// ascending order. With bands up to 10 and 20, level 10 is tier 1 and level 11 tier 2. A missing
// asset or a level past the last band gives 1.
int SceneController::GetLevelTier(int worldNo, int levelNo) {
    const WorldInfo* info = worldAsset(worldNo);
    if (!info) return 1;
    for (std::size_t i = 0; i < info->cost.size(); ++i)
        if (info->cost[i].tillLevel >= levelNo) return static_cast<int>(i) + 1;
    return 1;
}

// Replaces the whole table, so worlds absent from the list lose their criterion. Null entries are
// skipped, and the later of two entries for one world wins.
void SceneController::UpdateWorldUnlockCriteria(const std::vector<const WorldInfo*>& worldSettings) {
    std::map<int, int> criteria;
    for (const WorldInfo* info : worldSettings)
        if (info) criteria[info->worldNo] = info->unlocksAt;
    cat().unlockCriteria = std::move(criteria);
}

std::string SceneController::GetScreenshotForLevelByBuildIndex(int buildIndex) {
    // Called for its side effect: building the table sets firstLevel.
    worlds();
    if (!Instance) return "";
    // With the first level at build index 3, index 5 gives list entry 2. Subtracting in 64 bits
    // avoids int overflow.
    const long long at = static_cast<long long>(buildIndex) - cat().firstLevel;
    if (at < 0 || at >= static_cast<long long>(Instance->screenshotList.size())) return "";
    return Instance->screenshotList[static_cast<std::size_t>(at)];
}

// ---- progress -------------------------------------------------------------------

void SceneController::SetLevelCompletionStat(int buildIndex, int val) {
    // Stores the value as given, even when it is lower than the stored one; a caller that wants to
    // keep the best must compare first, as InitialCloudSync does.
    const std::string k = key(LEVEL_STAT, buildIndex);
    PlayerPrefsWrapper::SetInt(k, val);
    CloudKeyValueStore::Instance().SetLong(k, val);
    PlayerPrefsWrapper::Save();
}

int SceneController::GetLevelCompletionStat(int buildIndex) { return PlayerPrefsWrapper::GetInt(key(LEVEL_STAT, buildIndex), 0); }

void SceneController::SetBestTimeForLevel(int buildIndex, float time) {
    PlayerPrefsWrapper::SetFloat(key(BEST_TIME_FOR_LEVEL, buildIndex), time);
    PlayerPrefsWrapper::Save();
}

float SceneController::GetBestTimeForLevel(int buildIndex) {
    return PlayerPrefsWrapper::GetFloat(key(BEST_TIME_FOR_LEVEL, buildIndex), 0.0f);
}

// tillLevel is the highest open level, so the last completed one is tillLevel - 1. Opening level 6
// reports 5 as completed, which opens the next world if its criterion is 5 or less. That call
// comes back here for the next world with level 1.
void SceneController::SetLevelUnlockedInWorld(int worldNo, int tillLevel, bool saveOnCloud, bool checkForUnlockingNextWorld) {
    const std::string k = key(LEVEL_UNLOCKED_IN_WORLD, worldNo);
    PlayerPrefsWrapper::SetInt(k, tillLevel);
    if (saveOnCloud) CloudKeyValueStore::Instance().SetLong(k, tillLevel);
    if (checkForUnlockingNextWorld) StartUnlockingNextWorld(worldNo, tillLevel - 1);
    PlayerPrefsWrapper::Save();
}

int SceneController::GetLevelUnlockedInWorld(int worldNo) {
    return PlayerPrefsWrapper::GetInt(key(LEVEL_UNLOCKED_IN_WORLD, worldNo), 0);
}

bool SceneController::StartUnlockingNextWorld(int currentWorldNo, int currentLevelCompleted) {
    // The table as built so far: no world opens before the catalogue has been read.
    const int worldCount = cat().worldsBuilt ? static_cast<int>(cat().worlds.size()) : 0;
    // World numbers are taken to run from 1 without gaps: with three worlds, world 3 has no next
    // one.
    if (currentWorldNo >= worldCount) return false;
    const int next = currentWorldNo + 1;
    auto it = cat().unlockCriteria.find(next);
    // A nonzero value means the next world is already open; going on would set its progress back
    // to level 1.
    if (it == cat().unlockCriteria.end() || currentLevelCompleted < it->second || GetLevelUnlockedInWorld(next) != 0)
        return false;
    SetLevelUnlockedInWorld(next, 1, true, true);
    return true;
}

// True only at the exact level that opens the next world, while that world stands at level 1 with
// no stars there. With a criterion of 5, completing level 5 can return true but level 6 cannot.
bool SceneController::NextWorldRequiresPlaying(int currentWorldNo, int currentLevelCompleted) {
    if (currentWorldNo >= TotalWorldCount()) return false;
    const int next = currentWorldNo + 1;
    auto it = cat().unlockCriteria.find(next);
    return it != cat().unlockCriteria.end() && currentLevelCompleted == it->second &&
           GetLevelUnlockedInWorld(next) == 1 && GetLevelCompletionStat(GetBuildIndex(next, 1)) == 0;
}

void SceneController::SetLastPlayedWorld(int world) {
    PlayerPrefsWrapper::SetInt(LAST_PLAYED_WORLD, world);
    PlayerPrefsWrapper::Save();
}

void SceneController::SetLastPlayedLevelIndex(int buildIndex) {
    PlayerPrefsWrapper::SetInt(LAST_PLAYED_LEVEL_INDEX, buildIndex);
    PlayerPrefsWrapper::Save();
}

int SceneController::GetLastPlayedWorld() { return std::clamp(PlayerPrefsWrapper::GetInt(LAST_PLAYED_WORLD, 1), 1, 3); }
int SceneController::GetLastPlayedLevelIndex() { return PlayerPrefsWrapper::GetInt(LAST_PLAYED_LEVEL_INDEX, 1); }

void SceneController::SetFirstOpenedAt(std::int64_t timeInTick) {
    if (timeInTick == 0) timeInTick = DateTicks::LocalNow();
    // Stored as text because a tick count needs 64 bits and integer preferences hold 32.
    PlayerPrefsWrapper::SetString(FIRST_OPENED_AT, std::to_string(timeInTick));
    CloudKeyValueStore::Instance().SetLong(FIRST_OPENED_AT, timeInTick);
}

std::int64_t SceneController::GetFirstOpenedAt() {
    const std::string text = PlayerPrefsWrapper::GetString(FIRST_OPENED_AT, "0");
    std::int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be one number: "123x" stops before the end and reads as 0, as do an
    // empty string and a value beyond 64 bits.
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        Log::warningf("SceneController.GetFirstOpenedAt: stored \"{}\" is not a tick count; reading 0", text);
        return 0;
    }
    return v;
}

void SceneController::CheckIfFirstTimePlaying() {
    if (PlayerPrefsWrapper::GetInt(FIRST_TIME_LOADING, 0) != 0) return;
    ResetEverything(true, false);
    // Set after the reset, whose DeleteAll would otherwise erase the flag and make the next start
    // look like the first.
    PlayerPrefsWrapper::SetInt(FIRST_TIME_LOADING, 1);
}

// Worlds are visited in ascending order, so a next world that the unlock check opens at level 1 is
// raised to its full level count on its own turn.
void SceneController::UnlockEverything() {
    // Every catalogued world (a world with no levels has no entry to unlock).
    for (const auto& [w, lv] : worlds()) SetLevelUnlockedInWorld(w, static_cast<int>(lv.size()), true, true);
    ProgressHooks::ResetLevelListIfMainMenu();
}

void SceneController::ResetEverything(bool local, bool cloud) {
    if (local) {
        PlayerPrefsWrapper::DeleteAll();
        // Without this, world 1 would read as 0 after the wipe, and no level would be open.
        SetLevelUnlockedInWorld(1, 1, cloud, true);
    }
    if (cloud) {
        if (ProgressHooks::GameController_RemoveCloudSync) ProgressHooks::GameController_RemoveCloudSync();
        else RemoveCloudSync();
    }
    PlayerPrefsWrapper::Save();
    ProgressHooks::ResetLevelListIfMainMenu();
}

void SceneController::InitialCloudSync() {
    CloudKeyValueStore& cloud = CloudKeyValueStore::Instance();
    bool changed = false;
    // Values from another device are clamped to what this catalogue allows
    // before they are compared: a damaged or foreign value never lands as progress.
    for (const auto& [w, lv] : worlds()) {
        // Clamped in 64 bits before narrowing to int: in a world of 12 levels, 4294967297 becomes
        // 12 instead of wrapping to 1.
        const int c = static_cast<int>(std::clamp<std::int64_t>(cloud.GetLong(key(LEVEL_UNLOCKED_IN_WORLD, w)), 0,
                                                                static_cast<std::int64_t>(lv.size())));
        if (GetLevelUnlockedInWorld(w) < c) {
            // The next-world check is off because every catalogued world is compared with its own
            // cloud value in this loop.
            SetLevelUnlockedInWorld(w, c, true, false);
            changed = true;
        }
    }
    for (const auto& [w, lv] : worlds()) {
        for (const auto& [level, b] : lv) {
            const int c = static_cast<int>(
                std::clamp<std::int64_t>(cloud.GetLong(key(LEVEL_STAT, b)), LEVEL_STAT_0_STAR, LEVEL_STAT_3_STAR));
            if (GetLevelCompletionStat(b) < c) {
                SetLevelCompletionStat(b, c);
                changed = true;
            }
        }
    }
    // The earlier date wins; 0 or less is "not set" on either side.
    const std::int64_t t = cloud.GetLong(FIRST_OPENED_AT);
    const std::int64_t l = GetFirstOpenedAt();
    if (t <= 0) SetFirstOpenedAt(l > 0 ? l : 0);  // an empty cloud takes the local date, or now when there is none
    else if (l <= 0 || l >= t) SetFirstOpenedAt(t);
    if (changed) ProgressHooks::ResetLevelListIfMainMenu();
}

void SceneController::RemoveCloudSync() {
    // Only the cloud's copy goes; the progress on this device stays as it is.
    CloudKeyValueStore& cloud = CloudKeyValueStore::Instance();
    cloud.RemoveKey(FIRST_OPENED_AT);
    for (const auto& [w, lv] : worlds()) {
        cloud.RemoveKey(key(LEVEL_UNLOCKED_IN_WORLD, w));
        for (const auto& [level, b] : lv) cloud.RemoveKey(key(LEVEL_STAT, b));
    }
}

// ---- scenes ---------------------------------------------------------------------

std::string SceneController::GetCurrentSceneName() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : "";
}

int SceneController::GetCurrentSceneIndex() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->buildIndex() : -1;
}

namespace {
/// Every running tween stops with the scene, except the transition's own: a
/// load during the reveal (a restart) must not freeze the blocks on screen.
void killSceneTweens() {
    const void* transition = ProgressHooks::SceneTransitioner_Instance ? ProgressHooks::SceneTransitioner_Instance() : nullptr;
    Tweens::KillAllExcept(transition, false);
}
}  // namespace

void SceneController::LoadScene(const std::string& name) {
    killSceneTweens();
    // The active scene is reloaded directly, without the transition, so ReloadScene does not reach
    // the hook. The direct path also serves when no hook is set.
    if (name == GetCurrentSceneName() || !ProgressHooks::TransitionHelper_LoadScene) SceneManager::LoadScene(name);
    else ProgressHooks::TransitionHelper_LoadScene(name);
}

void SceneController::LoadSceneByIndex(int index) {
    killSceneTweens();
    if (ProgressHooks::LevelController_DeactivateCanvas) ProgressHooks::LevelController_DeactivateCanvas();
    if (index == GetCurrentSceneIndex() || !ProgressHooks::TransitionHelper_LoadSceneByIndex) SceneManager::LoadScene(index);
    else ProgressHooks::TransitionHelper_LoadSceneByIndex(index);
}

void SceneController::ReloadScene() { LoadScene(GetCurrentSceneName()); }

// Relies on levels following one another in build order. With no active scene the index is -1, so
// scene 0 is loaded.
void SceneController::LoadNextLevel() { LoadSceneByIndex(GetCurrentSceneIndex() + 1); }

void SceneController::ResetForTests() {
    // Drops the tables, the unlock criteria and the cached assets, so pointers to cached worlds
    // from GetWorldInfo must not be used afterwards.
    cat() = Catalogue{};
    Instance = nullptr;
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration sceneControllerStatics("SceneController", &SceneController::ResetForTests);
}  // namespace
