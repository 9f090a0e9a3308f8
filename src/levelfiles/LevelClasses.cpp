/*
 * Keeps the list of classes a level map may use, with their settings and operations, and turns it
 * into Markdown tables. Classes come in through LevelClassRegistry::add(), are looked up by name
 * with findLevelClass(), and are listed in the order they were added. The map's own settings are a
 * separate schema outside that list. The small setting functions build the entries a class is
 * registered with, and the text helpers at the top serve levelClassTables().
 */
#include "levelfiles/LevelClasses.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace {

struct Registry {
    std::vector<ClassSchema> classes;
    // Until setMapSettings() is called the map has a schema with no settings, so
    // mapSettingsSchema() has something to return.
    ClassSchema map{"map", ShapeRule::Rectangle, 1, 1, "the level's own settings", {}};
};

// Created on the first call, so a class may register itself from a static initialiser in another
// file, whatever order those run in.
Registry& registry() {
    static Registry r;
    return r;
}

std::string shapeText(ShapeRule s) {
    switch (s) {
        case ShapeRule::Rectangle: return "rectangle";
        case ShapeRule::Point: return "point";
        case ShapeRule::RectangleOrPoint: return "point or rectangle";
    }
    return "?";
}

// A negative maximum means no limit and must be tested before the minimum of 0, or "any" would
// read "at most -1". A range of 2 to −1 gives "at least 2", 0 to 3 gives "at most 3".
std::string countText(const ClassSchema& c) {
    if (c.minCount == 1 && c.maxCount == 1) return "exactly 1";
    if (c.maxCount < 0) return c.minCount > 0 ? fmt::format("at least {}", c.minCount) : "any";
    if (c.minCount == 0) return fmt::format("at most {}", c.maxCount);
    return fmt::format("{} to {}", c.minCount, c.maxCount);
}

std::string defaultText(const SettingSchema& s) {
    // A required setting shows no default, even if its schema holds one.
    if (s.required) return "required";
    switch (s.kind) {
        case SettingKind::ObjectRef:
        // An object setting's stored default is "0", which the table shows as "none".
        case SettingKind::EventList: return "none";
        case SettingKind::SizeList:
        case SettingKind::String: return s.defaultValue.empty() ? "empty" : "`" + s.defaultValue + "`";
        case SettingKind::Enum: return "`" + s.defaultValue + "`";
        default: return s.defaultValue;
    }
}

// Only enums list their members: the meaning "Side" with Left and Right becomes "Side: `Left`,
// `Right`".
std::string meaningText(const SettingSchema& s) {
    if (s.kind != SettingKind::Enum) return s.meaning;
    std::string names;
    for (const std::string& m : s.enumMembers) names += (names.empty() ? "`" : ", `") + m + "`";
    return s.meaning + ": " + names;
}

// Text goes into the row as it is, so a pipe or line break in a meaning would split the table.
void settingsTable(std::string& out, const ClassSchema& c) {
    out += "| Property | Type | Default | Meaning |\n|---|---|---|---|\n";
    for (const SettingSchema& s : c.settings)
        out += fmt::format("| `{}` | {} | {} | {} |\n", s.name, settingTypeName(s), defaultText(s), meaningText(s));
}

}  // namespace

SettingSchema flagSetting(std::string name, std::string meaning, bool on) {
    // The values are matched to SettingSchema's fields by position, here and in the functions
    // below; a field put in between would shift them.
    return {std::move(name), SettingKind::Bool, on ? "true" : "false", {}, false, std::move(meaning)};
}
SettingSchema floatSetting(std::string name, std::string defaultValue, std::string meaning, float minimum,
                           float maximum) {
    return {std::move(name), SettingKind::Float, std::move(defaultValue), {}, false, std::move(meaning), minimum, maximum};
}
SettingSchema intSetting(std::string name, std::string defaultValue, std::string meaning, float minimum,
                         float maximum) {
    return {std::move(name), SettingKind::Int, std::move(defaultValue), {}, false, std::move(meaning), minimum, maximum};
}
SettingSchema choiceSetting(std::string name, const std::vector<std::string>& members, std::string meaning,
                            int defaultIndex) {
    // at() throws for an index outside the list, a negative one included, so a choice cannot be
    // made with a default that is not a member.
    return {std::move(name), SettingKind::Enum, members.at(static_cast<size_t>(defaultIndex)), members, false,
            std::move(meaning)};
}
SettingSchema objectSetting(std::string name, std::string meaning, bool follows) {
    SettingSchema s{std::move(name), SettingKind::ObjectRef, "0", {}, false, std::move(meaning)};
    // Set by name after the positional values, leaving the fields in between at their defaults.
    s.follows = follows;
    return s;
}
SettingSchema eventSetting(std::string name, std::string meaning) {
    return {std::move(name), SettingKind::EventList, "", {}, false, std::move(meaning)};
}

