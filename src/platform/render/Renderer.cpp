#include "Renderer.h"

#include <algorithm>

#include "SortingLayers.h"

namespace {
std::vector<Renderer*>& registry() {
    static std::vector<Renderer*> r;
    return r;
}
}  // namespace

Renderer::Renderer() { registry().push_back(this); }

Renderer::~Renderer() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Renderer::setSortingLayerName(const std::string& name) {
    sortingLayerName_ = name;
    SortingLayers::rankOf(name);  // warns now about an unknown layer
}

int Renderer::sortingLayerRank() const { return SortingLayers::rankOf(sortingLayerName_); }

const std::vector<Renderer*>& Renderer::all() { return registry(); }
