/*
 * Reads Tiled XML into a plain map structure, refusing what a level cannot use. The map's own
 * attributes are checked first, then the layers are walked recursively, adding up their offsets,
 * and each object is checked before it is stored. Helpers report a problem by throwing, and one
 * catch turns that into the returned error, so a caller gets either a whole map or an error, never
 * a partly read map. Objects sit in a list in file order, with an index from id to position beside
 * it.
 */
#include "levelfiles/TmxMap.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "platform/core/FileRead.h"

// Works on a partly filled object: the reader calls it once id, name and class are set, to label
// the errors that follow.
std::string TmxObject::describe() const {
    std::string s = fmt::format("object {}", id);
    if (!name.empty()) s += fmt::format(" \"{}\"", name);
    s += className.empty() ? " (no class)" : fmt::format(" ({})", className);
    return s;
}

// The index stores positions, and the list is public, so a position past the end is treated as not
// found. The returned pointer is into the vector and may dangle after the next addObject.
const TmxObject* TmxMap::findObject(int id) const {
    const auto it = indexById_.find(id);
    return it == indexById_.end() || it->second >= objects.size() ? nullptr : &objects[it->second];
}

// The size before the push is the new object's position, so the first object is indexed as 0.
// Pushing to the list directly would leave the object invisible to findObject.
void TmxMap::addObject(TmxObject object) {
    indexById_[object.id] = objects.size();
    objects.push_back(std::move(object));
}

namespace {

/// Thrown inside the parser only; turned into a TmxParseResult error.
struct ParseFailure {
    std::string where;
    std::string problem;
};

// Succeeds only when the whole text is the number, so "12px" and an empty string are refused.
bool parseFloat(const char* text, float& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && ptr != text;
}

bool parseInt(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && ptr != text;
}

// Only a missing attribute gives the fallback. One that is present but unreadable throws, so a
// typing mistake is reported rather than silently replaced by the default.
float floatAttribute(const pugi::xml_node& node, const char* name, float fallback, const std::string& where) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    float v = 0.0f;
    // from_chars reads "nan" and "inf"; neither is a place or a size.
    if (!parseFloat(a.value(), v) || !std::isfinite(v))
        throw ParseFailure{where, fmt::format("attribute {}=\"{}\" is not a finite number", name, a.value())};
    return v;
}

int intAttribute(const pugi::xml_node& node, const char* name, int fallback, const std::string& where) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    int v = 0;
    if (!parseInt(a.value(), v))
        throw ParseFailure{where, fmt::format("attribute {}=\"{}\" is not a whole number", name, a.value())};
    return v;
}

// An owner without a properties element gives an empty list, since pugixml lets a missing child be
// iterated as empty. Names are unique within the result because a repeated one throws.
std::vector<TmxProperty> readProperties(const pugi::xml_node& owner, const std::string& where) {
    std::vector<TmxProperty> out;
    for (pugi::xml_node p : owner.child("properties").children("property")) {
        TmxProperty prop;
        prop.name = p.attribute("name").value();
        if (prop.name.empty()) throw ParseFailure{where, "a custom property has no name"};
        if (pugi::xml_attribute t = p.attribute("type")) prop.type = t.value();
        // Multi-line strings are stored as the element's text.
        prop.value = p.attribute("value") ? p.attribute("value").value() : p.text().get();
        for (const TmxProperty& seen : out)
            if (seen.name == prop.name) throw ParseFailure{where, fmt::format("property '{}' is set twice", prop.name)};
        out.push_back(std::move(prop));
    }
    return out;
}

struct Offset {
    float x = 0.0f;
    float y = 0.0f;
};

/// Places and sizes within the world the physics engine handles well.
void checkExtent(const TmxObject& o, const TmxMap& map, const std::string& where) {
    // Pixels become tiles here, so the tile size must already be known to be positive. With
    // 32-pixel tiles, x = 320 and width = 64 are tested as 10 and 12 tiles.
    const float tw = static_cast<float>(map.tileWidth), th = static_cast<float>(map.tileHeight);
    const float values[] = {o.x / tw, o.y / th, (o.x + o.width) / tw, (o.y + o.height) / th};
    for (float v : values)
        if (!(std::fabs(v) <= TmxMap::MAX_EXTENT))
            throw ParseFailure{where, fmt::format("reaches {} tiles from the map's corner; objects must stay within "
                                                  "{} tiles of it",
                                                  v, TmxMap::MAX_EXTENT)};
    if (o.width < 0.0f || o.height < 0.0f) throw ParseFailure{where, "has a negative width or height"};
}

