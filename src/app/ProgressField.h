#pragma once
// How far the player still is from the end point, measured along the free
// space of a level rather than in a straight line: a grid over the map where
// each cell the player's body fits in holds its walking distance (8-connected)
// to the nearest end point. Ground and hazards block; what lies right of a
// wall is far even when the goal is just behind it. Below the lowest safe
// floor, space with no safe ground under it (a pit, the void under the level)
// is blocked too: it only leads to a fall. The solver scores its states with it.
#include <vector>

#include "platform/core/Math.h"

struct LevelFile;

class ProgressField {
public:
    /// Side of one grid cell, world units: a quarter of the player, fine enough
    /// for a 2.4-unit slot to stay open.
    static constexpr float CELL = 0.5f;
    /// Height the player can reach above the map's top edge and still be on the
    /// grid (units): a full jump from ground at the top.
    static constexpr float HEADROOM = 8.0f;

    /// body: the player's size (units); the grid treats a cell as free when a
    /// slightly smaller box centred on it touches no ground or hazard.
    ProgressField(const LevelFile& level, Vector2 body);

    /// Distance along free cells from the point (the player's centre) to an
    /// end point, units. A point inside blocked or unreachable space takes the
    /// nearest reachable cell's value plus the straight distance to it;
    /// off the grid it is unreachable().
    float distance(Vector2 point) const;
    /// Whether a body at point moving at velocity, left to fly with the given
    /// gravity (units/s², negative = down) and no steering, first meets a
    /// hazard, a pit or the void under the level rather than safe ground.
    bool fallsIntoDanger(Vector2 point, Vector2 velocity, float gravity) const;
    /// The value of a point no path leads from.
    static float unreachable();
    /// The shortest distance from the player's start (units).
    float startDistance() const { return startDistance_; }

private:
    int index(int cx, int cy) const { return cy * cols_ + cx; }

    Vector2 origin_;
    int cols_ = 0, rows_ = 0;
    std::vector<float> dist_;  ///< per cell; unreachable() when blocked or cut off
    std::vector<bool> blocked_;  ///< the body does not fit
    std::vector<bool> deadly_;   ///< blocked by a hazard, or a pit
    float startDistance_ = 0.0f;
};
