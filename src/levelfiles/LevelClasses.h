#pragma once
// The one registry of the object classes a level map may use. Each class is
// declared beside the component that gives it behaviour (its Tiled class name,
// shape, how many a map may hold, its settings and its build function) and
// registered at program start; the loader checks maps against the registry,
// `pellimore levels classes` prints it and assets/levels/README.md must match it.
#include <functional>
#include <string>
#include <vector>

class GameObject;
class LevelBuild;
struct LevelObject;

enum class SettingKind {
    Bool,       ///< Tiled "bool"
    Int,        ///< Tiled "int"
    Float,      ///< Tiled "float" (an "int" is accepted too)
    String,     ///< Tiled "string"
    Enum,       ///< Tiled "string" holding a member name, or "int" holding its value
    ObjectRef,  ///< Tiled "object": another object of the map (0 = none)
    SizeList,   ///< Tiled "string": "HEIGHT:PPU, HEIGHT:PPU, …" (whole pixels : float)
    /// Receivers of an event: properties NAME.1 … NAME.8 (Tiled "object") each with
    /// NAME.N.operation (Tiled "string", "Class.operation" offered by that object's class).
    EventList,
};

/// Most receivers one event list may name.
inline constexpr int MAX_EVENT_RECEIVERS = 8;

struct SettingSchema {
    std::string name;
    SettingKind kind = SettingKind::Float;
    std::string defaultValue;               ///< as Tiled would write it; ignored when required
    std::vector<std::string> enumMembers;   ///< Enum: names in value order (index = value)
    bool required = false;
    std::string meaning;                    ///< one line for designers (units included)
    /// Float and Int: refused below this (NaN and infinities are always refused).
    float minimum = -1e30f;
    /// Float and Int: refused above this.
    float maximum = 1e30f;
    /// ObjectRef: this object follows its target (rides on it, keeps to its side),
    /// so a chain of such references must not loop back.
    bool follows = false;
};

SettingSchema flagSetting(std::string name, std::string meaning, bool on = false);
SettingSchema floatSetting(std::string name, std::string defaultValue, std::string meaning, float minimum = -1e30f,
                           float maximum = 1e30f);
SettingSchema intSetting(std::string name, std::string defaultValue, std::string meaning, float minimum = -1e30f,
                         float maximum = 1e30f);
SettingSchema choiceSetting(std::string name, const std::vector<std::string>& members, std::string meaning,
                            int defaultIndex = 0);
SettingSchema objectSetting(std::string name, std::string meaning, bool follows = false);
SettingSchema eventSetting(std::string name, std::string meaning);

/// The member names of an authored enumeration, from the name table beside it.
template <size_t N>
std::vector<std::string> nameTable(const char* const (&names)[N]) {
    return {names, names + N};
}

enum class ShapeRule { Rectangle, Point, RectangleOrPoint };

/// When a class's objects are built, relative to the level template (settings,
/// camera, player, session): the creation order the session and the camera need.
enum class BuildStage {
    Template,  ///< read by the template itself; no build function
    Scenery,   ///< ground, hazards, goals: before the camera's triggers and the player
    CameraLimits,    ///< the fall line and the fixed limit box: before the triggers, which look at them
    CameraTriggers,  ///< after the scenery they may follow
    /// Level objects: after the level session (they register timed functions).
    /// Their build functions return the object inactive; the scene activates it
    /// once parents are attached and event lists bound.
    Objects,
};

using BuildFunction = std::function<GameObject*(const LevelObject&, LevelBuild&)>;

/// An operation another object's event may call on an object of this class.
struct ClassOperation {
    std::string name;     ///< "triggered"
    std::string meaning;
    std::function<void(GameObject&)> run;  ///< on the target's built object
};

struct ClassSchema {
    ClassSchema() = default;
    ClassSchema(std::string className, ShapeRule shapeRule, int fewest, int most, std::string meaningText,
                std::vector<SettingSchema> settingList = {})
        : name(std::move(className)),
          shape(shapeRule),
          minCount(fewest),
          maxCount(most),
          meaning(std::move(meaningText)),
          settings(std::move(settingList)) {}

    std::string name;
    ShapeRule shape = ShapeRule::Rectangle;
    int minCount = 0;
    int maxCount = -1;  ///< −1 = any number
    std::string meaning;
    std::vector<SettingSchema> settings;
    BuildStage stage = BuildStage::Scenery;
    BuildFunction build;  ///< null for Template classes
    std::vector<ClassOperation> operations;
    /// The class takes a `parent` property: it rides on that object.
    bool parentable = false;

    const SettingSchema* findSetting(const std::string& settingName) const;
    const ClassOperation* findOperation(const std::string& operationName) const;
};

namespace LevelClassRegistry {
/// Adds a class; a second class of the same name is refused (logged) and false returned.
bool add(ClassSchema schema);
/// The map's own properties (the level's settings), as the pseudo-class "map".
void setMapSettings(ClassSchema schema);
/// Forgets every class (tests).
void clear();
}  // namespace LevelClassRegistry

/// Every registered class, in registration order (the order the README lists them).
const std::vector<ClassSchema>& levelClasses();
/// nullptr for an unknown class.
const ClassSchema* findLevelClass(const std::string& name);
const ClassSchema& mapSettingsSchema();
/// "PlayerStart, EndPoint, …" for messages.
std::string levelClassNames();
/// The designers' tables (Markdown), as assets/levels/README.md holds them.
std::string levelClassTables();
/// Tiled's type word for a setting: "bool", "float", "object", "string", …
std::string settingTypeName(const SettingSchema& s);
