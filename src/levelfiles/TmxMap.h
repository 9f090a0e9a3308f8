#pragma once
// A Tiled map (.tmx) as written by the editor, before any meaning is given to
// it: map properties and the objects of every object layer, in pixels with
// Tiled's y axis pointing down. Tile layers are not read (levels are built
// from objects); the parser reports them so the loader can warn.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "levelfiles/LevelFileError.h"

/// One custom property as Tiled stores it.
struct TmxProperty {
    std::string name;
    /// Tiled's type name: "string" (also when Tiled leaves the type out), "int",
    /// "float", "bool", "color", "file", "object" or "class".
    std::string type = "string";
    std::string value;
};

struct TmxObject {
    int id = 0;
    std::string name;
    /// From the `type` attribute (Tiled 1.8 and 1.10+), else `class` (Tiled 1.9).
    std::string className;
    std::string layerName;
    float x = 0.0f;       ///< pixels, top-left corner (a point: the point)
    float y = 0.0f;       ///< pixels, y down
    float width = 0.0f;   ///< pixels
    float height = 0.0f;  ///< pixels
    float rotation = 0.0f;  ///< degrees clockwise on screen, about (x, y)
    bool point = false;
    /// "rectangle", "point", "ellipse", "polygon", "polyline", "text" or "tile".
    std::string shape = "rectangle";
    bool visible = true;
    std::vector<TmxProperty> properties;

    /// "object 12 \"Spikes\" (Hazard)" for messages.
    std::string describe() const;
};

struct TmxMap {
    /// Limits of what a map may hold: far beyond a hand-made level, and small
    /// enough that a hostile file cannot exhaust the stack, the memory or the
    /// physics engine's range.
    static constexpr int MAX_LAYER_DEPTH = 32;     ///< groups inside groups
    /// Objects one map (so one level) may hold: far above any hand-made level
    /// (they hold a few dozen to a few hundred), low enough that a runaway
    /// file cannot stall loading or the first frames. The reader stops at the
    /// object one too many, without reading the rest of the file.
    static constexpr int MAX_OBJECTS = 4000;
    static constexpr float MAX_EXTENT = 100000.0f;  ///< world units (tiles) from the origin, any axis
    static constexpr int MAX_TILE_PIXELS = 4096;   ///< tile width and height

    std::string file;
    int width = 0;       ///< tiles
    int height = 0;      ///< tiles
    int tileWidth = 0;   ///< pixels
    int tileHeight = 0;  ///< pixels
    std::vector<TmxProperty> properties;
    std::vector<TmxObject> objects;  ///< every object layer, in file order
    std::vector<std::string> ignoredLayers;  ///< names of tile and image layers

    /// The object with this id, or nullptr; constant time.
    const TmxObject* findObject(int id) const;
    /// Appends an object and indexes its id (which must be new).
    void addObject(TmxObject object);

private:
    std::unordered_map<int, std::size_t> indexById_;
};

struct TmxParseResult {
    std::optional<TmxMap> map;
    std::optional<LevelFileError> error;
};

/// Reads a map file; a missing file, bad XML or a malformed map is an error
/// naming the file (and the object when one is at fault).
TmxParseResult parseTmxFile(const std::string& path);
/// The same from text; source names it in messages.
TmxParseResult parseTmxString(const std::string& text, const std::string& source);
