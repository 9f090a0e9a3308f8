#include "app/LevelScenes.h"

#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "camera/BottomLimit.h"
#include "camera/CameraTrigger.h"
#include "camera/DeadzoneCamera.h"
#include "camera/PerfectPixel.h"
#include "camera/StandaloneCameraLimit.h"
#include "level/LevelLook.h"
#include "level/LevelPalette.h"
#include "level/LevelSetup.h"
#include "level/LevelSpecifics.h"
#include "levelfiles/LevelFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "progress/SceneController.h"
#include "progress/TextResources.h"

namespace LevelScenes {
namespace {

/// Scene names by build index of the levels built from maps (see loadsLevel).
std::map<int, std::string>& levelsFromMaps() {
    static std::map<int, std::string> names;
    return names;
}

/// Depth of the level camera (it looks along +z at the level at z = 0).
constexpr float CAMERA_Z = -10.0f;

using ViewMode = DeadzoneCamera::ViewMode;

ViewMode viewModeOf(const LevelObject& o, const std::string& name) { return static_cast<ViewMode>(o.getInt(name)); }

CameraLimit limitOf(const LevelObject& o, const std::string& side) {
    return {o.getBool(side + "Limit.isActive"), o.getFloat(side + "Limit.value")};
}

Rect rectOf(const LevelObject& o, const std::string& base) {
    return {o.getFloat(base + ".x"), o.getFloat(base + ".y"), o.getFloat(base + ".width"), o.getFloat(base + ".height")};
}

std::string objectName(const LevelObject& o) { return o.name.empty() ? o.className : o.name; }

Vector2 minCorner(const LevelObject& o) { return o.center - o.size * 0.5f; }
Vector2 maxCorner(const LevelObject& o) { return o.center + o.size * 0.5f; }

/// Settings reach a component before its awake: the object stays inactive
/// while its components are added and set, like a scene being loaded.
GameObject* createInactive(const std::string& name, Vector2 at) {
    GameObject* obj = GameObject::Create(name);
    obj->setActive(false);
    obj->transform().setPosition({at.x, at.y, 0.0f});
    return obj;
}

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
    const LevelObject* pixel = level.first("PerfectPixel");
    GameObject* obj = createInactive("Main Camera", settings ? settings->center : playerFeet);
    obj->setTag("MainCamera");
    Vector3 p = obj->transform().position();
    obj->transform().setPosition({p.x, p.y, CAMERA_Z});
    obj->addComponent<Camera>();
    auto* camera = obj->addComponent<DeadzoneCamera>();
    if (settings) {
        camera->viewMode = viewModeOf(*settings, "viewMode");
        camera->normalDeadZone = rectOf(*settings, "normalDeadZone");
        camera->downDeadZone = rectOf(*settings, "downDeadZone");
        camera->middleDeadZone = rectOf(*settings, "middleDeadZone");
        camera->halfVerticalZone = rectOf(*settings, "halfVerticalZone");
        camera->leftLimit = limitOf(*settings, "left");
        camera->rightLimit = limitOf(*settings, "right");
        camera->topLimit = limitOf(*settings, "top");
        camera->bottomLimit = limitOf(*settings, "bottom");
        camera->cameraSpeed = settings->getFloat("cameraSpeed");
        camera->cameraMaxSpeed = settings->getFloat("cameraMaxSpeed");
    }
    if (pixel) {
        auto* pp = obj->addComponent<PerfectPixel>();
        pp->referenceOrthographicSize = pixel->getInt("referenceOrthographicSize");
        pp->referencePixelsPerUnit = pixel->getFloat("referencePixelsPerUnit");
        for (const auto& [height, ppu] : pixel->get("overrides").sizes) pp->overrides.push_back({height, ppu});
    }
    obj->setActive(true);
}

GameObject* addTriggerBox(const LevelObject& o) {
    GameObject* obj = createInactive(objectName(o), o.center);
    obj->setLayer(LayerMask::NameToLayer("Deadzone"));
    obj->transform().setRotationZ(o.rotation);
    obj->addComponent<BoxCollider2D>(o.size);
    return obj;
}

void addCameraTrigger(const LevelObject& o, const std::map<int, GameObject*>& objectsById) {
    GameObject* obj = addTriggerBox(o);
    CameraTrigger* t = o.className == "InitialCameraTrigger" ? obj->addComponent<InitialCameraTrigger>()
                                                             : obj->addComponent<CameraTrigger>();
    t->disableInStandalone = o.getBool("disableInStandalone");
    t->leftLimit = limitOf(o, "left");
    t->rightLimit = limitOf(o, "right");
    t->topLimit = limitOf(o, "top");
    t->bottomLimit = limitOf(o, "bottom");
    t->viewMode = viewModeOf(o, "viewMode");
    t->setStandAloneViewMode = o.getBool("setStandAloneViewMode");
    t->standAloneViewMode = viewModeOf(o, "standAloneViewMode");
    t->forceViewMode = o.getBool("forceViewMode");
    if (int id = o.getInt("followTarget"); id != 0) {
        auto it = objectsById.find(id);
        if (it != objectsById.end()) t->followTarget = it->second;
    }
    t->followOffset = {o.getFloat("followOffset.x"), o.getFloat("followOffset.y"), o.getFloat("followOffset.z")};
    obj->setActive(true);
}

void addStandaloneLimit(const LevelObject& o) {
    GameObject* obj = addTriggerBox(o);
    auto* limit = obj->addComponent<StandaloneCameraLimit>();
    limit->viewMode = viewModeOf(o, "viewMode");
    limit->respectTopLimit = o.getBool("respectTopLimit");
    limit->respectBottomLimit = o.getBool("respectBottomLimit");
    obj->setActive(true);
}

}  // namespace

