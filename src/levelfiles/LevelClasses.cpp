#include "levelfiles/LevelClasses.h"

namespace {

const std::vector<std::string> VIEW_MODES{"Normal", "Down", "Up", "Middle", "HalfVertical"};
const std::vector<std::string> TUTORIAL_TYPES{"None",     "Move",      "Jump",      "LongJump",
                                              "JumpFall", "WallJump",  "WallClimb", "WallStickNSlide",
                                              "RightNWrong", "SmallJump"};
const std::vector<std::string> WORLDS{"First", "Second", "Third"};
const std::vector<std::string> HAZARD_TAGS{"Spike", "Blade", "Laser", "Missile"};
const std::vector<std::string> HAZARD_LAYERS{"Obstacle", "Laser"};

SettingSchema flag(std::string name, std::string meaning, bool on = false) {
    return {std::move(name), SettingKind::Bool, on ? "true" : "false", {}, false, std::move(meaning)};
}
SettingSchema number(std::string name, std::string defaultValue, std::string meaning) {
    return {std::move(name), SettingKind::Float, std::move(defaultValue), {}, false, std::move(meaning)};
}
SettingSchema choice(std::string name, const std::vector<std::string>& members, std::string meaning) {
    return {std::move(name), SettingKind::Enum, members.front(), members, false, std::move(meaning)};
}

/// leftLimit.isActive, leftLimit.value, … for the four limits.
void addLimits(std::vector<SettingSchema>& out, const std::string& what) {
    for (const char* side : {"left", "right", "top", "bottom"}) {
        const std::string base = std::string(side) + "Limit";
        out.push_back(flag(base + ".isActive", "switch the " + std::string(side) + " limit on"));
        out.push_back(number(base + ".value", "0", what + " (world units)"));
    }
}

void addRect(std::vector<SettingSchema>& out, const std::string& base, float x, float y, float w, float h) {
    auto s = [](float v) {
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.') t.pop_back();
        return t;
    };
    out.push_back(number(base + ".x", s(x), "left edge relative to the camera's centre (world units)"));
    out.push_back(number(base + ".y", s(y), "bottom edge relative to the camera's centre (world units)"));
    out.push_back(number(base + ".width", s(w), "width (world units)"));
    out.push_back(number(base + ".height", s(h), "height (world units)"));
}

std::vector<ClassSchema> buildClasses() {
    std::vector<ClassSchema> classes;

    classes.push_back({"PlayerStart", ShapeRule::RectangleOrPoint, 1, 1,
                       "where the player appears (the centre of a rectangle); exactly one", {}});
    classes.push_back({"EndPoint", ShapeRule::Rectangle, 1, -1,
                       "the goal: touching it completes the level (layer \"End Point\")", {}});
    classes.push_back({"Ground", ShapeRule::Rectangle, 0, -1,
                       "solid ground, walls and ceilings (layer \"Environment\"); the player hugs and "
                       "jumps off the sides of boxes taller than itself", {}});
    classes.push_back({"Hazard", ShapeRule::Rectangle, 0, -1, "kills on touch",
                       {choice("tag", HAZARD_TAGS, "kind of death: Spike, Blade, Laser or Missile"),
                        choice("layer", HAZARD_LAYERS, "physics layer: Obstacle or Laser")}});
    classes.push_back({"BottomLimit", ShapeRule::RectangleOrPoint, 1, 1,
                       "the fall line (its y; the centre of a rectangle): the camera never goes lower and "
                       "a player who drops out of the view below it dies by a fall; exactly one", {}});

    ClassSchema camera{"DeadzoneCamera", ShapeRule::RectangleOrPoint, 0, 1,
                     "the level camera's start position and settings (without one the camera starts at "
                     "the player start with the defaults)", {}};
    camera.settings.push_back(choice("viewMode", VIEW_MODES, "starting view mode"));
    addRect(camera.settings, "normalDeadZone", -10, -15, 20, 25);
    addRect(camera.settings, "downDeadZone", -10, -30, 20, 20);
    addRect(camera.settings, "middleDeadZone", -10, -10, 20, 20);
    addRect(camera.settings, "halfVerticalZone", -10, -10, 20, 30);
    addLimits(camera.settings, "extreme x or y of the camera's centre");
    camera.settings.push_back(number("cameraSpeed", "0.1", "smoothing time of a glide (seconds)"));
    camera.settings.push_back(number("cameraMaxSpeed", "5", "top glide speed, doubled to the left (units/s)"));
    classes.push_back(std::move(camera));

    for (const char* name : {"CameraTrigger", "InitialCameraTrigger"}) {
        ClassSchema t{name, ShapeRule::Rectangle, 0, -1,
                    std::string(name) == "CameraTrigger"
                        ? "steers the camera while the player is inside the box"
                        : "steers the camera once, when the level starts (starting limits and position)",
                    {}};
        t.settings.push_back(flag("disableInStandalone", "never act"));
        addLimits(t.settings, "limit as laid out for the 56.25 × 100 portrait view");
        t.settings.push_back(choice("viewMode", VIEW_MODES, "view mode to set"));
        t.settings.push_back(flag("setStandAloneViewMode", "use standAloneViewMode instead of viewMode"));
        t.settings.push_back(choice("standAloneViewMode", VIEW_MODES, "the alternative view mode"));
        t.settings.push_back(flag("forceViewMode", "switch the view mode without waiting for the player"));
        t.settings.push_back({"followTarget", SettingKind::ObjectRef, "0", {}, false,
                              "object the camera follows from entry on (none by default)"});
        t.settings.push_back(number("followOffset.x", "0", "offset from followTarget (world units)"));
        t.settings.push_back(number("followOffset.y", "0", "offset from followTarget (world units)"));
        t.settings.push_back(number("followOffset.z", "0", "offset from followTarget (world units)"));
        classes.push_back(std::move(t));
    }

    classes.push_back({"StandaloneCameraLimit", ShapeRule::Rectangle, 0, 1,
                       "fixes the camera's limits to the box; camera triggers are then ignored",
                       {choice("viewMode", VIEW_MODES, "view mode to set"),
                        flag("respectTopLimit", "limit y at the box's top"),
                        flag("respectBottomLimit", "limit y at the box's bottom")}});

    classes.push_back({"PerfectPixel", ShapeRule::RectangleOrPoint, 0, 1,
                       "sizes the camera for pixel-exact drawing (replaces its height of 80)",
                       {{"referenceOrthographicSize", SettingKind::Int, "1080", {}, false,
                         "reference screen height (pixels)"},
                        number("referencePixelsPerUnit", "100", "pixels per world unit"),
                        {"overrides", SettingKind::SizeList, "", {}, false,
                         "per screen height: \"HEIGHT:PPU, …\" (pixels : pixels per unit)"}}});

    classes.push_back({"Marker", ShapeRule::RectangleOrPoint, 0, -1,
                       "a plain object with no behaviour (a camera follow target, a note)", {}});
    return classes;
}

}  // namespace

