/*
 * Keeps the layer names in one list where a name's position is its draw rank. Ranks are cached
 * elsewhere, so each change to the list raises the generation.
 */
#include "SortingLayers.h"

#include <algorithm>
#include <set>

#include "platform/core/Log.h"

namespace {
std::vector<std::string>& layers() {
    static std::vector<std::string> l{"Default"};
    return l;
}
std::set<std::string>& warned() {
    static std::set<std::string> w;
    return w;
}
unsigned layersGeneration = 1;
}  // namespace

unsigned SortingLayers::generation() { return layersGeneration; }

void SortingLayers::add(const std::string& name) {
    if (name.empty()) {
        Log::warning("SortingLayers: a layer needs a name");
        return;
    }
    // Returning before the generation moves keeps cached ranks valid.
    if (exists(name)) return;
    layers().push_back(name);
    ++layersGeneration;
}

int SortingLayers::rankOf(const std::string& name) {
    auto& l = layers();
    auto it = std::find(l.begin(), l.end(), name);
    if (it != l.end()) return static_cast<int>(it - l.begin());
    // insert reports true only for a new name, which limits the warning to one per name until
    // reset().
    if (warned().insert(name).second) Log::warningf("SortingLayers: unknown sorting layer \"{}\", using \"Default\"", name);
    return 0;
}

bool SortingLayers::exists(const std::string& name) {
    auto& l = layers();
    return std::find(l.begin(), l.end(), name) != l.end();
}

const std::vector<std::string>& SortingLayers::names() { return layers(); }

void SortingLayers::reset() {
    layers() = {"Default"};
    warned().clear();
    // Counts on rather than restarting at 1, which could match ranks cached before the reset.
    ++layersGeneration;
}
