/*
 * Looks up layers by name in the current physics settings and builds masks from them.
 */
#include "platform/physics/LayerMask.h"

#include "platform/core/Log.h"
#include "platform/physics/internal/PhysicsWorld.h"

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers have an empty name, so an empty query would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const PhysicsSettings& s = PhysicsWorld::instance().settings();
    for (int i = 0; i < PhysicsSettings::LAYER_COUNT; ++i)
        if (s.layerNames[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= PhysicsSettings::LAYER_COUNT) return "";
    return PhysicsWorld::instance().settings().layerNames[layer];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int bits = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::warningf("LayerMask.GetMask: no layer is named \"{}\"", name);
            continue;
        }
        // The shift is unsigned so that layer 31 can reach the top bit. Layers 0 and 3 give 1 | 8
        // = 9.
        bits |= static_cast<int>(1u << layer);
    }
    return LayerMask(bits);
}
