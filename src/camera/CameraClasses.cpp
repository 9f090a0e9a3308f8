/*
 * Declares the camera's map classes to the level class registry and turns their map objects into
 * live ones. The helpers work in pairs: the add functions declare setting keys, and the matching
 * Of functions read the same keys back. Builders create an inactive object, fill in its components
 * and activate it last. DeadzoneCamera and PerfectPixel get no builder here; applyMapSettings()
 * copies their settings onto a camera object that already exists.
 */
#include "camera/CameraClasses.h"

#include "camera/BottomLimit.h"
#include "camera/CameraTrigger.h"
#include "camera/DeadzoneCamera.h"
#include "camera/PerfectPixel.h"
#include "camera/StandaloneCameraLimit.h"
#include "levelfiles/LevelBuild.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/LayerMask.h"

namespace {

using ViewMode = DeadzoneCamera::ViewMode;

std::vector<std::string> viewModes() { return nameTable(DeadzoneCamera::VIEW_MODE_NAMES); }

/// leftLimit.isActive, leftLimit.value, … for the four limits.
void addLimits(std::vector<SettingSchema>& out, const std::string& what) {
    // The side names form the keys, such as "leftLimit.isActive" and "leftLimit.value". limitOf()
    // rebuilds the same keys from the side, so a change of spelling has to be made in both.
    for (const char* side : {"left", "right", "top", "bottom"}) {
        const std::string base = std::string(side) + "Limit";
        out.push_back(flagSetting(base + ".isActive", "switch the " + std::string(side) + " limit on"));
        out.push_back(floatSetting(base + ".value", "0", what + " (world units)"));
    }
}

// Declares the four keys that rectOf() reads back. The defaults arrive as text, and the position
// is relative to the camera's centre, so the zone travels with the camera.
void addRect(std::vector<SettingSchema>& out, const std::string& base, const char* x, const char* y, const char* w,
             const char* h, const std::string& what) {
    out.push_back(floatSetting(base + ".x", x, "left edge of " + what + ", from the camera's centre (world units)"));
    out.push_back(floatSetting(base + ".y", y, "bottom edge of " + what + ", from the camera's centre (world units)"));
    out.push_back(floatSetting(base + ".width", w, "width of " + what + " (world units)", 0.0f));
    out.push_back(floatSetting(base + ".height", h, "height of " + what + " (world units)", 0.0f));
}

// The cast has no range check: the number stored for a choice has to equal the enumerator's value.
// For an unknown number setViewMode() keeps the dead zone it already had.
ViewMode viewModeOf(const LevelObject& o, const std::string& name) { return static_cast<ViewMode>(o.getInt(name)); }
CameraLimit limitOf(const LevelObject& o, const std::string& side) {
    return {o.getBool(side + "Limit.isActive"), o.getFloat(side + "Limit.value")};
}
// The values are listed in the order of Rect's members: left edge, bottom edge, width, height.
Rect rectOf(const LevelObject& o, const std::string& base) {
    return {o.getFloat(base + ".x"), o.getFloat(base + ".y"), o.getFloat(base + ".width"), o.getFloat(base + ".height")};
}
// An unnamed object takes its class name, so log messages that print the object's name still say
// something useful.
std::string objectName(const LevelObject& o) { return o.name.empty() ? o.className : o.name; }

// The object stays inactive while it is being put together, so that awake() does not run before
// the position, components and settings are in place. Every builder must therefore end with
// setActive(true).
GameObject* createInactive(const LevelObject& o) {
    GameObject* obj = GameObject::Create(objectName(o));
    obj->setActive(false);
    obj->transform().setPosition({o.center.x, o.center.y, 0.0f});
    return obj;
}

// Shared start of the two box classes. The result is still inactive: the caller adds its own
// component, sets its fields and then activates it. CameraTrigger::awake() looks up the collider
// added here.
GameObject* addTriggerBox(const LevelObject& o) {
    GameObject* obj = createInactive(o);
    obj->setLayer(LayerMask::NameToLayer("Deadzone"));
    obj->transform().setRotationZ(o.rotation);
    obj->addComponent<BoxCollider2D>(o.size);
    return obj;
}

// Only the y of the centre matters afterwards. Activation comes last because BottomLimit::awake()
// reads that position once and keeps it.
GameObject* buildBottomLimit(const LevelObject& o, LevelBuild&) {
    GameObject* obj = createInactive(o);
    obj->addComponent<BottomLimit>();
    obj->setActive(true);
    return obj;
}

// The map's rectangle becomes the collider's size, and the view mode and the two vertical switches
// are stored before activation, so they are ready when the component awakes.
GameObject* buildStandaloneLimit(const LevelObject& o, LevelBuild&) {
    GameObject* obj = addTriggerBox(o);
    auto* limit = obj->addComponent<StandaloneCameraLimit>();
    limit->viewMode = viewModeOf(o, "viewMode");
    limit->respectTopLimit = o.getBool("respectTopLimit");
    limit->respectBottomLimit = o.getBool("respectBottomLimit");
    obj->setActive(true);
    return obj;
}

// Both trigger classes share this builder; the class name only decides which component is added.
// The limits are copied as authored, in portrait view terms, because the camera converts them when
// the trigger is entered.
GameObject* buildCameraTrigger(const LevelObject& o, LevelBuild& build) {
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
    // Follow targets are scenery or markers, built before the camera stage.
    if (GameObject* target = build.objectOf(o.getInt("followTarget"))) t->followTarget = target;
    // Read even without a follow target; the camera takes the offset over only together with a
    // target.
    t->followOffset = {o.getFloat("followOffset.x"), o.getFloat("followOffset.y"), o.getFloat("followOffset.z")};
    // Has to follow all the assignments above: an InitialCameraTrigger applies its settings to the
    // camera from within awake(), so a field set later would be missed.
    obj->setActive(true);
    return obj;
}

// Both trigger classes get the same settings and builder and differ only in name and description.
// A setting added here takes effect only once buildCameraTrigger() reads it under the same key.
ClassSchema cameraTriggerClass(const char* name, const char* meaning) {
    ClassSchema t{name, ShapeRule::Rectangle, 0, -1, meaning, {}};
    t.settings.push_back(flagSetting("disableInStandalone", "never act"));
    addLimits(t.settings, "limit switched on while inside, laid out for the 56.25 × 100 portrait view and converted "
                          "by the camera");
    t.settings.push_back(choiceSetting("viewMode", viewModes(), "view mode to set on entry"));
    t.settings.push_back(flagSetting("setStandAloneViewMode", "use standAloneViewMode instead of viewMode"));
    t.settings.push_back(choiceSetting("standAloneViewMode", viewModes(), "the alternative view mode"));
    t.settings.push_back(flagSetting("forceViewMode", "switch at once instead of waiting for the player to be inside "
                                                      "the new dead zone"));
    t.settings.push_back(objectSetting("followTarget", "the camera follows this object (a Marker, for example) for the "
                                                       "rest of the level"));
    for (const char* axis : {"x", "y", "z"})
        t.settings.push_back(floatSetting(std::string("followOffset.") + axis, "0", "offset from followTarget (world units)"));
    t.stage = BuildStage::CameraTriggers;
    t.build = buildCameraTrigger;
    return t;
}

}  // namespace

