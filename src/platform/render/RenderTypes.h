#pragma once
// Plain types shared by the drawing device, the world renderers and the widgets.
#include <cstdint>

#include "platform/core/Math.h"

/// Rectangle in device space: pixels, origin top-left, y down. (The widgets' Rect is y up.)
struct DeviceRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr DeviceRect() = default;
    constexpr DeviceRect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const DeviceRect&) const = default;
};

/// Whole-pixel rectangle (clip rects, read-back areas). Origin top-left, y down.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

/// A texture owned by the drawing device. 0 = none (untextured geometry).
using TextureId = std::uint32_t;

/// How drawn pixels combine with what is already there.
enum class BlendMode { Alpha = 0, Additive = 1, Multiply = 2 };

/// One vertex of device geometry. position in device pixels (y down),
/// uv in [0, 1] of the bound texture (ignored without a texture).
struct Vertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

/// 2D affine map: out = (a·x + b·y + tx, c·x + d·y + ty).
struct Affine2D {
    float a = 1.0f, b = 0.0f, tx = 0.0f;
    float c = 0.0f, d = 1.0f, ty = 0.0f;
    constexpr Vector2 apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    /// A direction (no translation).
    constexpr Vector2 applyVector(Vector2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
};