std::string levelsDirectory() { return TextResources::AssetsDirectory() + "/levels"; }
std::string sceneName(int world, int level) { return fmt::format("{}-{}", world, level); }
std::string mapPath(int world, int level) { return levelsDirectory() + "/" + sceneName(world, level) + ".tmx"; }
std::string replayPath(int world, int level) { return levelsDirectory() + "/" + sceneName(world, level) + ".replay"; }

void build(const LevelFile& level, const std::function<void(LevelController&)>& configureSession, int world) {
    LevelPalette::SetWorld(world);
    LevelLook::addBackdrop();
    const LevelObject* start = level.first("PlayerStart");
    // The start marks the player's feet: a point, or the bottom middle of a box.
    const Vector2 feet = start->point ? start->center : Vector2{start->center.x, minCorner(*start).y};

    addLevelSpecifics(level.settings);
    addCamera(level, feet);

    // The map's own objects. Follow targets must exist before the triggers.
    std::map<int, GameObject*> objectsById;
    for (const LevelObject& o : level.objects) {
        GameObject* obj = nullptr;
        if (o.className == "Ground") {
            obj = LevelSetup::addGround(objectName(o), minCorner(o), maxCorner(o));
        } else if (o.className == "Hazard") {
            obj = LevelSetup::addHazard(objectName(o), o.getString("tag"), minCorner(o), maxCorner(o));
            obj->setLayer(LayerMask::NameToLayer(o.getString("layer")));
        } else if (o.className == "EndPoint") {
            obj = LevelSetup::addEndPoint(o.center, o.size);
            if (!o.name.empty()) obj->setName(o.name);
        } else if (o.className == "Marker") {
            obj = GameObject::Create(objectName(o));
            obj->transform().setPosition({o.center.x, o.center.y, 0.0f});
        }
        if (!obj) continue;
        if (o.rotation != 0.0f) obj->transform().setRotationZ(o.rotation);
        objectsById[o.id] = obj;
    }

    // The fall line, then the camera's limits and triggers: they reach the camera through its Instance.
    for (const LevelObject* o : level.all("BottomLimit")) {
        GameObject* obj = createInactive(objectName(*o), o->center);
        obj->addComponent<BottomLimit>();
        obj->setActive(true);
    }
    for (const LevelObject* o : level.all("StandaloneCameraLimit")) addStandaloneLimit(*o);
    for (const LevelObject& o : level.objects)
        if (o.className == "InitialCameraTrigger" || o.className == "CameraTrigger") addCameraTrigger(o, objectsById);

    LevelLook::orientSpikes();
    LevelSetup::addPlayer(feet);
    LevelSetup::addSession(configureSession);
}

std::vector<CatalogueEntry> readCatalogue() {
    std::vector<CatalogueEntry> out;
    for (const auto& [buildIndex, info] : SceneController::LevelInfoByBuildIndex()) {
        CatalogueEntry e;
        e.buildIndex = buildIndex;
        e.world = info[0];
        e.level = info[1];
        e.mapPath = mapPath(e.world, e.level);
        std::error_code ec;
        e.mapPresent = std::filesystem::exists(e.mapPath, ec);
        if (e.mapPresent) {
            LevelFileResult r = loadLevelFile(e.mapPath);
            if (r.level) {
                for (const std::string& w : r.level->warnings) Log::warning(w);
                e.file = std::make_shared<const LevelFile>(std::move(*r.level));
            } else {
                e.error = r.error->text();
            }
        }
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
        if (e.file) {
            levelsFromMaps()[e.buildIndex] = name;
            std::shared_ptr<const LevelFile> file = e.file;
            SceneManager::AddToBuildList(name, [file, dressing, world = e.world](Scene&) {
                const std::function<void(LevelController&)> bind = dressing ? dressing() : nullptr;
                build(*file, bind, world);
            });
        } else if (!e.mapPresent) {
            SceneManager::AddUnavailableToBuildList(
                name, fmt::format("level {} (build index {}) has no map: {} is missing", name, e.buildIndex, e.mapPath));
        } else {
            SceneManager::AddUnavailableToBuildList(name, fmt::format("level {} cannot be loaded: {}", name, e.error));
        }
    }
    return true;
}

bool loadsLevel(int buildIndex) {
    // The build list may have been rebuilt since: the index must still hold that level.
    const auto it = levelsFromMaps().find(buildIndex);
    return it != levelsFromMaps().end() && SceneManager::NameOfBuildIndex(buildIndex) == it->second;
}

}  // namespace LevelScenes
