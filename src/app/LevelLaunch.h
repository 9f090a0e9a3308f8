#pragma once
// Opening one level straight from the command line (`pellimore play --level W-L`),
// optionally playing a recorded attempt back (`--replay FILE`); recording
// (`--record FILE`) is ReplayRecorder's.
#include <functional>
#include <string>
#include <vector>

#include "app/LevelScenes.h"

struct ReplayFile;

namespace LevelLaunch {

/// Puts the catalogued levels in the build list (after the scenes before the
/// first level, which stay as they are or are left empty), each level wearing
/// the window's heads-up display and its pause and level-completed panels.
/// Levels already there stay as they are. false with a message when the
/// build list does not line up with the catalogue.
bool addLevels(const std::vector<LevelScenes::CatalogueEntry>& catalogue, std::string& error);

/// The game as players start it: "Start", the main menu "Main" and then the
/// catalogued levels (addLevels), each level playable from the level select
/// and returning to the menu when quit. false with a message as addLevels.
bool addMenuAndLevels(std::string& error);

/// addMenuAndLevels, then loads "Main".
bool openMainMenu(std::string& error);

/// Reads the catalogue's maps, puts the levels in the build list (addLevels)
/// and loads level W-L. false with a message naming the level or its map.
bool openLevel(const std::string& levelName, std::string& error);

/// The replay's input, to call before frame n (1-based) of frames of 1/60 s:
/// frame 1 loads the level, the replay's steps drive the frames after it (as
/// in headless runs), and then the input is the player's again.
std::function<void(long long)> replayInput(const ReplayFile& replay);

}  // namespace LevelLaunch
