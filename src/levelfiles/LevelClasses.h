#pragma once
// The object classes a level map may use and the settings (custom properties)
// of each, with their kinds and defaults. The loader refuses anything else, and
// assets/levels/README.md documents the same table for designers.
#include <string>
#include <vector>

enum class SettingKind {
    Bool,       ///< Tiled "bool"
    Int,        ///< Tiled "int"
    Float,      ///< Tiled "float" (an "int" is accepted too)
    String,     ///< Tiled "string"
    Enum,       ///< Tiled "string" holding a member name, or "int" holding its value
    ObjectRef,  ///< Tiled "object": another object of the map (0 = none)
    SizeList,   ///< Tiled "string": "HEIGHT:PPU, HEIGHT:PPU, …" (whole pixels : float)
};

struct SettingSchema {
    std::string name;
    SettingKind kind = SettingKind::Float;
    std::string defaultValue;               ///< as Tiled would write it; ignored when required
    std::vector<std::string> enumMembers;   ///< Enum: names in value order (index = value)
    bool required = false;
    std::string meaning;                    ///< one line for designers (units included)
};

enum class ShapeRule { Rectangle, Point, RectangleOrPoint };

struct ClassSchema {
    std::string name;
    ShapeRule shape = ShapeRule::Rectangle;
    int minCount = 0;
    int maxCount = -1;  ///< −1 = any number
    std::string meaning;
    std::vector<SettingSchema> settings;

    const SettingSchema* findSetting(const std::string& settingName) const;
};

/// Every class a map may use, in the order the README lists them.
const std::vector<ClassSchema>& levelClasses();
/// nullptr for an unknown class.
const ClassSchema* findLevelClass(const std::string& name);
/// The map's own properties (the level's settings), as a pseudo-class "map".
const ClassSchema& mapSettingsSchema();
/// "PlayerStart, EndPoint, …" for messages.
std::string levelClassNames();