const SettingSchema* ClassSchema::findSetting(const std::string& settingName) const {
    // The name must match exactly. The pointer leads into this schema's own vector and is good
    // only while that vector is unchanged.
    for (const SettingSchema& s : settings)
        if (s.name == settingName) return &s;
    return nullptr;
}

const ClassOperation* ClassSchema::findOperation(const std::string& operationName) const {
    for (const ClassOperation& op : operations)
        if (op.name == operationName) return &op;
    return nullptr;
}

namespace LevelClassRegistry {
bool add(ClassSchema schema) {
    // The first registration wins; a second one is logged and dropped, and the caller sees false.
    if (findLevelClass(schema.name)) {
        Log::errorf("Level classes: the class {} is registered twice; keeping the first", schema.name);
        return false;
    }
    // A parentable class gets its "parent" setting here unless it declares its own.
    // LevelBuild::isParent() looks for that same name.
    if (schema.parentable && !schema.findSetting("parent"))
        schema.settings.push_back(objectSetting("parent", "the object this one rides on (it moves, turns and "
                                                          "scales with it); none by default",
                                                true));
    // Growing the vector may move the schemas, so pointers from findLevelClass() should not be
    // kept across a registration.
    registry().classes.push_back(std::move(schema));
    return true;
}
void setMapSettings(ClassSchema schema) { registry().map = std::move(schema); }
// Drops the classes and also puts the map settings back to the empty schema.
void clear() { registry() = Registry{}; }
}  // namespace LevelClassRegistry

const std::vector<ClassSchema>& levelClasses() { return registry().classes; }

const ClassSchema* findLevelClass(const std::string& name) {
    for (const ClassSchema& c : registry().classes)
        if (c.name == name) return &c;
    return nullptr;
}

const ClassSchema& mapSettingsSchema() { return registry().map; }

std::string levelClassNames() {
    std::string out;
    for (const ClassSchema& c : levelClasses()) {
        if (!out.empty()) out += ", ";
        out += c.name;
    }
    return out;
}

std::string settingTypeName(const SettingSchema& s) {
    switch (s.kind) {
        case SettingKind::Bool: return "bool";
        case SettingKind::Int: return "int";
        case SettingKind::Float: return "float";
        case SettingKind::ObjectRef: return "object";
        case SettingKind::EventList: return "event list";
        // Strings, size lists and enums all read "string"; an enum's members appear in the meaning
        // column instead.
        default: return "string";
    }
}

std::string levelClassTables() {
    std::string out = "| Class | Shape | How many | What it is |\n|---|---|---|---|\n";
    for (const ClassSchema& c : levelClasses())
        out += fmt::format("| `{}` | {} | {} | {} |\n", c.name, shapeText(c.shape), countText(c), c.meaning);
    for (const ClassSchema& c : levelClasses()) {
        // A class with neither settings nor operations has its row in the first table but no
        // section of its own.
        if (c.settings.empty() && c.operations.empty()) continue;
        out += fmt::format("\n#### `{}`\n\n", c.name);
        if (!c.settings.empty()) settingsTable(out, c);
        if (!c.operations.empty()) {
            // A blank line parts the two tables, or Markdown would read the second as more rows of
            // the first. Without settings, the heading already ends in one.
            out += c.settings.empty() ? "" : "\n";
            out += "| Operation (for event lists) | What it does |\n|---|---|\n";
            for (const ClassOperation& op : c.operations)
                out += fmt::format("| `{}.{}` | {} |\n", c.name, op.name, op.meaning);
        }
    }
    out += "\n#### Map properties (the level's settings)\n\n";
    settingsTable(out, mapSettingsSchema());
    return out;
}
