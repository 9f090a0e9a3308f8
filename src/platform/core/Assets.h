#pragma once
// Where the game's content lives, for every layer that reads it (sprites, sounds,
// fonts, texts, levels, settings). Default: the source tree's assets folder (the
// build sets it); the environment variable PELLIMORE_ASSETS_DIR overrides it.
#include <string>

class Assets {
public:
    static const std::string& directory();
    static void setDirectory(const std::string& dir);
    /// An absolute path is returned unchanged; a relative one is joined to directory().
    static std::string path(const std::string& relative);
};
