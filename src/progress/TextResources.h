#pragma once
// Text resources loaded by name: "<assets>/<name>.txt". The directory starts as
// the game's assets folder (platform/core/Assets.h) and can be moved for texts,
// worlds and levels alone (tests, tools). Content can also be provided in
// memory, which wins over the file (tests, tools).
#include <optional>
#include <string>

class TextResources {
public:
    /// The text of the resource, or nullopt (logged with the file name) when missing.
    static std::optional<std::string> Load(const std::string& name);
    /// The file a name is read from.
    static std::string PathOf(const std::string& name);

    static std::string AssetsDirectory();
    static void SetAssetsDirectory(const std::string& directory);

    /// Serves text for name instead of the file until ClearProvided.
    static void Provide(const std::string& name, const std::string& text);
    static void ClearProvided();
};
