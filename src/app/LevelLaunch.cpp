/*
 * Puts the levels, with or without the main menu ahead of them, into the build list and loads the
 * scene to start in. Both routes pass through addLevels, and the menu goes in first because a
 * scene's build index follows from its place in the list. A step that fails leaves its reason in
 * error and returns false before a scene is loaded. Replay input is separate: replayInput returns
 * a function, called once a frame, that injects the recorded steps.
 */
#include "app/LevelLaunch.h"

#include <memory>
#include <vector>

#include <fmt/format.h>

#include "app/HeadlessLevels.h"
#include "app/LevelDressing.h"
#include "app/LevelScenes.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelSetup.h"
#include "level/TutorialController.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputActions.h"
#include "progress/SceneController.h"
#include "shell/GameController.h"
#include "ui/LevelLandscapeWindow.h"
#include "ui/MenuController.h"

namespace LevelLaunch {

bool addLevels(const std::vector<LevelScenes::CatalogueEntry>& catalogue, std::string& error) {
    if (catalogue.empty()) {
        error = "the \"SceneInfo\" catalogue lists no levels";
        return false;
    }
    const LevelScenes::CatalogueEntry& first = catalogue.front();
    // The first level stands for the whole catalogue: if its scene is listed, the rest are taken
    // to be there too and nothing is added twice.
    if (SceneManager::BuildIndexOf(LevelScenes::sceneName(first.world, first.level)) >= 0) return true;
    LevelScenes::addEmptyScenesBeforeLevels(catalogue);
    // Levels opened in the window wear the heads-up display and the panels.
    const LevelScenes::Dressing dressing = &LevelDressing::add;
    if (!LevelScenes::addToBuildList(catalogue, dressing)) {
        error = "the level scenes do not line up with the \"SceneInfo\" catalogue";
        return false;
    }
    return true;
}

bool addMenuAndLevels(std::string& error) {
    LevelSetup::loadProjectSettings();
    if (SceneManager::BuildIndexOf(MenuController::SCENE_NAME) < 0) {
        // The menu belongs at index 1, behind Start at 0, so it can only go into an empty list.
        // With levels already added it would land after them, so the call is refused.
        if (SceneManager::sceneCountInBuildSettings() != 0) {
            error = "the main menu must be the second scene of the build list";
            return false;
        }
        SceneManager::AddToBuildList("Start", [](Scene&) {});
        SceneManager::AddToBuildList(MenuController::SCENE_NAME, &MenuController::BuildScene);
    }
    GameController::MainMenuInBuild = true;
    LevelLandscapeWindow::LevelAvailable = [](int buildIndex) { return LevelScenes::loadsLevel(buildIndex); };
    return addLevels(LevelScenes::readCatalogue(), error);
}

bool openMainMenu(std::string& error) {
    if (!addMenuAndLevels(error)) return false;
    SceneManager::LoadScene(MenuController::SCENE_NAME);
    return true;
}

bool openLevel(const std::string& levelName, std::string& error) {
    int world = 0, level = 0;
    if (!parseLevelName(levelName, world, level)) {
        error = "--level \"" + levelName + "\" is not W-L (for example 1-3)";
        return false;
    }
    const int buildIndex = SceneController::GetBuildIndex(world, level);
    if (buildIndex < 0) {
        error = "level " + levelName + " is not in the catalogue";
        return false;
    }
    LevelSetup::loadProjectSettings();
    const std::vector<LevelScenes::CatalogueEntry> catalogue = LevelScenes::readCatalogue();
    if (!addLevels(catalogue, error)) return false;
    for (const auto& e : catalogue) {
        // Only the requested level's map can refuse the launch: a missing map for 1-4 does not
        // stop 1-3 from opening. error must come in empty, since text already in it counts as a
        // refusal below.
        if (e.buildIndex != buildIndex) continue;
        if (!e.mapPresent) error = fmt::format("level {} has no map: {} is missing", levelName, e.mapPath);
        else if (!e.file()) error = e.error();
        if (!error.empty()) return false;
    }
    LevelController::StartingFresh();
    SceneManager::LoadScene(buildIndex);
    return true;
}

std::function<void(long long)> replayInput(const ReplayFile& replay) {
    // The replay is walked frame by frame (n grows by one per call), never expanded.
    struct Playback {
        // Members are initialised in declaration order, so replay must stay above the cursor built
        // from it.
        ReplayFile replay;
        ReplayCursor cursor{replay};
        bool done = false;
        explicit Playback(ReplayFile r) : replay(std::move(r)) {}
    };
    // Copies of the returned function share this one playback and so advance the same cursor.
    auto playback = std::make_shared<Playback>(replay);
    // Replays were recorded without the tutorial window, which would hold the controls.
    TutorialController::Enabled = false;
    return [playback](long long n) {
        // With three steps, n = 1 gives i = -1 and injects nothing, frames 2 to 4 inject one step
        // each, frame 5 clears the input, and later calls leave the input alone. The cursor moves
        // by one per call whatever n is, so no frame may be skipped or repeated.
        const long long i = n - 2;  // frame 1 is the load
        TutorialController::Enabled = false;  // also after a reset of the program between runs
        if (i < 0 || playback->done) return;
        const ReplayStep* s = playback->cursor.next();
        if (!s) {
            playback->done = true;
            InputActions::clearInjected();
            return;
        }
        // Recorded states come in as a pad's, as in headless runs.
        if (i == 0) InputController::CurrentControlSchemeIsTouch = false;
        InputActions::setInjectedAxis("Horizontal", s->horizontal);
        InputActions::setInjectedButton("Jump", s->jump);
        InputActions::setInjectedButton("Restart", s->restart);
    };
}

}  // namespace LevelLaunch