namespace CameraClasses {

// Registers the six classes. Each schema is moved into the registry, so it must be complete before
// add() and not be used afterwards.
void registerClasses() {
    ClassSchema bottom{"BottomLimit", ShapeRule::RectangleOrPoint, 1, 1,
                       "the fall line (its y; a rectangle: its centre). The camera never goes lower; a player who "
                       "drops out of the view below it dies by a fall",
                       {}};
    bottom.stage = BuildStage::CameraLimits;
    bottom.build = buildBottomLimit;
    LevelClassRegistry::add(std::move(bottom));

    ClassSchema camera{"DeadzoneCamera", ShapeRule::RectangleOrPoint, 0, 1,
                       "the camera's start position and settings; without one the camera starts at the player with "
                       "the defaults",
                       {}};
    camera.settings.push_back(choiceSetting("viewMode", viewModes(), "starting view mode"));
    // Edges are offsets from the camera's centre. These defaults span x from -10 to 10 and y from
    // -15 to -15 + 25 = 10, so the player can move 10 units to either side before the camera
    // follows.
    addRect(camera.settings, "normalDeadZone", "-10", "-15", "20", "25", "the normal dead zone");
    addRect(camera.settings, "downDeadZone", "-10", "-30", "20", "20", "the dead zone of Down");
    addRect(camera.settings, "middleDeadZone", "-10", "-10", "20", "20", "the dead zone of Middle");
    addRect(camera.settings, "halfVerticalZone", "-10", "-10", "20", "30", "the dead zone of HalfVertical");
    addLimits(camera.settings, "extreme x or y of the camera's centre");
    camera.settings.push_back(floatSetting("cameraSpeed", "0.1", "smoothing time of a glide (seconds)", 0.0f));
    camera.settings.push_back(
        floatSetting("cameraMaxSpeed", "5", "top glide speed, doubled to the left (units/s)", 0.0f));
    // No build function is set: the object only carries settings, which applyMapSettings() looks
    // up by class name.
    camera.stage = BuildStage::Template;
    LevelClassRegistry::add(std::move(camera));

    LevelClassRegistry::add(cameraTriggerClass("CameraTrigger", "steers the camera while the player is inside the box"));
    LevelClassRegistry::add(cameraTriggerClass(
        "InitialCameraTrigger", "the same, applied once when the level starts (starting limits and position)"));

    ClassSchema standalone{"StandaloneCameraLimit", ShapeRule::Rectangle, 0, 1,
                           "fixes the camera's limits to the box; camera triggers are then ignored. A box narrower "
                           "than the view locks the camera's x to its centre",
                           {choiceSetting("viewMode", viewModes(), "view mode to set"),
                            flagSetting("respectTopLimit", "keep the view below the box's top"),
                            flagSetting("respectBottomLimit", "keep the view above the box's bottom")}};
    standalone.stage = BuildStage::CameraLimits;
    standalone.build = buildStandaloneLimit;
    LevelClassRegistry::add(std::move(standalone));

    ClassSchema pixel{"PerfectPixel", ShapeRule::RectangleOrPoint, 0, 1,
                      "sizes the camera for pixel-exact drawing (replaces its height of 80)",
                      {intSetting("referenceOrthographicSize", "1080", "reference screen height (pixels)", 1.0f),
                       floatSetting("referencePixelsPerUnit", "100", "pixels per world unit", 0.001f),
                       {"overrides", SettingKind::SizeList, "", {}, false,
                        "per screen height: \"2160:20, 1440:15\" (height in pixels : pixels per unit)"}}};
    pixel.stage = BuildStage::Template;
    LevelClassRegistry::add(std::move(pixel));
}

// Only the first object of each class is used. Camera settings are skipped when the map has no
// DeadzoneCamera object or the given object lacks the component, which leaves the component's own
// values in force.
void applyMapSettings(const LevelFile& level, GameObject& obj) {
    auto* camera = obj.getComponent<DeadzoneCamera>();
    if (const LevelObject* settings = level.first("DeadzoneCamera"); settings && camera) {
        camera->viewMode = viewModeOf(*settings, "viewMode");
        camera->normalDeadZone = rectOf(*settings, "normalDeadZone");
        camera->downDeadZone = rectOf(*settings, "downDeadZone");
        camera->middleDeadZone = rectOf(*settings, "middleDeadZone");
        camera->halfVerticalZone = rectOf(*settings, "halfVerticalZone");
        // Unlike a trigger's limits, these already describe the camera's centre and are stored
        // without conversion.
        camera->leftLimit = limitOf(*settings, "left");
        camera->rightLimit = limitOf(*settings, "right");
        camera->topLimit = limitOf(*settings, "top");
        camera->bottomLimit = limitOf(*settings, "bottom");
        camera->cameraSpeed = settings->getFloat("cameraSpeed");
        camera->cameraMaxSpeed = settings->getFloat("cameraMaxSpeed");
    }
    // The component is added only when the map asks for it, so other levels keep the camera's
    // usual size.
    if (const LevelObject* pixel = level.first("PerfectPixel")) {
        auto* pp = obj.addComponent<PerfectPixel>();
        pp->referenceOrthographicSize = pixel->getInt("referenceOrthographicSize");
        pp->referencePixelsPerUnit = pixel->getFloat("referencePixelsPerUnit");
        // Each pair becomes one override: "2160:20, 1440:15" yields {2160, 20} and {1440, 15},
        // screen height first.
        for (const auto& [height, ppu] : pixel->get("overrides").sizes) pp->overrides.push_back({height, ppu});
    }
}

}  // namespace CameraClasses
