#pragma once
// Physics layers: 32 numbered layers (0..31), named in the project's physics
// settings (assets/project/physics.json). A mask has bit n set for layer n.
#include <initializer_list>
#include <string>
#include <string_view>

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}  // NOLINT: masks and ints mix freely
    constexpr operator int() const { return value; }  // NOLINT

    /// True when layer (0..31) is in the mask.
    constexpr bool contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }

    /// Number of the layer with this name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// Name of the layer, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// Mask of the named layers. An unknown name is logged as a warning and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static LayerMask GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
};
