#pragma once
// Places the children in a grid of equal cells.
#include "platform/widgets/LayoutGroup.h"

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100.0f, 100.0f};  ///< canvas units
    Vector2 spacing;                   ///< canvas units
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void applyLayout() override;
    Vector2 preferredSize() override;

private:
    GridLayoutSettings settings() const;
};