void readObject(const pugi::xml_node& node, const std::string& layer, Offset offset, TmxMap& map) {
    TmxObject o;
    // The id is not known yet, so a bad one is reported against "an object"; later errors use the
    // full description.
    o.id = intAttribute(node, "id", 0, "an object");
    o.name = node.attribute("name").value();
    // Tiled 1.9 wrote the class as `class`; 1.8 and 1.10+ write `type`.
    o.className = node.attribute("type") ? node.attribute("type").value() : node.attribute("class").value();
    o.layerName = layer;
    const std::string where = o.describe();
    // A missing id has become 0 through the fallback, so this refuses it together with negative
    // ones.
    if (o.id <= 0) throw ParseFailure{where, "has no valid id"};
    // Tested before adding: with 4000 objects stored, the next one is refused.
    if (static_cast<int>(map.objects.size()) >= TmxMap::MAX_OBJECTS)
        throw ParseFailure{where, fmt::format("is one object too many; a map holds at most {}", TmxMap::MAX_OBJECTS)};
    // Must come before addObject, which would point the index at the newer object and leave the
    // older one unreachable by id.
    if (map.findObject(o.id)) throw ParseFailure{where, "id is used by two objects"};
    if (node.attribute("template"))
        throw ParseFailure{where, "uses an object template; detach it (Detach Template) so its values are in the map"};
    // Layer and group offsets move the position only; width and height are unaffected.
    o.x = floatAttribute(node, "x", 0.0f, where) + offset.x;
    o.y = floatAttribute(node, "y", 0.0f, where) + offset.y;
    o.width = floatAttribute(node, "width", 0.0f, where);
    o.height = floatAttribute(node, "height", 0.0f, where);
    o.rotation = floatAttribute(node, "rotation", 0.0f, where);
    o.visible = intAttribute(node, "visible", 1, where) != 0;
    // The shape is told by a gid attribute or a marker child element. When there is none, the
    // default "rectangle" stands.
    if (node.attribute("gid"))
        o.shape = "tile";
    else if (node.child("point"))
        o.shape = "point";
    else if (node.child("ellipse"))
        o.shape = "ellipse";
    else if (node.child("polygon"))
        o.shape = "polygon";
    else if (node.child("polyline"))
        o.shape = "polyline";
    else if (node.child("text"))
        o.shape = "text";
    o.point = o.shape == "point";
    checkExtent(o, map, where);
    o.properties = readProperties(node, where);
    map.addObject(std::move(o));
}

// Each group adds its offset to what it inherited: a group at 16, a layer in it at 8 and an object
// at x = 100 put the object at 124. The map element is read at depth 0, so 32 nested groups are
// accepted and a 33rd throws; this bounds the recursion.
void readLayers(const pugi::xml_node& parent, Offset offset, TmxMap& map, int depth) {
    if (depth > TmxMap::MAX_LAYER_DEPTH)
        throw ParseFailure{fmt::format("layer \"{}\"", parent.attribute("name").value()),
                           fmt::format("groups are nested more than {} deep", TmxMap::MAX_LAYER_DEPTH)};
    for (pugi::xml_node child : parent.children()) {
        const std::string kind = child.name();
        const std::string layerName = child.attribute("name").value();
        const std::string where = fmt::format("layer \"{}\"", layerName);
        Offset inner{offset.x + floatAttribute(child, "offsetx", 0.0f, where),
                     offset.y + floatAttribute(child, "offsety", 0.0f, where)};
        // Children of other kinds, such as properties, are passed over without a note; tile and
        // image layers are recorded by name.
        if (kind == "objectgroup") {
            for (pugi::xml_node obj : child.children("object")) readObject(obj, layerName, inner, map);
        } else if (kind == "group") {
            readLayers(child, inner, map, depth + 1);
        } else if (kind == "layer" || kind == "imagelayer") {
            map.ignoredLayers.push_back(layerName);
        }
    }
}

}  // namespace

TmxParseResult parseTmxString(const std::string& text, const std::string& source) {
    TmxParseResult result;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        // Report the line, which is what an editor shows.
        int line = 1;
        for (std::ptrdiff_t i = 0; i < parsed.offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i)
            if (text[static_cast<size_t>(i)] == '\n') ++line;
        result.error = LevelFileError{source, fmt::format("line {}", line),
                                      fmt::format("not well-formed XML: {}", parsed.description())};
        return result;
    }
    pugi::xml_node root = doc.child("map");
    if (!root) {
        result.error = LevelFileError{source, "", "not a Tiled map (no <map> element)"};
        return result;
    }
    try {
        TmxMap map;
        map.file = source;
        const std::string orientation = root.attribute("orientation").value();
        if (orientation != "orthogonal")
            throw ParseFailure{"map", fmt::format("orientation is \"{}\"; levels must be orthogonal", orientation)};
        // A map without this attribute counts as finite.
        if (intAttribute(root, "infinite", 0, "map") != 0)
            throw ParseFailure{"map", "is infinite; uncheck Infinite in the map properties so the map has a height"};
        map.width = intAttribute(root, "width", 0, "map");
        map.height = intAttribute(root, "height", 0, "map");
        map.tileWidth = intAttribute(root, "tilewidth", 0, "map");
        map.tileHeight = intAttribute(root, "tileheight", 0, "map");
        // Missing sizes arrive here as 0 and are refused. This has to happen before readLayers,
        // because the extent check divides by the tile size.
        if (map.width <= 0 || map.height <= 0 || map.tileWidth <= 0 || map.tileHeight <= 0)
            throw ParseFailure{"map", "needs a positive width, height, tile width and tile height"};
        if (map.width > TmxMap::MAX_EXTENT || map.height > TmxMap::MAX_EXTENT)
            throw ParseFailure{"map", fmt::format("is {} x {} tiles; a map is at most {} tiles wide and high", map.width,
                                                  map.height, TmxMap::MAX_EXTENT)};
        if (map.tileWidth > TmxMap::MAX_TILE_PIXELS || map.tileHeight > TmxMap::MAX_TILE_PIXELS)
            throw ParseFailure{"map", fmt::format("tiles are {} x {} pixels; at most {} pixels each way", map.tileWidth,
                                                  map.tileHeight, TmxMap::MAX_TILE_PIXELS)};
        map.properties = readProperties(root, "map properties");
        readLayers(root, Offset{}, map, 0);
        // Reached only when nothing threw, so result.map stays empty whenever result.error is set.
        result.map = std::move(map);
    } catch (const ParseFailure& f) {
        result.error = LevelFileError{source, f.where, f.problem};
    }
    return result;
}

TmxParseResult parseTmxFile(const std::string& path) {
    FileRead::Result file = FileRead::read(path, FileRead::MAX_MAP_BYTES);
    if (!file.ok()) {
        TmxParseResult result;
        result.error = LevelFileError{path, "", file.status == FileRead::Status::Missing ? "does not exist" : file.problem};
        return result;
    }
    return parseTmxString(file.text, path);
}
