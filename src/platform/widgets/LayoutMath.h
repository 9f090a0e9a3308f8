#pragma once
// Placement arithmetic of the layout groups. Boxes are given from the
// container's top-left corner with y growing downwards (the reading order of
// a list), in canvas units.
#include <vector>

#include "platform/core/Math.h"

/// Where content sits inside a box (also the alignment of text).
enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

/// 0 = left/upper, 0.5 = centre, 1 = right/lower.
inline float AnchorFractionX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
inline float AnchorFractionY(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

/// Inner margins in canvas units.
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

/// A child's box: top-left corner from the container's top-left (y down) and size.
struct LayoutBox {
    Vector2 position;
    Vector2 size;
    bool operator==(const LayoutBox&) const = default;
};

struct VerticalLayoutSettings {
    Padding padding;
    float spacing = 0.0f;  ///< between children, canvas units
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    /// When set, the group sets the child's width/height (to its preferred size,
    /// or to fill the space when forced to expand); otherwise the child keeps its own.
    bool childControlWidth = false;
    bool childControlHeight = false;
    /// Children share the spare space (width: fill the row; height: split what is left).
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
};

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

struct GridLayoutSettings {
    Padding padding;
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;  ///< fill rows first (Horizontal) or columns first
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;  ///< columns or rows for the fixed constraints, at least 1
};

struct LayoutResult {
    std::vector<LayoutBox> boxes;  ///< one per child, in child order
    Vector2 preferredSize;         ///< what the container needs to hold every child
};

namespace LayoutMath {

/// childSizes: each child's own size (used as is) or, for the axes the group
/// controls, its preferred size.
LayoutResult Vertical(Vector2 containerSize, const VerticalLayoutSettings& s, const std::vector<Vector2>& childSizes);

LayoutResult Grid(Vector2 containerSize, const GridLayoutSettings& s, int childCount);

}  // namespace LayoutMath
