/*
 * Picks the pixels per canvas unit by mode; a constant factor of zero or less becomes 1.
 */
#include "platform/widgets/CanvasScaler.h"

#include "platform/widgets/RectLayout.h"

float CanvasScaler::scaleFor(Vector2 screenSize) const {
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize)
        return RectLayout::ScaleWithScreenSize(screenSize, referenceResolution, matchWidthOrHeight);
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
}
