#pragma once
// Placement of a widget inside its parent's rectangle: anchors (fractions of
// the parent), a pivot (fraction of itself), the pivot's offset from the
// anchors and the size added to the anchor span. Units are canvas units; the
// object's Transform contributes only its local scale (about the pivot), so
// tweens and narrow-display shrinking work on widgets as on sprites.
//
// The rect hierarchy follows the object hierarchy up to the root canvas (the
// highest object with a Canvas), whose rectangle is the screen in canvas units.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/widgets/Rect.h"
#include "platform/widgets/RectLayout.h"

class Canvas;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;          ///< canvas units
    Vector2 sizeDelta{100.0f, 100.0f}; ///< canvas units

    /// Own rectangle relative to the pivot (x = −pivot.x × width), canvas units.
    Rect rect() const;
    /// Rectangle in the parent's space (the root canvas: the canvas rectangle).
    Rect rectInParent() const;
    /// Rectangle in root-canvas units, after every local scale on the way.
    Rect canvasRect() const;
    /// Rectangle in screen pixels (origin bottom-left, y up).
    Rect screenRect() const;
    /// Maps this widget's space to root-canvas units.
    RectFrame frame() const;

    /// Screen pixels per canvas unit for this widget (canvas scale × local scales), per axis.
    Vector2 pixelScale() const;

    /// The rect transform of the parent object; nullptr at the root.
    RectTransform* parentRectTransform() const;
    /// The root canvas above (or on) this object; nullptr outside any canvas.
    Canvas* rootCanvas() const;

    /// Sets the size along one axis, keeping anchors and pivot.
    void setSizeWithCurrentAnchors(RectAxis axis, float size);
    /// Anchors every edge to the parent's edges with the given insets (left, bottom, right, top).
    void stretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// Pins the widget to the parent's top-left corner at (x, y) from it (y down) with the given size.
    void placeFromTopLeft(Vector2 topLeftOffset, Vector2 size);

    /// Screen point (pixels, y up) to this widget's space; false outside any canvas.
    bool screenPointToLocal(Vector2 screenPoint, Vector2& local) const;
    bool containsScreenPoint(Vector2 screenPoint) const { return screenRect().contains(screenPoint); }

    /// While a pass is open (the canvas's drawing), rects computed top-down by
    /// the pass are reused instead of walking up the hierarchy again. Game code
    /// never runs inside a pass, so nothing can change them meanwhile.
    static void BeginCachedPass();
    static void EndCachedPass();
    /// Computes this rect from its parent's (inside a pass) and remembers it.
    /// ownCanvas: the object's Canvas (its first one), or nullptr; the walk that
    /// calls this has just passed over the components and knows it.
    void cacheFromParent(const Rect& parentRect, const RectFrame& parentFrame, Canvas* ownCanvas);
    /// The rect and frame remembered in the current pass, or computed now.
    void cachedRect(Rect& rectInParent, RectFrame& frame) const { compute(rectInParent, frame); }

private:
    void compute(Rect& rectInParent, RectFrame& frame) const;

    struct Cache {
        Rect inParent;
        RectFrame frame;
        std::uint64_t pass = 0;
    };
    mutable Cache cache_;
};
