/*
 * Converts points between world, viewport and screen space and picks the main camera. World and
 * viewport conversions use the transform's right and up axes, so a turned or mirrored view needs
 * no special case; screen conversions go through viewport space and scale by the pixel size.
 * Cameras enter a shared list on construction and leave it on destruction, and main() searches it
 * in creation order.
 */
#include "Camera.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "Screen.h"

namespace {
std::vector<Camera*>& cameras() {
    // A function-local static exists before the first camera registers, whatever the order of
    // static initialisation.
    static std::vector<Camera*> c;
    return c;
}

struct Basis {
    Vector3 position;
    Vector2 right;
    Vector2 up;
    float forwardSign;  ///< +1 looking along +z, −1 when mirrored
};

Basis basisOf(const Transform& t) {
    Basis b;
    b.position = t.position();
    b.right = t.right();
    b.up = t.up();
    // The z part of right × up. Turned 180° about y, right is (-1, 0) and up (0, 1), which gives
    // -1, so depth counts along world -z.
    const float cross = b.right.x * b.up.y - b.right.y * b.up.x;
    b.forwardSign = cross < 0.0f ? -1.0f : 1.0f;
    return b;
}
}  // namespace

Camera::Camera() { cameras().push_back(this); }

Camera::~Camera() {
    auto& c = cameras();
    std::erase(c, this);
}

void Camera::setOrthographicSize(float halfHeight) {
    // Written as a negation so NaN is rejected too; the old size stays, and conversions never
    // divide by a zero view height.
    if (!(halfHeight > 0.0f) || !std::isfinite(halfHeight)) {
        Log::warningf("Camera: orthographic size must be positive, got {}", halfHeight);
        return;
    }
    orthographicSize_ = halfHeight;
}

int Camera::pixelWidth() const { return pixelWidthOverride_ > 0 ? pixelWidthOverride_ : Screen::width(); }
int Camera::pixelHeight() const { return pixelHeightOverride_ > 0 ? pixelHeightOverride_ : Screen::height(); }

void Camera::setPixelSize(int width, int height) {
    // Both must be zero or both positive, or one side would follow the screen while the other
    // stays fixed.
    if (width < 0 || height < 0 || (width == 0) != (height == 0)) {
        Log::warningf("Camera: bad pixel size {}x{}", width, height);
        return;
    }
    pixelWidthOverride_ = width;
    pixelHeightOverride_ = height;
}

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    const Basis b = basisOf(transform());
    const Vector2 d{world.x - b.position.x, world.y - b.position.y};
    const float viewHeight = 2.0f * orthographicSize_;
    const float viewWidth = viewHeight * aspect();
    // With size 5 and aspect 2 the view is 20 × 10 units, so a point 5 units to the right gives 5
    // / 20 + 0.5 = 0.75.
    return {Vector2::Dot(d, b.right) / viewWidth + 0.5f, Vector2::Dot(d, b.up) / viewHeight + 0.5f,
            (world.z - b.position.z) * b.forwardSign};
}

Vector3 Camera::viewportToWorldPoint(Vector3 viewport) const {
    const Basis b = basisOf(transform());
    const float viewHeight = 2.0f * orthographicSize_;
    const float viewWidth = viewHeight * aspect();
    const Vector2 p = Vector2{b.position.x, b.position.y} + b.right * ((viewport.x - 0.5f) * viewWidth) +
                      b.up * ((viewport.y - 0.5f) * viewHeight);
    return {p.x, p.y, b.position.z + viewport.z * b.forwardSign};
}

Vector3 Camera::viewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::screenToViewportPoint(Vector3 screen) const {
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // A picture without width or height gives 0 instead of a division by zero.
    return {w > 0 ? screen.x / w : 0.0f, h > 0 ? screen.y / h : 0.0f, screen.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }
Vector3 Camera::screenToWorldPoint(Vector3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

void Camera::worldBounds(Vector2& min, Vector2& max) const {
    const Vector3 p = transform().position();
    // The half-diagonal covers any rotation about z.
    const float hh = orthographicSize_, hw = orthographicSize_ * aspect();
    const float r = std::sqrt(hh * hh + hw * hw);
    min = {p.x - r, p.y - r};
    max = {p.x + r, p.y + r};
}

Camera* Camera::main() {
    Camera* firstEnabled = nullptr;
    for (Camera* c : cameras()) {
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        // Only a fallback: a tagged camera later in the list still wins.
        if (!firstEnabled) firstEnabled = c;
    }
    return firstEnabled;
}
