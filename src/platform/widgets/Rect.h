#pragma once
// Axis-aligned rectangle used by the widgets. Canvas and screen space have the
// origin at the bottom-left and y pointing up, as touches report positions.
#include <algorithm>

#include "platform/core/Math.h"

struct Rect {
    float x = 0.0f;       ///< left edge
    float y = 0.0f;       ///< bottom edge
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect MinMax(Vector2 mn, Vector2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges inclusive.
    constexpr bool contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    Rect intersection(const Rect& o) const {
        float l = std::max(x, o.x), b = std::max(y, o.y);
        float r = std::min(xMax(), o.xMax()), t = std::min(yMax(), o.yMax());
        return {l, b, std::max(0.0f, r - l), std::max(0.0f, t - b)};
    }
    constexpr bool operator==(const Rect&) const = default;
};
