#include "app/LevelScenes.h"

#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "app/LevelClassList.h"
#include "camera/CameraClasses.h"
#include "camera/DeadzoneCamera.h"
#include "level/GroundSeams.h"
#include "level/LevelLook.h"
#include "level/LevelPalette.h"
#include "level/LevelSetup.h"
#include "level/LevelSpecifics.h"
#include "levelfiles/LevelBuild.h"
#include "levelfiles/LevelFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/SortingLayers.h"
#include "progress/SceneController.h"
#include "progress/TextResources.h"

namespace LevelScenes {

class CatalogueMap {
public:
    explicit CatalogueMap(std::string path) : path_(std::move(path)) {}
    const std::shared_ptr<const LevelFile>& file() {
        read();
        return file_;
    }
    const std::string& error() {
        read();
        return error_;
    }

private:
    void read() {
        if (read_) return;
        read_ = true;
        LevelFileResult r = loadLevelFile(path_);
        if (r.level) {
            for (const std::string& w : r.level->warnings) Log::warning(w);
            file_ = std::make_shared<const LevelFile>(std::move(*r.level));
        } else {
            error_ = r.error->text();
        }
    }
    std::string path_;
    bool read_ = false;
    std::shared_ptr<const LevelFile> file_;
    std::string error_;
};

namespace {

/// The levels built from maps by build index: scene name and map (see loadsLevel).
struct MapLevel {
    std::string name;
    std::shared_ptr<CatalogueMap> map;
};
std::map<int, MapLevel>& levelsFromMaps() {
    static std::map<int, MapLevel> levels;
    return levels;
}

/// Depth of the level camera (it looks along +z at the level at z = 0).
constexpr float CAMERA_Z = -10.0f;

Vector2 minCorner(const LevelObject& o) { return o.center - o.size * 0.5f; }

void addLevelSpecifics(const LevelObject& s) {
    GameObject* obj = LevelSetup::addLevelSpecifics(s.getFloat("secondStarTime"), s.getFloat("thirdStarTime"));
    auto* specifics = obj->getComponent<LevelSpecifics>();
    specifics->tutorialType = static_cast<TutorialController::Type>(s.getInt("tutorialType"));
    specifics->showLeftHandedMsg = s.getBool("showLeftHandedMsg");
    specifics->secondStarTimeLandscape = s.getFloat("secondStarTimeLandscape");
    specifics->thirdStarTimeLandscape = s.getFloat("thirdStarTimeLandscape");
    specifics->maxSpeedDisabled = s.getBool("maxSpeedDisabled");
    specifics->worldType = static_cast<LevelController::World>(s.getInt("worldType"));
}

void addCamera(const LevelFile& level, Vector2 playerFeet) {
    const LevelObject* settings = level.first("DeadzoneCamera");
    GameObject* obj = GameObject::Create("Main Camera");
    obj->setActive(false);
    const Vector2 at = settings ? settings->center : playerFeet;
    obj->transform().setPosition({at.x, at.y, CAMERA_Z});
    obj->setTag("MainCamera");
    obj->addComponent<Camera>();
    obj->addComponent<DeadzoneCamera>();
    CameraClasses::applyMapSettings(level, *obj);
    obj->setActive(true);
}

/// Builds the map's objects of one stage, in file order, each with its rotation.
void buildStage(const LevelFile& level, BuildStage stage, LevelBuild& build) {
    for (const LevelObject& o : level.objects) {
        const ClassSchema* cls = findLevelClass(o.className);
        if (!cls || cls->stage != stage || !cls->build) continue;
        GameObject* obj = cls->build(o, build);
        if (!obj) continue;
        if (o.rotation != 0.0f && obj->transform().localEulerAngles().z == 0.0f) obj->transform().setRotationZ(o.rotation);
        build.record(o.id, obj);
    }
}

/// Puts every object with a `parent` under its parent, keeping where it is.
/// The loader has refused loops, so parents never end up under their children.
void attachParents(const LevelFile& level, const LevelBuild& build) {
    for (const LevelObject& o : level.objects) {
        const auto it = o.settings.find("parent");
        if (it == o.settings.end() || it->second.i == 0) continue;
        GameObject* child = build.objectOf(o.id);
        GameObject* parent = build.objectOf(it->second.i);
        if (!child || !parent) {
            Log::warningf("{}: {} rides on object {}, which builds nothing; it stays where it is", level.file,
                          o.describe(), it->second.i);
            continue;
        }
        child->transform().setParent(&parent->transform(), true);
    }
}

/// Level objects are built inactive so their components wake up only once
/// their riders are in place and their events are bound (a moving platform
/// placing itself at its starting phase carries what rides on it).
void activateObjects(const LevelFile& level, const LevelBuild& build) {
    for (const LevelObject& o : level.objects) {
        const ClassSchema* cls = findLevelClass(o.className);
        if (!cls || cls->stage != BuildStage::Objects) continue;
        if (GameObject* obj = build.objectOf(o.id)) obj->setActive(true);
    }
}

}  // namespace

std::string levelsDirectory() { return TextResources::AssetsDirectory() + "/levels"; }
std::string sceneName(int world, int level) { return fmt::format("{}-{}", world, level); }
std::string mapPath(int world, int level) { return levelsDirectory() + "/" + sceneName(world, level) + ".tmx"; }
std::string replayPath(int world, int level) { return levelsDirectory() + "/" + sceneName(world, level) + ".replay"; }

void build(const LevelFile& level, const std::function<void(LevelController&)>& configureSession, int world) {
    LevelPalette::SetWorld(world);
    // Beams are drawn above the player, so a player inside one is seen to touch it.
    SortingLayers::add("Over Player");
    LevelLook::addBackdrop();
    const LevelObject* start = level.first("PlayerStart");
    // The start marks the player's feet: a point, or the bottom middle of a box.
    const Vector2 feet = start->point ? start->center : Vector2{start->center.x, minCorner(*start).y};

    LevelBuild build(level);
    build.playerFeet = feet;
    build.groundColliders = GroundSeams::plan(level);
    addLevelSpecifics(level.settings);
    addCamera(level, feet);
    // Scenery first (camera follow targets), then the camera's limits and triggers
    // (they reach the camera through its Instance), the player and the session,
    // then the level objects, which register timed functions with the session.
    buildStage(level, BuildStage::Scenery, build);
    buildStage(level, BuildStage::CameraLimits, build);
    buildStage(level, BuildStage::CameraTriggers, build);
    LevelLook::orientSpikes();
    LevelSetup::addPlayer(feet);
    LevelSetup::addSession(configureSession);
    buildStage(level, BuildStage::Objects, build);
    attachParents(level, build);
    build.runLater();
    activateObjects(level, build);
}

std::shared_ptr<const LevelFile> CatalogueEntry::file() const { return map ? map->file() : nullptr; }
std::string CatalogueEntry::error() const { return map ? map->error() : std::string(); }

std::vector<CatalogueEntry> readCatalogue() {
    LevelClassList::install();
    std::vector<CatalogueEntry> out;
    for (const auto& [buildIndex, info] : SceneController::LevelInfoByBuildIndex()) {
        CatalogueEntry e;
        e.buildIndex = buildIndex;
        e.world = info[0];
        e.level = info[1];
        e.mapPath = mapPath(e.world, e.level);
        std::error_code ec;
        e.mapPresent = std::filesystem::exists(e.mapPath, ec);
        if (e.mapPresent) e.map = std::make_shared<CatalogueMap>(e.mapPath);
        out.push_back(std::move(e));
    }
    return out;
}

void addEmptyScenesBeforeLevels(const std::vector<CatalogueEntry>& catalogue) {
    if (catalogue.empty()) return;
    for (int i = SceneManager::sceneCountInBuildSettings(); i < catalogue.front().buildIndex; ++i)
        SceneManager::AddToBuildList(i == 0 ? "Start" : i == 1 ? "Main" : fmt::format("Front {}", i), [](Scene&) {});
}

bool addToBuildList(const std::vector<CatalogueEntry>& catalogue, const Dressing& dressing) {
    if (catalogue.empty()) {
        Log::error("Level scenes: the \"SceneInfo\" catalogue lists no levels");
        return false;
    }
    if (SceneManager::sceneCountInBuildSettings() != catalogue.front().buildIndex) {
        Log::errorf("Level scenes: the build list holds {} scenes but the first level's build index is {}",
                    SceneManager::sceneCountInBuildSettings(), catalogue.front().buildIndex);
        return false;
    }
    for (const CatalogueEntry& e : catalogue) {
        const std::string name = sceneName(e.world, e.level);
        levelsFromMaps().erase(e.buildIndex);
        if (e.map) {
            // The map is read when the level is first loaded (or asked about);
            // a refused map then makes only this level unavailable.
            std::shared_ptr<CatalogueMap> map = e.map;
            levelsFromMaps()[e.buildIndex] = {name, map};
            SceneManager::AddToBuildList(
                name,
                [map, dressing, world = e.world](Scene&) {
                    // Availability was asked before the load: the map is read and usable.
                    if (!map->file()) return;
                    const std::function<void(LevelController&)> bind = dressing ? dressing() : nullptr;
                    build(*map->file(), bind, world);
                },
                [map, name] { return map->file() ? std::string() : fmt::format("level {} cannot be loaded: {}", name, map->error()); });
        } else {
            SceneManager::AddUnavailableToBuildList(
                name, fmt::format("level {} (build index {}) has no map: {} is missing", name, e.buildIndex, e.mapPath));
        }
    }
    return true;
}

bool loadsLevel(int buildIndex) {
    // The build list may have been rebuilt since: the index must still hold that level.
    const auto it = levelsFromMaps().find(buildIndex);
    return it != levelsFromMaps().end() && SceneManager::NameOfBuildIndex(buildIndex) == it->second.name &&
           it->second.map->file();
}

}  // namespace LevelScenes
