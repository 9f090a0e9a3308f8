#pragma once
// Named sorting layers. Renderers draw layer by layer (in the order the layers
// were added), then by order in layer, then by creation.
#include <string>
#include <vector>

class SortingLayers {
public:
    /// Adds a layer after the existing ones (no effect if it exists). "Default" always exists first.
    static void add(const std::string& name);
    /// Draw rank of a layer; an unknown name logs a warning once and ranks as "Default".
    static int rankOf(const std::string& name);
    static bool exists(const std::string& name);
    static const std::vector<std::string>& names();
    /// Only "Default" (tests).
    static void reset();
    /// Changes whenever a layer is added or the list is reset: ranks looked up
    /// before stay valid while it stays the same.
    static unsigned generation();
};
