#pragma once
// The "SceneInfo" resource: decimal integers separated by commas (blanks and
// line breaks around a number are ignored). The first is the build index of
// world 1's first level; each following one is the level count of world 1, 2, …
#include <optional>
#include <string>
#include <vector>

class SceneInfo {
public:
    static constexpr const char* RESOURCE_NAME = "SceneInfo";
    /// Limits of the catalogue: the shipped one has 3 worlds of 50 to 55 levels.
    /// Far above that, and small enough that building every level's entry is cheap.
    static constexpr int MAX_WORLDS = 100;
    static constexpr int MAX_LEVELS_PER_WORLD = 1000;
    static constexpr int MAX_FIRST_BUILD_INDEX = 1000;

    /// The numbers, or nullopt after logging an error that names sourceName,
    /// the position and the bad piece (not a decimal integer, out of range,
    /// negative, above the limits above, or fewer than two numbers).
    static std::optional<std::vector<int>> Parse(const std::string& text, const std::string& sourceName);
    /// Loads and parses the resource; nullopt (logged) when missing or malformed.
    static std::optional<std::vector<int>> Load();
};
