#pragma once
// Sizes the camera on its object for pixel-exact rendering: the orthographic
// size becomes a whole-number fraction of the screen height at a reference
// pixels-per-unit, once, before the first frame.
#include <vector>

#include "platform/core/Component.h"

class PerfectPixel : public Component {
public:
    /// Replaces the reference pixels-per-unit on a screen of a given height.
    struct PerfectOverride {
        int referenceOrthographicSize = 0;     ///< matched against the screen height, pixels
        float referencePixelsPerUnit = 100.0f;  ///< pixels per world unit
    };

    // Settings (scene data).
    int referenceOrthographicSize = 1080;   ///< reference screen height, pixels
    float referencePixelsPerUnit = 100.0f;  ///< pixels per world unit
    std::vector<PerfectOverride> overrides;

    /// Screen height in pixels at the last sizing.
    int lastSize = 0;

    /// After the dead-zone camera's creation, so this size wins.
    void start() override;

    /// The orthographic size for a screen screenHeightPixels high (world units).
    float orthographicSizeFor(int screenHeightPixels) const;
};
