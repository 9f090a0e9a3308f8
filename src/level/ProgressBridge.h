#pragma once
// The level's calls into the progress layer (catalogue, preference store,
// shared helpers, platform hooks), gathered in one place so that the level
// code reads as the game's own and a missing piece degrades in one spot.
#include <functional>
#include <string>

namespace ProgressBridge {

/// Catalogue entry of the active scene; worldNo = 0 when it is not a catalogued level.
struct Entry {
    int buildIndex = -1;
    int worldNo = 0;
    int levelNo = 0;
};
Entry currentLevel();
Entry levelAt(int buildIndex);
void setLastPlayed(int worldNo, int buildIndex);
int levelUnlockedInWorld(int worldNo);
int totalLevelsInWorld(int worldNo);
/// Stores the unlocked count, on the cloud too, and checks the next world.
void setLevelUnlockedInWorld(int worldNo, int tillLevel);
void reloadScene();
void loadNextLevel();

std::string translate(const std::string& term);
/// A run time as the player sees it everywhere (timer, panels): "mm:ss:fff".
std::string runTimeText(float seconds);
/// A touch screen less than 3 inches tall.
bool isSmallTouchDevice();
/// After frameDelay end-of-frame points (at once for ≤ 0).
void delayedFuncFrame(std::function<void()> func, int frameDelay);
/// After delay seconds of real time.
void delayedFunc(std::function<void()> func, float delay);
void setFocusToNothing();

void setForcePauseHandler(std::function<void()> handler);
void raiseForcePause();
void reportPlaying(int attempt, int worldNo, int levelNo);
bool isAnyButtonDown();
bool mainMenuOpen();

int getInt(const std::string& key, int defaultValue);
/// Stores and saves an int preference.
void setInt(const std::string& key, int value);

}  // namespace ProgressBridge
