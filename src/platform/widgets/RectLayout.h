#pragma once
// The arithmetic behind rect transforms and canvas scaling, free of scene
// objects so it can be checked on its own.
#include "platform/core/Math.h"
#include "platform/widgets/Rect.h"

/// Maps a rect transform's local layout space to canvas space: canvas = offset + scale * local.
struct RectFrame {
    Vector2 offset;
    Vector2 scale{1.0f, 1.0f};

    constexpr Vector2 apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    Rect apply(const Rect& r) const {
        Vector2 a = apply(r.min()), b = apply(r.max());
        return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    }
};

namespace RectLayout {

/// The rectangle a child occupies inside parentRect (both in the parent's space).
/// anchorMin/anchorMax are fractions of the parent; pivot is a fraction of the
/// child; anchoredPosition moves the pivot from its anchor reference point;
/// sizeDelta is added to the anchor span.
Rect ChildRect(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
               Vector2 anchoredPosition, Vector2 sizeDelta);

/// Where the child's pivot lies in the parent's space.
Vector2 PivotPosition(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                      Vector2 anchoredPosition);

/// The frame of a child that is scaled by localScale about its pivot, given the parent's frame.
RectFrame ChildFrame(const RectFrame& parentFrame, Vector2 pivotInParent, Vector2 localScale);

/// Scale factor of a canvas scaler that scales with screen size: the
/// logarithmic blend between the width ratio (match 0) and the height ratio
/// (match 1) of screen to reference resolution. Sizes in pixels.
float ScaleWithScreenSize(Vector2 screenSize, Vector2 referenceResolution, float matchWidthOrHeight);

}  // namespace RectLayout
