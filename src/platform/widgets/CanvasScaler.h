#pragma once
// Sets how many screen pixels a canvas unit covers, on the canvas's object.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// ConstantPixelSize: pixels per canvas unit.
    float scaleFactor = 1.0f;
    /// ScaleWithScreenSize: the resolution the layout was authored for, pixels.
    Vector2 referenceResolution{800.0f, 600.0f};
    /// ScaleWithScreenSize: 0 follows the width ratio, 1 the height ratio, between blends them.
    float matchWidthOrHeight = 0.0f;

    /// Pixels per canvas unit on a screen of this size (pixels).
    float scaleFor(Vector2 screenSize) const;
};
