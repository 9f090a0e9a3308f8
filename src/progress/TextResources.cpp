#include "progress/TextResources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Log.h"

#ifndef PELLIMORE_ASSETS_DIR
#define PELLIMORE_ASSETS_DIR "assets"
#endif

namespace {
std::string& assetsDir() {
    static std::string dir = [] {
        if (const char* env = std::getenv("PELLIMORE_ASSETS"); env && *env) return std::string(env);
        return std::string(PELLIMORE_ASSETS_DIR);
    }();
    return dir;
}
std::map<std::string, std::string>& provided() {
    static std::map<std::string, std::string> m;
    return m;
}
}  // namespace

std::string TextResources::AssetsDirectory() { return assetsDir(); }
void TextResources::SetAssetsDirectory(const std::string& directory) { assetsDir() = directory; }
std::string TextResources::PathOf(const std::string& name) { return assetsDir() + "/" + name + ".txt"; }

void TextResources::Provide(const std::string& name, const std::string& text) { provided()[name] = text; }
void TextResources::ClearProvided() { provided().clear(); }

std::optional<std::string> TextResources::Load(const std::string& name) {
    if (auto it = provided().find(name); it != provided().end()) return it->second;
    const std::string path = PathOf(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::errorf("Resource \"{}\" not found: cannot open {}", name, path);
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
