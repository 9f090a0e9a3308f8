#pragma once
// Axis-aligned box in world space, as colliders report it. Units: scene units.
#include "platform/core/Math.h"

struct Bounds {
    Vector3 center;   ///< middle of the box
    Vector3 extents;  ///< half the size on each axis (never negative)

    constexpr Bounds() = default;
    /// size: full width, height and depth.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr Vector3 size() const { return extents * 2.0f; }

    /// Makes the box span exactly [lo, hi] (hi >= lo on each axis).
    void setMinMax(Vector3 lo, Vector3 hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    /// Grows the box to hold p.
    void encapsulate(Vector3 p) {
        Vector3 lo = min(), hi = max();
        setMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                  {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
    /// Point inside or on the border, in x and y (z ignored: the game is 2D).
    constexpr bool contains(Vector2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x &&
               p.y >= center.y - extents.y && p.y <= center.y + extents.y;
    }
    /// Overlap in x and y (touching borders count).
    constexpr bool intersects(const Bounds& o) const {
        return center.x - extents.x <= o.center.x + o.extents.x && o.center.x - o.extents.x <= center.x + extents.x &&
               center.y - extents.y <= o.center.y + o.extents.y && o.center.y - o.extents.y <= center.y + extents.y;
    }
    constexpr bool operator==(const Bounds&) const = default;
};
