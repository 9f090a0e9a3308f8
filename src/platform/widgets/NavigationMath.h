#pragma once
// Picking the widget that lies in a direction, for automatic navigation.
#include <vector>

#include "platform/core/Math.h"
#include "platform/widgets/Rect.h"

namespace NavigationMath {

/// The point where a ray from the rect's centre in direction dir leaves the rect.
Vector2 PointOnRectEdge(const Rect& rect, Vector2 dir);

/// Index of the candidate that best lies in direction dir (a unit vector) from
/// `from`, or -1. Candidates behind the start point are ignored; among the rest
/// the one with the highest dot(dir, offset) / |offset|² wins, so near and
/// well-aligned widgets beat far or oblique ones. Ties keep the earlier one.
int FindInDirection(const Rect& from, Vector2 dir, const std::vector<Rect>& candidates);

}  // namespace NavigationMath
