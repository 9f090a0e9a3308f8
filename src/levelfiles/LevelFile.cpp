/*
 * Turns a parsed Tiled map into a LevelFile by checking it against the class registry. Both
 * loaders hand their parse result to finish, which calls check and turns a thrown Refusal into the
 * result's error, so the first problem found ends the work. Within check, properties become typed
 * settings with defaults filled in, and pixel geometry becomes tile units with y up. References
 * are followed after the whole object list exists, since an object may point at one later in the
 * file, and the per-class counts come last. The class registry must be filled before a map is
 * loaded.
 */
#include "levelfiles/LevelFile.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>

#include <fmt/format.h>

#include "levelfiles/TmxMap.h"
#include "platform/core/Invariant.h"

namespace {

// Thrown from any depth of the checks and caught in finish, which adds the file name. An empty
// where means the problem belongs to the map as a whole, such as a missing object.
struct Refusal {
    std::string where;
    std::string problem;
};

// The whole text must be one number: "1.5x" stops before its end and fails, and so does text with
// a leading space. The isfinite test is needed because from_chars reads "inf" and "nan"
// successfully. On false, out may already have been overwritten.
bool toFloat(const std::string& text, float& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && p != b && std::isfinite(out);
}

// As with toFloat, nothing may be left over, so "3.0" fails at the point. A number too large for
// int fails through ec.
bool toInt(const std::string& text, int& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && p != b;
}

// Blank text comes back empty, which convert uses to skip the gaps between commas in a size list.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Wording for refusal messages, so an Enum lists its accepted names instead of a type word.
std::string kindName(const SettingSchema& schema) {
    switch (schema.kind) {
        case SettingKind::Bool: return "bool";
        case SettingKind::Int: return "int";
        case SettingKind::Float: return "float";
        case SettingKind::String: return "string";
        case SettingKind::ObjectRef: return "object";
        case SettingKind::EventList: return "numbered object properties";
        case SettingKind::SizeList: return "string of HEIGHT:PPU pairs";
        case SettingKind::Enum: {
            std::string names;
            for (const std::string& m : schema.enumMembers) names += (names.empty() ? "" : ", ") + m;
            return "one of " + names;
        }
    }
    return "?";
}

std::string numberText(float v) { return fmt::format("{}", v); }

// Both limits are inclusive. NaN would pass both comparisons, so callers must have refused it
// beforehand, as toFloat does. The message quotes the text as the map wrote it.
void checkRange(const SettingSchema& schema, float v, const std::string& text, const std::string& where) {
    if (v < schema.minimum)
        throw Refusal{where, fmt::format("property '{}' is {}; it must be at least {}", schema.name, text,
                                         numberText(schema.minimum))};
    if (v > schema.maximum)
        throw Refusal{where, fmt::format("property '{}' is {}; it must be at most {}", schema.name, text,
                                         numberText(schema.maximum))};
}

/// Turns Tiled's text into a checked value, or throws a Refusal.
SettingValue convert(const SettingSchema& schema, const std::string& tiledType, const std::string& text,
                     const std::string& where) {
    // The fields belonging to the setting's kind are filled and the others keep their defaults.
    SettingValue v;
    v.kind = schema.kind;
    auto wrongType = [&]() {
        return Refusal{where, fmt::format("property '{}' must be {} but is {} \"{}\"", schema.name, kindName(schema),
                                          tiledType, text)};
    };
    switch (schema.kind) {
        case SettingKind::Bool:
            if (tiledType != "bool" || (text != "true" && text != "false")) throw wrongType();
            v.b = text == "true";
            break;
        case SettingKind::Int:
            if (tiledType != "int" || !toInt(text, v.i)) throw wrongType();
            // The copy in f serves the float range check and also lets getFloat read an Int
            // setting.
            v.f = static_cast<float>(v.i);
            checkRange(schema, v.f, text, where);
            break;
        case SettingKind::Float:
            if ((tiledType != "float" && tiledType != "int") || !toFloat(text, v.f)) {
                // A second parse picks the message: "nan" is read to its end but is not finite, so
                // it is told to be finite, while "abc" is not read at all and gets the wrong-type
                // message.
                float any = 0.0f;
                const char* b = text.data();
                auto [p, ec] = std::from_chars(b, b + text.size(), any);
                if (p == b + text.size() && p != b && !std::isfinite(any))
                    throw Refusal{where, fmt::format("property '{}' is \"{}\"; it must be a finite number", schema.name, text)};
                throw wrongType();
            }
            checkRange(schema, v.f, text, where);
            break;
        case SettingKind::String:
            if (tiledType != "string" && tiledType != "file") throw wrongType();
            v.s = text;
            break;
        case SettingKind::Enum: {
            // -1 means no member matched. With members A, B, C, the string "C" and the int 2 both
            // end as i = 2 and s = "C", so later code need not know which form the map used.
            int index = -1;
            if (tiledType == "string") {
                for (size_t k = 0; k < schema.enumMembers.size(); ++k)
                    if (schema.enumMembers[k] == text) index = static_cast<int>(k);
            } else if (tiledType == "int") {
                int n = -1;
                if (toInt(text, n) && n >= 0 && n < static_cast<int>(schema.enumMembers.size())) index = n;
            }
            if (index < 0) throw wrongType();
            v.i = index;
            v.s = schema.enumMembers[static_cast<size_t>(index)];
            break;
        }
        // Also reached for an optional list the map leaves out, which then has no receivers.
        case SettingKind::EventList:
            break;  // filled from its numbered properties by readSettings
        case SettingKind::ObjectRef:
            // Empty text counts as 0, meaning no object. Whether a non-zero id exists is left to
            // checkReferences, because the object may not have been read yet.
            if (tiledType != "object" || !toInt(text.empty() ? "0" : text, v.i) || v.i < 0) throw wrongType();
            break;
        case SettingKind::SizeList: {
            if (tiledType != "string") throw wrongType();
            size_t start = 0;
            // Splits at commas: "16:8, 32:16" gives (16, 8) and (32, 16). The <= lets empty text,
            // or the empty rest after a trailing comma, go through once as a blank piece, which is
            // skipped. Entries keep their written order.
            while (start <= text.size()) {
                size_t comma = text.find(',', start);
                std::string piece = trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (!piece.empty()) {
                    size_t colon = piece.find(':');
                    std::pair<int, float> entry;
                    if (colon == std::string::npos || !toInt(trim(piece.substr(0, colon)), entry.first) ||
                        !toFloat(trim(piece.substr(colon + 1)), entry.second) || entry.second <= 0.0f)
                        throw Refusal{where, fmt::format("property '{}': \"{}\" is not HEIGHT:PPU (a whole number "
                                                         "of pixels, a colon, a positive number)",
                                                         schema.name, piece)};
                    v.sizes.push_back(entry);
                }
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            break;
        }
    }
    return v;
}

// Defaults pass through convert like values from the map, so they need a type word it accepts. An
// Enum default is therefore looked up as a member name, not as a number.
std::string defaultTiledType(const SettingSchema& schema) {
    switch (schema.kind) {
        case SettingKind::Bool: return "bool";
        case SettingKind::Int: return "int";
        case SettingKind::Float: return "float";
        case SettingKind::ObjectRef: return "object";
        default: return "string";
    }
}

/// NAME.N (the target) or NAME.N.operation of an event list; false when p is
/// not part of one. Receivers are kept in number order.
bool readEventReceiver(const ClassSchema& schema, const TmxProperty& p, const std::string& where,
                       std::map<std::string, SettingValue>& out) {
    // Splits at the first dot: "onHit.2.operation" gives the list name "onHit" and the rest
    // "2.operation". Returning false sends the property back to readSettings for lookup under its
    // full name.
    const size_t dot = p.name.find('.');
    if (dot == std::string::npos) return false;
    const SettingSchema* list = schema.findSetting(p.name.substr(0, dot));
    if (!list || list->kind != SettingKind::EventList) return false;
    std::string rest = p.name.substr(dot + 1);
    // 10 is the length of ".operation"; requiring more leaves room for a number in front.
    // "2.operation" has 11 characters and is cut to "2".
    const bool isOperation = rest.size() > 10 && rest.compare(rest.size() - 10, 10, ".operation") == 0;
    if (isOperation) rest.resize(rest.size() - 10);
    int n = 0;
    if (!toInt(rest, n) || n < 1 || n > MAX_EVENT_RECEIVERS)
        throw Refusal{where, fmt::format("property '{}': receivers of '{}' are numbered {}.1 to {}.{} (with {}.N.operation)",
                                         p.name, list->name, list->name, list->name, MAX_EVENT_RECEIVERS, list->name)};
    // The number and operation properties of one receiver may come in either order, so whichever
    // is first creates the entry and the other completes it.
    SettingValue& v = out[list->name];
    v.kind = SettingKind::EventList;
    // The list grows and is never shortened, so receiver 3 read first makes three slots and a
    // later receiver 1 fills its own. The reference r must be taken after this, because resizing
    // can move the elements.
    if (v.events.size() < static_cast<size_t>(n)) v.events.resize(static_cast<size_t>(n));
    EventReceiver& r = v.events[static_cast<size_t>(n - 1)];
    if (isOperation) {
        if (p.type != "string") throw Refusal{where, fmt::format("property '{}' must be a string \"Class.operation\"", p.name)};
        // Checks the form alone: text is needed on both sides of the first dot. Whether the
        // target's class offers the operation is settled in checkReferences.
        const size_t opDot = p.value.find('.');
        if (opDot == std::string::npos || opDot == 0 || opDot + 1 == p.value.size())
            throw Refusal{where, fmt::format("property '{}' is \"{}\"; it must read \"Class.operation\" (for example "
                                             "\"MovingObject.triggered\")", p.name, p.value)};
        r.className = p.value.substr(0, opDot);
        r.operation = p.value.substr(opDot + 1);
    } else {
        // Unlike an ObjectRef, a receiver may not be 0, so an objectId of 0 can mark a slot that
        // was not filled.
        if (p.type != "object" || !toInt(p.value.empty() ? "0" : p.value, r.objectId) || r.objectId <= 0)
            throw Refusal{where, fmt::format("property '{}' must name an object (Tiled type object)", p.name)};
    }
    return true;
}

/// Checks properties against a class and fills in defaults.
std::map<std::string, SettingValue> readSettings(const ClassSchema& schema, const std::vector<TmxProperty>& props,
                                                 const std::string& where) {
    // Three steps in a fixed order: read the given properties, check that event lists are
    // complete, then add defaults. If a plain property appears twice, the later value replaces the
    // earlier one.
    std::map<std::string, SettingValue> out;
    for (const TmxProperty& p : props) {
        if (readEventReceiver(schema, p, where, out)) continue;
        const SettingSchema* s = schema.findSetting(p.name);
        if (!s) {
            std::string known;
            for (const SettingSchema& k : schema.settings) known += (known.empty() ? "" : ", ") + k.name;
            throw Refusal{where, fmt::format("unknown property '{}' for {}{}", p.name, schema.name,
                                             known.empty() ? " (it takes none)" : "; it takes: " + known)};
        }
        out[p.name] = convert(*s, p.type, p.value, where);
    }
    // This waits until the properties are all read because a receiver's two halves arrive
    // separately. It also catches gaps: with receivers 1 and 3 given, slot 2 still has objectId 0
    // and the message names number 2.
    for (auto& [name, value] : out) {
        if (value.kind != SettingKind::EventList) continue;
        for (size_t k = 0; k < value.events.size(); ++k) {
            const EventReceiver& r = value.events[k];
            if (r.objectId == 0 || r.operation.empty())
                throw Refusal{where, fmt::format("property '{}.{}' needs both the object ('{}.{}') and the operation "
                                                 "('{}.{}.operation')", name, k + 1, name, k + 1, name, k + 1)};
        }
    }
    // Afterwards each setting in the class table has an entry, which LevelObject::get relies on. A
    // default that convert refuses is reported like a fault in the map.
    for (const SettingSchema& s : schema.settings) {
        if (out.count(s.name)) continue;
        if (s.required) throw Refusal{where, fmt::format("required property '{}' ({}) is missing", s.name, kindName(s))};
        out[s.name] = convert(s, defaultTiledType(s), s.defaultValue, where);
    }
    return out;
}

/// Every reference names an object of the map, every event an operation its
/// target's class offers, and no chain of following references loops.
void checkReferences(const LevelFile& level, const TmxMap& map) {
    for (const LevelObject& o : level.objects) {
        const std::string where = map.findObject(o.id) ? map.findObject(o.id)->describe() : o.describe();
        for (const auto& [name, value] : o.settings) {
            // The kind test is needed because i also holds Int and Enum values, which are not
            // object ids.
            if (value.kind == SettingKind::ObjectRef && value.i != 0) {
                if (!level.findObject(value.i))
                    throw Refusal{where, fmt::format("property '{}' points at object {}, which is not in the map", name, value.i)};
                if (value.i == o.id) throw Refusal{where, fmt::format("property '{}' points at the object itself", name)};
            }
            // The list is empty for kinds other than EventList, so no kind test is needed here.
            for (size_t k = 0; k < value.events.size(); ++k) {
                const EventReceiver& r = value.events[k];
                const std::string prop = fmt::format("{}.{}", name, k + 1);
                const LevelObject* target = level.findObject(r.objectId);
                if (!target)
                    throw Refusal{where, fmt::format("property '{}' points at object {}, which is not in the map", prop, r.objectId)};
                const ClassSchema* cls = findLevelClass(target->className);
                // The class written in the property must equal the target's actual class, even if
                // both offer an operation of that name. This catches a target whose class was
                // changed while the event was not.
                if (r.className != target->className || !cls || !cls->findOperation(r.operation)) {
                    std::string offered;
                    if (cls)
                        for (const ClassOperation& op : cls->operations)
                            offered += (offered.empty() ? "" : ", ") + target->className + "." + op.name;
                    throw Refusal{where, fmt::format("property '{}.operation' asks for {}.{}, but {} offers {}", prop,
                                                     r.className, r.operation, target->describe(),
                                                     offered.empty() ? "no operations" : offered)};
                }
            }
        }
    }
    // Following references (parent, attachTo) must not loop: depth-first walk, 1 = on the path, 2 = done.
    std::map<int, int> state;
    // The steps from the starting object to the current one, as object id and property name, kept
    // for the loop message.
    std::vector<std::pair<int, std::string>> path;
    std::function<void(const LevelObject&)> visit = [&](const LevelObject& o) {
        state[o.id] = 1;
        const ClassSchema* cls = findLevelClass(o.className);
        for (const auto& [name, value] : o.settings) {
            const SettingSchema* s = cls ? cls->findSetting(name) : nullptr;
            // References without the follows flag may form circles freely, so they are not walked.
            if (!s || !s->follows || value.i == 0) continue;
            const LevelObject* next = level.findObject(value.i);
            if (!next) continue;
            // Pushed before the test so the message includes the closing step. If 4 follows 7 by
            // parent and 7 follows 4 by attachTo, it reads "4 (parent) → 7 (attachTo) → 4".
            // Objects that merely lead into the loop are listed too.
            path.emplace_back(o.id, name);
            if (state[next->id] == 1) {
                std::string loop;
                for (const auto& [id, via] : path) loop += fmt::format("{} ({}) → ", id, via);
                throw Refusal{o.describe(), fmt::format("property '{}' closes a loop of references: {}{}", name, loop, next->id)};
            }
            if (state[next->id] == 0) visit(*next);
            path.pop_back();
        }
        // Marking it done lets several objects follow the same target without that counting as a
        // loop, and the target is walked once.
        state[o.id] = 2;
    };
    // Chains may be unconnected, so each object not yet reached starts a walk. An id missing from
    // state reads as 0, not visited.
    for (const LevelObject& o : level.objects)
        if (state[o.id] == 0) visit(o);
}

LevelFile check(const TmxMap& map) {
    LevelFile level;
    level.file = map.file;
    const float tw = static_cast<float>(map.tileWidth);
    const float th = static_cast<float>(map.tileHeight);
    // Tiled measures y downward from the top edge, so the full height in pixels is needed to flip
    // it.
    const float mapHeightPx = static_cast<float>(map.height) * th;
    level.width = static_cast<float>(map.width);
    level.height = static_cast<float>(map.height);

    level.settings.className = "map";
    level.settings.settings = readSettings(mapSettingsSchema(), map.properties, "map properties");

    for (const std::string& layer : map.ignoredLayers)
        level.warnings.push_back(fmt::format("{}: tile or image layer \"{}\" is not read (levels are built from objects)",
                                             map.file, layer));

    for (const TmxObject& o : map.objects) {
        const std::string where = o.describe();
        if (o.className.empty())
            throw Refusal{where, "has no class; set its Class/Type to one of: " + levelClassNames()};
        const ClassSchema* schema = findLevelClass(o.className);
        // The program fills the registry before it reads a map; an empty one is a program fault.
        PELLIMORE_INVARIANT(!levelClasses().empty(), "level classes are registered (LevelClassList::install)");
        if (!schema) throw Refusal{where, fmt::format("unknown class '{}'; known classes: {}", o.className, levelClassNames())};

        const bool isRect = o.shape == "rectangle";
        const bool isPoint = o.shape == "point";
        if (!isRect && !isPoint)
            throw Refusal{where, fmt::format("is a {} object; levels use rectangles and points only", o.shape)};
        if (isPoint && schema->shape == ShapeRule::Rectangle) throw Refusal{where, "must be a rectangle, not a point"};
        if (isRect && schema->shape == ShapeRule::Point) throw Refusal{where, "must be a point, not a rectangle"};
        if (isRect && (o.width <= 0.0f || o.height <= 0.0f)) throw Refusal{where, "has no size (width and height must be positive)"};

        LevelObject lo;
        lo.id = o.id;
        lo.name = o.name;
        lo.className = o.className;
        lo.point = isPoint;
        if (isPoint) {
            // On a map 10 tiles high with 16-pixel tiles, mapHeightPx is 160, and a point at pixel
            // (32, 48) lands at (2, 7).
            lo.center = {o.x / tw, (mapHeightPx - o.y) / th};
        } else {
            // Tiled turns a rectangle clockwise (on screen, y down) about its top-left corner.
            const float a = o.rotation * Mathf::Deg2Rad;
            // The center is the corner plus half the width and half the height, both turned by the
            // angle. A 32 by 16 rectangle at (0, 0) has its center at (16, 8) unturned and at
            // about (-8, 16) when turned 90 degrees. This is done in pixels, before the y flip.
            const float cx = o.x + std::cos(a) * o.width * 0.5f - std::sin(a) * o.height * 0.5f;
            const float cy = o.y + std::sin(a) * o.width * 0.5f + std::cos(a) * o.height * 0.5f;
            lo.center = {cx / tw, (mapHeightPx - cy) / th};
            lo.size = {o.width / tw, o.height / th};
            // Flipping y reverses the sense of turning, so 30 degrees clockwise becomes -30
            // counter-clockwise. The zero case avoids storing negative zero.
            lo.rotation = o.rotation == 0.0f ? 0.0f : -o.rotation;
        }
        lo.settings = readSettings(*schema, o.properties, where);
        level.objects.push_back(std::move(lo));
    }
    // Needs the finished object list, and must succeed before anyone follows an id in the
    // settings.
    checkReferences(level, map);

    for (const ClassSchema& schema : levelClasses()) {
        // Walking the registry rather than the objects also finds required classes that have no
        // object in the map. A negative maxCount skips the upper limit.
        const int n = static_cast<int>(level.all(schema.name).size());
        if (n < schema.minCount)
            throw Refusal{"", schema.minCount == 1 && schema.maxCount == 1
                                  ? fmt::format("needs exactly one {} object ({}); found none", schema.name, schema.meaning)
                                  : fmt::format("needs at least {} {} object(s); found {}", schema.minCount, schema.name, n)};
        if (schema.maxCount >= 0 && n > schema.maxCount)
            throw Refusal{"", fmt::format("may hold at most {} {} object(s); found {}", schema.maxCount, schema.name, n)};
    }
    return level;
}

// The shared end of both loaders. The result carries either a level or an error, not both, and a
// parse error is passed on unchanged.
LevelFileResult finish(const TmxParseResult& parsed) {
    LevelFileResult result;
    if (parsed.error) {
        result.error = parsed.error;
        return result;
    }
    if (!PELLIMORE_INVARIANT(parsed.map, "a parse without an error gives a map")) {
        result.error = LevelFileError{"", "", "the map could not be read"};
        return result;
    }
    // If check throws, the assignment never happens and level stays empty. Exceptions other than
    // Refusal pass through to the caller.
    try {
        result.level = check(*parsed.map);
    } catch (const Refusal& r) {
        result.error = LevelFileError{parsed.map->file, r.where, r.problem};
    }
    return result;
}

}  // namespace

// The fallback is static so that the returned reference stays valid. A key not in the settings
// reads as false, 0 or empty text through the getters once the invariant has reported it.
const SettingValue& LevelObject::get(const std::string& key) const {
    auto it = settings.find(key);
    // The builders ask only for settings of their class's table, which the loader fills in whole.
    static const SettingValue none;
    if (!PELLIMORE_INVARIANT(it != settings.end(), "a setting asked for is in the class table")) return none;
    return it->second;
}
// The getters do not look at the kind; reading a field the setting's kind does not fill gives that
// field's default.
bool LevelObject::getBool(const std::string& key) const { return get(key).b; }
int LevelObject::getInt(const std::string& key) const { return get(key).i; }
float LevelObject::getFloat(const std::string& key) const { return get(key).f; }
const std::string& LevelObject::getString(const std::string& key) const { return get(key).s; }

// Gives, for example, object 12 "Door" (MovingObject); the quoted name is left out when empty.
std::string LevelObject::describe() const {
    std::string s = fmt::format("object {}", id);
    if (!name.empty()) s += fmt::format(" \"{}\"", name);
    return s + fmt::format(" ({})", className);
}

// The pointers lead into objects, so they hold only while this LevelFile lives and its list is not
// changed. The order is file order.
std::vector<const LevelObject*> LevelFile::all(const std::string& className) const {
    std::vector<const LevelObject*> out;
    for (const LevelObject& o : objects)
        if (o.className == className) out.push_back(&o);
    return out;
}

// The earliest in file order, or null when the class has no object, so callers of an optional
// class must test it.
const LevelObject* LevelFile::first(const std::string& className) const {
    for (const LevelObject& o : objects)
        if (o.className == className) return &o;
    return nullptr;
}

// A linear search that returns null for an unknown id; checkReferences depends on that to detect
// references to absent objects.
const LevelObject* LevelFile::findObject(int id) const {
    for (const LevelObject& o : objects)
        if (o.id == id) return &o;
    return nullptr;
}

// Parse failures and refused content both come back in error, so a caller has one place to look.
LevelFileResult loadLevelFile(const std::string& path) { return finish(parseTmxFile(path)); }

LevelFileResult loadLevelFileFromString(const std::string& text, const std::string& source) {
    return finish(parseTmxString(text, source));
}
