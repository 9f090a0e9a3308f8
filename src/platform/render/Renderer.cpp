/*
 * Keeps the registry of live renderers and a generation counter that lets the render system notice
 * when its own list is out of date. Each renderer caches its layer's rank in the same way, against
 * the layer list's generation.
 */
#include "Renderer.h"

#include <algorithm>

#include "SortingLayers.h"

namespace {
std::vector<Renderer*>& registry() {
    static std::vector<Renderer*> r;
    return r;
}
unsigned registryGeneration = 0;
}  // namespace

Renderer::Renderer() {
    registry().push_back(this);
    ++registryGeneration;
}

Renderer::~Renderer() {
    auto& r = registry();
    // remove keeps the others in creation order.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    ++registryGeneration;
}

unsigned Renderer::allGeneration() { return registryGeneration; }

void Renderer::setSortingLayerName(const std::string& name) {
    sortingLayerName_ = name;
    rank_ = SortingLayers::rankOf(name);  // warns now about an unknown layer
    rankGeneration_ = SortingLayers::generation();
}

int Renderer::sortingLayerRank() const {
    if (rankGeneration_ != SortingLayers::generation()) {
        rank_ = SortingLayers::rankOf(sortingLayerName_);
        rankGeneration_ = SortingLayers::generation();
    }
    return rank_;
}

const std::vector<Renderer*>& Renderer::all() { return registry(); }
