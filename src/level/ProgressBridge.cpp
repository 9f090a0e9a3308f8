/*
 * Gives level code one set of free functions over the progress side: scene and unlock data, text,
 * delays, pause, presence and stored integers. Most of them forward directly and keep no state
 * here. The delay functions prefer the program-wide helper and fall back to a routine on the level
 * session. The force-pause handler stays in ConsoleHelper between being set and being raised.
 */
#include "level/ProgressBridge.h"

#include <cmath>

#include "level/LevelController.h"
#include "level/WindowHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SceneController.h"
#include "progress/ProgressHooks.h"

namespace ProgressBridge {
namespace {
// The callback is taken by value so that the suspended routine owns it; a reference could dangle
// once the caller has returned.
Routine framesThen(std::function<void()> func, int frames) {
    for (int i = 0; i < frames; ++i) co_await WaitForEndOfFrame{};
    func();
}

Routine secondsThen(std::function<void()> func, float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    func();
}
}  // namespace

Entry levelAt(int buildIndex) {
    Entry e;
    e.buildIndex = buildIndex;
    const std::array<int, 3> info = SceneController::GetLevelInfo(buildIndex);
    e.worldNo = info[0];
    e.levelNo = info[1];
    return e;
}

Entry currentLevel() { return levelAt(SceneController::GetCurrentSceneIndex()); }

void setLastPlayed(int worldNo, int buildIndex) {
    SceneController::SetLastPlayedWorld(worldNo);
    SceneController::SetLastPlayedLevelIndex(buildIndex);
}

int levelUnlockedInWorld(int worldNo) { return SceneController::GetLevelUnlockedInWorld(worldNo); }

int totalLevelsInWorld(int worldNo) {
    // Only catalogued worlds have a count; anything else has no levels to unlock.
    const auto& worlds = SceneController::WorldTable();
    if (worlds.find(worldNo) == worlds.end()) return 0;
    return SceneController::TotalLevelsInWorld(worldNo);
}

void setLevelUnlockedInWorld(int worldNo, int tillLevel) {
    SceneController::SetLevelUnlockedInWorld(worldNo, tillLevel, true, true);
}

void reloadScene() { SceneController::ReloadScene(); }
void loadNextLevel() { SceneController::LoadNextLevel(); }

std::string translate(const std::string& term) { return Helper::Translate(term); }
std::string runTimeText(float seconds) { return Helper::GetFormattedTime(seconds, true); }
bool isSmallTouchDevice() { return Helper::IsSmallTouchDevice(); }

void delayedFuncFrame(std::function<void()> func, int frameDelay) {
    // A delay of zero or less goes to the helper class even when its instance is null; only a
    // positive wait needs the fallback.
    if (frameDelay <= 0 || Helper::Instance) {
        Helper::DelayedFuncFrame(std::move(func), frameDelay);
        return;
    }
    // No program-wide helper object (a bare level in a test or the headless
    // driver): the level session runs the wait itself.
    if (LevelController::Instance) LevelController::Instance->startRoutine(framesThen(std::move(func), frameDelay));
}

void delayedFunc(std::function<void()> func, float delay) {
    if (Helper::Instance) {
        Helper::DelayedFunc(std::move(func), delay);
        return;
    }
    // A NaN or infinite delay becomes 0, so the wait can end. With neither a helper nor a level
    // session, the callback is dropped without being called.
    if (LevelController::Instance)
        LevelController::Instance->startRoutine(secondsThen(std::move(func), std::isfinite(delay) ? delay : 0.0f));
}

void setFocusToNothing() {
    // The hook is optional: while none is set, the call does nothing.
    if (WindowHooks::SetFocusToNothing) WindowHooks::SetFocusToNothing();
}

// One handler is held at a time: a new one replaces the last, and an empty one makes
// raiseForcePause do nothing.
void setForcePauseHandler(std::function<void()> handler) { ConsoleHelper::OnForcePause = std::move(handler); }
void raiseForcePause() {
    if (ConsoleHelper::OnForcePause) ConsoleHelper::OnForcePause();
}
void reportPlaying(int attempt, int worldNo, int levelNo) {
    ConsoleHelper::OnRichPresenceChange(RichPresenceType::Playing, attempt, worldNo, levelNo);
}
bool isAnyButtonDown() { return ConsoleHelper::IsAnyButtonDown(); }
bool mainMenuOpen() { return ProgressHooks::MainMenuExists(); }

int getInt(const std::string& key, int defaultValue) { return PlayerPrefsWrapper::GetInt(key, defaultValue); }

// Saves after each write, so setting several keys in a row costs one save per key.
void setInt(const std::string& key, int value) {
    PlayerPrefsWrapper::SetInt(key, value);
    PlayerPrefsWrapper::Save();
}

}  // namespace ProgressBridge
