/*
 * Computes child boxes and the container's preferred size from plain numbers, without touching
 * scene objects. Both layouts first take the padding off the container, then measure the content,
 * align it in the inner area and emit one box per child in input order. The preferred size is
 * worked out before alignment, so spare space doesn't enlarge it.
 */
#include "platform/widgets/LayoutMath.h"

#include <algorithm>
#include <cmath>

namespace LayoutMath {

LayoutResult Vertical(Vector2 containerSize, const VerticalLayoutSettings& s, const std::vector<Vector2>& childSizes) {
    LayoutResult out;
    const size_t n = childSizes.size();
    const float innerWidth = std::max(0.0f, containerSize.x - s.padding.horizontal());
    const float innerHeight = std::max(0.0f, containerSize.y - s.padding.vertical());
    const float alignX = AnchorFractionX(s.childAlignment);
    const float alignY = AnchorFractionY(s.childAlignment);

    // There is one gap fewer than children. The zero check matters because n is unsigned and n - 1
    // would wrap for an empty list.
    float total = n > 0 ? s.spacing * static_cast<float>(n - 1) : 0.0f;
    float widest = 0.0f;
    for (const Vector2& c : childSizes) {
        total += c.y;
        widest = std::max(widest, c.x);
    }
    out.preferredSize = {widest + s.padding.horizontal(), total + s.padding.vertical()};

    // Spare height is handed out per child when the group may expand them.
    float extraPerChild = 0.0f;
    // With an inner height of 100, spacing 10 and children 20 and 30 high, total is 60 and each
    // child gets 20 extra. The cells become 40 and 50 high, start at 0 and 50, and end exactly at
    // 100.
    if (s.childForceExpandHeight && n > 0 && total < innerHeight)
        extraPerChild = (innerHeight - total) / static_cast<float>(n);
    float used = total + extraPerChild * static_cast<float>(n);
    float y = s.padding.top + (innerHeight - used) * alignY;
    // Without this, middle or lower alignment would multiply a negative remainder and push the
    // first child above the top padding.
    if (used > innerHeight) y = s.padding.top;  // overflowing content starts at the top edge

    out.boxes.reserve(n);
    for (const Vector2& c : childSizes) {
        float w = c.x;
        // Filling the row takes both flags; with either one off the child keeps the width passed
        // in.
        if (s.childControlWidth && s.childForceExpandWidth) w = innerWidth;
        float cell = c.y + extraPerChild;
        float h = s.childControlHeight ? cell : c.y;
        float x = s.padding.left + (innerWidth - w) * alignX;
        // A child whose height isn't controlled keeps it and is aligned inside its expanded cell;
        // a controlled child fills the cell, so this is zero.
        float yInCell = (cell - h) * alignY;
        out.boxes.push_back({{x, y + yInCell}, {w, h}});
        y += cell + s.spacing;
    }
    return out;
}

LayoutResult Grid(Vector2 containerSize, const GridLayoutSettings& s, int childCount) {
    LayoutResult out;
    const int n = std::max(0, childCount);
    const float innerWidth = std::max(0.0f, containerSize.x - s.padding.horizontal());
    const float innerHeight = std::max(0.0f, containerSize.y - s.padding.vertical());
    const Vector2 pitch{s.cellSize.x + s.spacing.x, s.cellSize.y + s.spacing.y};
    const int fixed = std::max(1, s.constraintCount);

    int columns = 1, rows = 1;
    if (s.constraint == GridConstraint::FixedColumnCount) {
        columns = fixed;
        // Integer division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. An empty
        // grid still counts one.
        rows = std::max(1, (n + columns - 1) / columns);
    } else if (s.constraint == GridConstraint::FixedRowCount) {
        rows = fixed;
        columns = std::max(1, (n + rows - 1) / rows);
    } else {
        // Adding one spacing makes up for the last column having no gap after it: 320 inner width
        // with 100-wide cells and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding from
        // losing a column that fits exactly, and a pitch of zero or less avoids the division.
        int fitX = pitch.x > 0.0f ? static_cast<int>(std::floor((innerWidth + s.spacing.x + 0.001f) / pitch.x)) : n;
        int fitY = pitch.y > 0.0f ? static_cast<int>(std::floor((innerHeight + s.spacing.y + 0.001f) / pitch.y)) : n;
        fitX = std::max(1, fitX);
        fitY = std::max(1, fitY);
        if (s.startAxis == GridAxis::Horizontal) {
            columns = fitX;
            rows = std::max(1, (n + columns - 1) / columns);
        } else {
            rows = fitY;
            columns = std::max(1, (n + rows - 1) / rows);
        }
    }
    // Used cells never exceed the children (a short list stays aligned).
    int usedColumns = std::clamp(columns, 1, std::max(1, n));
    int usedRows = std::clamp(rows, 1, std::max(1, n));
    // The fill axis decides how many lines are really occupied. Four children with a fixed row
    // count of 3, filled horizontally, get 2 columns and occupy 2 rows; alignment uses those 2,
    // while the preferred size below still counts 3.
    if (s.startAxis == GridAxis::Horizontal) usedRows = std::max(1, (n + columns - 1) / columns);
    else usedColumns = std::max(1, (n + rows - 1) / rows);

    auto span = [](int cells, float cell, float spacing) {
        return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * spacing : 0.0f;
    };
    out.preferredSize = {span(columns, s.cellSize.x, s.spacing.x) + s.padding.horizontal(),
                         span(rows, s.cellSize.y, s.spacing.y) + s.padding.vertical()};

    const float needW = span(usedColumns, s.cellSize.x, s.spacing.x);
    const float needH = span(usedRows, s.cellSize.y, s.spacing.y);
    const float startX = s.padding.left + (innerWidth - needW) * AnchorFractionX(s.childAlignment);
    const float startY = s.padding.top + (innerHeight - needH) * AnchorFractionY(s.childAlignment);
    const bool fromRight = s.startCorner == GridCorner::UpperRight || s.startCorner == GridCorner::LowerRight;
    const bool fromBottom = s.startCorner == GridCorner::LowerLeft || s.startCorner == GridCorner::LowerRight;

    out.boxes.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int cx, cy;
        if (s.startAxis == GridAxis::Horizontal) {
            cx = i % columns;
            cy = i / columns;
        } else {
            cy = i % rows;
            cx = i / rows;
        }
        // Mirrors within the occupied cells rather than the full grid, so two children in a
        // three-column row take columns 1 and 0.
        if (fromRight) cx = usedColumns - 1 - cx;
        if (fromBottom) cy = usedRows - 1 - cy;
        out.boxes.push_back({{startX + static_cast<float>(cx) * pitch.x, startY + static_cast<float>(cy) * pitch.y},
                             s.cellSize});
    }
    return out;
}

}  // namespace LayoutMath
