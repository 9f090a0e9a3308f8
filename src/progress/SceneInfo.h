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

    /// The numbers, or nullopt after logging an error that names sourceName,
    /// the position and the bad piece (not a decimal integer, out of range,
    /// negative, or fewer than two numbers).
    static std::optional<std::vector<int>> Parse(const std::string& text, const std::string& sourceName);
    /// Loads and parses the resource; nullopt (logged) when missing or malformed.
    static std::optional<std::vector<int>> Load();
};