const SettingSchema* ClassSchema::findSetting(const std::string& settingName) const {
    for (const SettingSchema& s : settings)
        if (s.name == settingName) return &s;
    return nullptr;
}

const std::vector<ClassSchema>& levelClasses() {
    static const std::vector<ClassSchema> classes = buildClasses();
    return classes;
}

const ClassSchema* findLevelClass(const std::string& name) {
    for (const ClassSchema& c : levelClasses())
        if (c.name == name) return &c;
    return nullptr;
}

const ClassSchema& mapSettingsSchema() {
    static const ClassSchema schema{
        "map", ShapeRule::Rectangle, 1, 1, "the level's own settings",
        {choice("tutorialType", TUTORIAL_TYPES, "the tutorial of this level"),
         flag("showLeftHandedMsg", "offer the left-handed controls message on a fresh start"),
         {"secondStarTime", SettingKind::Float, "", {}, true, "completion time for the second star (seconds)"},
         {"thirdStarTime", SettingKind::Float, "", {}, true, "completion time for the third star (seconds)"},
         number("secondStarTimeLandscape", "0", "second-star time actually used; 0 = secondStarTime (seconds)"),
         number("thirdStarTimeLandscape", "0", "third-star time actually used; 0 = thirdStarTime (seconds)"),
         flag("maxSpeedDisabled", "the player never reaches its extra top speed"),
         choice("worldType", WORLDS, "world whose music and look the level uses")}};
    return schema;
}

std::string levelClassNames() {
    std::string out;
    for (const ClassSchema& c : levelClasses()) {
        if (!out.empty()) out += ", ";
        out += c.name;
    }
    return out;
}
