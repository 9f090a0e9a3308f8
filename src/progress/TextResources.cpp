/*
 * Finds a named text by looking first in an in-memory map, then in a file under a movable
 * directory. Both the map and the directory are function-local statics, so a change to either is
 * seen by the Load calls that follow. File text is not cached here: a Load with nothing provided
 * reads the file again.
 */
#include "progress/TextResources.h"

#include <map>

#include "platform/core/Assets.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

namespace {
/// Starts at the game's assets folder; tests and tools may point texts elsewhere
/// without moving sounds, sprites or settings.
std::string& textDir() {
    static std::string dir = Assets::directory();
    return dir;
}
std::map<std::string, std::string>& provided() {
    static std::map<std::string, std::string> m;
    return m;
}
}  // namespace

std::string TextResources::AssetsDirectory() { return textDir(); }
void TextResources::SetAssetsDirectory(const std::string& directory) { textDir() = directory; }
std::string TextResources::PathOf(const std::string& name) { return textDir() + "/" + name + ".txt"; }

void TextResources::Provide(const std::string& name, const std::string& text) { provided()[name] = text; }
void TextResources::ClearProvided() { provided().clear(); }

std::optional<std::string> TextResources::Load(const std::string& name) {
    if (auto it = provided().find(name); it != provided().end()) return it->second;
    const std::string path = PathOf(name);
    FileRead::Result file = FileRead::read(path, FileRead::MAX_RESOURCE_BYTES);
    if (!file.ok()) {
        Log::errorf("Resource \"{}\" cannot be read: {}", name, FileRead::describe(path, file));
        return std::nullopt;
    }
    // The explicit move is needed because a member of a local variable is not moved from
    // automatically; the text would be copied.
    return std::move(file.text);
}
