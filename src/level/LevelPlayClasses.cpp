// The map classes of level play: where the player starts, the goal, solid
// ground, plain hazards, markers, and the level's own settings.
#include "level/LevelController.h"
#include "level/LevelSetup.h"
#include "level/PlayerController.h"
#include "level/TutorialController.h"
#include "levelfiles/LevelBuild.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "platform/core/GameObject.h"
#include "platform/physics/LayerMask.h"

namespace {

// Names a map may choose for a hazard's layer. buildHazard looks the chosen one up with
// NameToLayer, so an entry added here must also be a layer of the project.
const char* const HAZARD_LAYERS[] = {"Obstacle", "Laser"};

// An object left unnamed in the map is called after its class, so it still has a name to be found
// by.
std::string objectName(const LevelObject& o) { return o.name.empty() ? o.className : o.name; }
// Map objects carry a centre and a size, while the LevelSetup functions take corners. A centre of
// (10, 4) with a size of (6, 2) gives (7, 3) here and (13, 5) from maxCorner.
Vector2 minCorner(const LevelObject& o) { return o.center - o.size * 0.5f; }
Vector2 maxCorner(const LevelObject& o) { return o.center + o.size * 0.5f; }

// Builds ground whose collider may differ from what is drawn. groundColliders is keyed by object
// id: without an entry the object collides as its own box, with one it takes the entry's box and
// is still drawn at its own size. An entry without area leaves the object with no collider at all
// (see addGround).
GameObject* buildGround(const LevelObject& o, LevelBuild& build) {
    const auto merged = build.groundColliders.find(o.id);
    if (merged == build.groundColliders.end()) return LevelSetup::addGround(objectName(o), minCorner(o), maxCorner(o));
    return LevelSetup::addGround(objectName(o), minCorner(o), maxCorner(o), merged->second.min, merged->second.max);
}

// The tag decides both the collider's shape and the look inside addHazard. That function also puts
// the object on "Obstacle", so the layer from the map has to be set afterwards to take effect.
GameObject* buildHazard(const LevelObject& o, LevelBuild&) {
    GameObject* obj = LevelSetup::addHazard(objectName(o), o.getString("tag"), minCorner(o), maxCorner(o));
    obj->setLayer(LayerMask::NameToLayer(o.getString("layer")));
    return obj;
}

// addEndPoint already names the goal "End Point", so an unnamed one keeps that and not its class
// name. Renaming does no harm to LevelRunner's check, which goes by layer.
GameObject* buildEndPoint(const LevelObject& o, LevelBuild&) {
    GameObject* obj = LevelSetup::addEndPoint(o.center, o.size);
    if (!o.name.empty()) obj->setName(o.name);
    return obj;
}

// Only the centre is used; a marker drawn as a rectangle loses its size.
GameObject* buildMarker(const LevelObject& o, LevelBuild&) {
    GameObject* obj = GameObject::Create(objectName(o));
    obj->transform().setPosition({o.center.x, o.center.y, 0.0f});
    return obj;
}

}  // namespace

namespace LevelSetup {

// Each schema is filled in completely before it is moved into the registry. Settings made on the
// local variable after the move would not reach the registered class.
void registerLevelClasses() {
    ClassSchema start{"PlayerStart", ShapeRule::RectangleOrPoint, 1, 1,
                      "where the player's feet are at the start (a rectangle: its bottom middle)", {}};
    // The only class here with a stage in place of a build function.
    start.stage = BuildStage::Template;
    LevelClassRegistry::add(std::move(start));

    ClassSchema end{"EndPoint", ShapeRule::Rectangle, 1, -1,
                    "the goal (layer \"End Point\"): touching it completes the level", {}};
    end.build = buildEndPoint;
    end.parentable = true;
    LevelClassRegistry::add(std::move(end));

    ClassSchema ground{"Ground", ShapeRule::Rectangle, 0, -1,
                       "solid ground, walls and ceilings (layer \"Environment\"). Boxes taller than the player can "
                       "be hugged and jumped off",
                       {}};
    ground.build = buildGround;
    ground.parentable = true;
    LevelClassRegistry::add(std::move(ground));

    // The tag choices come from the player's own table, so the kinds of death a map can name and
    // those PlayerController lists cannot drift apart.
    ClassSchema hazard{"Hazard", ShapeRule::Rectangle, 0, -1, "kills on touch",
                       {choiceSetting("tag", nameTable(PlayerController::HAZARD_TAGS), "kind of death"),
                        choiceSetting("layer", nameTable(HAZARD_LAYERS), "physics layer")}};
    hazard.build = buildHazard;
    hazard.parentable = true;
    LevelClassRegistry::add(std::move(hazard));

    ClassSchema marker{"Marker", ShapeRule::RectangleOrPoint, 0, -1,
                       "a plain object with no behaviour: a camera follow target, a note", {}};
    marker.build = buildMarker;
    marker.parentable = true;
    LevelClassRegistry::add(std::move(marker));

    // tutorialType and worldType also take their choices from the controllers' name tables, so a
    // name added there can be chosen in a map with no change here.
    LevelClassRegistry::setMapSettings(
        {"map",
         ShapeRule::Rectangle,
         1,
         1,
         "the level's own settings",
         {{"secondStarTime", SettingKind::Float, "", {}, true, "completion time for the second star, seconds", 0.0f},
          {"thirdStarTime", SettingKind::Float, "", {}, true, "completion time for the third star, seconds", 0.0f},
          floatSetting("secondStarTimeLandscape", "0",
                       "second-star time used in the landscape game; 0 = secondStarTime (seconds)", 0.0f),
          floatSetting("thirdStarTimeLandscape", "0",
                       "third-star time used in the landscape game; 0 = thirdStarTime (seconds)", 0.0f),
          choiceSetting("tutorialType", nameTable(TutorialController::TYPE_NAMES), "the tutorial of this level"),
          flagSetting("showLeftHandedMsg", "offer the left-handed controls message on a fresh start"),
          flagSetting("maxSpeedDisabled", "the player never reaches the extra top speed"),
          choiceSetting("worldType", nameTable(LevelController::WORLD_NAMES),
                        "the world whose music and look the level uses")}});
}

}  // namespace LevelSetup
