#include "app/LevelLaunch.h"

#include <fmt/format.h>

#include "app/LevelScenes.h"
#include "app/ReplayRecorder.h"
#include "level/LevelController.h"
#include "level/LevelSetup.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/SceneManager.h"
#include "progress/SceneController.h"

namespace LevelLaunch {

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
    if (SceneManager::BuildIndexOf(LevelScenes::sceneName(world, level)) < 0) {
        for (int i = SceneManager::sceneCountInBuildSettings(); i < catalogue.front().buildIndex; ++i)
            SceneManager::AddToBuildList(i == 0 ? "Start" : i == 1 ? "Main" : fmt::format("Front {}", i), [](Scene&) {});
        if (!LevelScenes::addToBuildList(catalogue)) {
            error = "the level scenes do not line up with the \"SceneInfo\" catalogue";
            return false;
        }
    }
    for (const auto& e : catalogue) {
        if (e.buildIndex != buildIndex) continue;
        if (!e.mapPresent) error = fmt::format("level {} has no map: {} is missing", levelName, e.mapPath);
        else if (!e.file) error = e.error;
        if (!error.empty()) return false;
    }
    LevelController::StartingFresh();
    SceneManager::LoadScene(buildIndex);
    return true;
}

std::unique_ptr<ReplayRecorder> record(const std::string& path) { return std::make_unique<ReplayRecorder>(path); }

}  // namespace LevelLaunch
