#pragma once
// A screen-space canvas: the root of a tree of widgets drawn over the world.
// Its rectangle is the whole screen in canvas units (screen pixels divided by
// the scale factor of a CanvasScaler on the same object, if any). Canvases are
// drawn in sortingOrder (lower first; equal orders in the order they were
// enabled); inside a canvas, the object tree is drawn depth first, so later
// siblings cover earlier ones, as the pointer sees them too.
//
// A canvas below another one is part of its tree, unless overrideSorting is
// set: then it is drawn (and hit) on its own at its sortingOrder among the
// root canvases, while its rectangle still follows its parents.
//
// A root canvas given a worldCamera covers that camera's picture instead of
// the screen, so it follows the camera through every window size change.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

class GameObject;
class Graphic;
class RenderDevice;
struct Rect;

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    int sortingOrder = 0;
    /// For a nested canvas: draw at its own sortingOrder instead of inside its parent canvas.
    bool overrideSorting = false;
    /// The camera whose picture the canvas covers; none = the screen.
    Ref<Camera> worldCamera;

    /// No Canvas above this one.
    bool isRootCanvas() const;
    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas rectangle's size in canvas units.
    Vector2 canvasSize() const;
    /// Pixels the root canvas covers: worldCamera's picture, else the screen.
    Vector2 pixelSize() const;

    /// Applies content size fitters and layout groups, parents before children.
    void updateLayout();
    /// Draws the tree onto device.
    void draw(RenderDevice& device);
    /// Topmost graphic under a screen point (pixels, y up) that takes raycasts; nullptr when none.
    Graphic* raycast(Vector2 screenPoint);

    /// Drawn on its own: a root canvas, or a nested one with overrideSorting.
    bool drawsOnItsOwn() const { return overrideSorting || isRootCanvas(); }
    /// Enabled canvases that draw on their own, in drawing order (first drawn first).
    static std::vector<Canvas*> ActiveRootCanvases();
    /// Topmost raycast hit over every canvas.
    static Graphic* RaycastAll(Vector2 screenPoint);
    static void UpdateAllLayouts();
    static void DrawAll(RenderDevice& device);

    /// The screen size canvases fill, pixels (the render layer's Screen).
    static Vector2 ScreenSize();

    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t enableIndex_ = 0;
};
