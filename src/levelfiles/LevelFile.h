#pragma once
// A level map read and checked against the level classes: every object has a
// known class, the right shape and well-typed settings (defaults filled in),
// and the required objects are there. Geometry is in world units with y up;
// one tile of the map is one world unit and the map's bottom-left corner is (0, 0).
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFileError.h"
#include "platform/core/Math.h"

/// One receiver of an event list: the target object and the operation on it.
struct EventReceiver {
    int objectId = 0;
    std::string className;  ///< "MovingObject" of "MovingObject.triggered"
    std::string operation;  ///< "triggered"
};

/// A checked setting value. Enum: i = the member's value, s = its name.
struct SettingValue {
    SettingKind kind = SettingKind::String;
    bool b = false;
    int i = 0;  ///< Int, Enum, ObjectRef (object id, 0 = none)
    float f = 0.0f;
    std::string s;
    std::vector<std::pair<int, float>> sizes;  ///< SizeList
    std::vector<EventReceiver> events;         ///< EventList, in number order
};

struct LevelObject {
    int id = 0;
    std::string name;
    std::string className;
    Vector2 center;    ///< world units
    Vector2 size;      ///< world units (0 × 0 for a point)
    float rotation = 0.0f;  ///< degrees, counter-clockwise
    bool point = false;
    std::map<std::string, SettingValue> settings;  ///< every setting of the class

    bool getBool(const std::string& key) const;
    int getInt(const std::string& key) const;  ///< Int, Enum value or object id
    float getFloat(const std::string& key) const;
    const std::string& getString(const std::string& key) const;
    const SettingValue& get(const std::string& key) const;
    std::string describe() const;
};

struct LevelFile {
    std::string file;
    float width = 0.0f;   ///< world units
    float height = 0.0f;  ///< world units
    LevelObject settings;  ///< the map's properties (class "map")
    std::vector<LevelObject> objects;  ///< file order
    std::vector<std::string> warnings;  ///< things ignored, for the log

    std::vector<const LevelObject*> all(const std::string& className) const;
    const LevelObject* first(const std::string& className) const;
    const LevelObject* findObject(int id) const;
};

struct LevelFileResult {
    std::optional<LevelFile> level;
    std::optional<LevelFileError> error;
};

/// Reads and checks a level map file.
LevelFileResult loadLevelFile(const std::string& path);
/// The same from text; source names it in messages.
LevelFileResult loadLevelFileFromString(const std::string& text, const std::string& source);
