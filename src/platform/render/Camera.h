#pragma once
// Orthographic camera. The view is centred on the camera's position and turned
// with its transform: a camera rotated 180° about y (left-handed play) shows the
// world mirrored left to right, because its right axis points along world −x.
//
// Spaces:
//  - world: game units.
//  - viewport: (0, 0) bottom-left to (1, 1) top-right of the view.
//  - screen: pixels, origin bottom-left, y up; pixelWidth × pixelHeight.
// z of a converted point is the distance in front of the camera (world z − camera z,
// sign-flipped for a mirrored camera), as in the engine the game was written for.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    /// Half the view's height in world units.
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float halfHeight);
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool on) { orthographic_ = on; }
    Color backgroundColor() const { return backgroundColor_; }
    /// Shifts only the drawn picture by this many world units (screen shake): the
    /// conversions between spaces, and so input and game logic, keep the real position.
    Vector2 drawOffset() const { return drawOffset_; }
    void setDrawOffset(Vector2 offset) { drawOffset_ = offset; }
    void setBackgroundColor(Color c) { backgroundColor_ = c; }

    /// Size of the picture in pixels: the screen unless setPixelSize overrides it.
    int pixelWidth() const;
    int pixelHeight() const;
    /// Renders at a fixed size (offscreen targets, tests); 0 × 0 = follow the screen.
    void setPixelSize(int width, int height);
    float aspect() const;

    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 viewportToWorldPoint(Vector3 viewport) const;
    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Vector3 viewportToScreenPoint(Vector3 viewport) const;
    Vector3 screenToViewportPoint(Vector3 screen) const;

    /// World-space corners of the view (ignores rotation about z for a quick cull).
    void worldBounds(Vector2& min, Vector2& max) const;

    /// The first enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
    static Camera* main();

private:
    float orthographicSize_ = 5.0f;
    bool orthographic_ = true;
    Color backgroundColor_{0.1f, 0.11f, 0.14f, 1.0f};
    Vector2 drawOffset_;
    int pixelWidthOverride_ = 0;
    int pixelHeightOverride_ = 0;
};
