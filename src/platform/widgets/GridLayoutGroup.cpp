/*
 * Copies the component's fields into a settings value, then lets the shared grid arithmetic turn
 * it, the object's current rect size and the count of participating children into boxes or a
 * preferred size.
 */
#include "platform/widgets/GridLayoutGroup.h"

#include "platform/core/GameObject.h"

#include "platform/widgets/RectTransform.h"

GridLayoutSettings GridLayoutGroup::settings() const {
    GridLayoutSettings s;
    s.padding = padding;
    s.cellSize = cellSize;
    s.spacing = spacing;
    s.startCorner = startCorner;
    s.startAxis = startAxis;
    s.childAlignment = childAlignment;
    s.constraint = constraint;
    s.constraintCount = constraintCount;
    return s;
}

void GridLayoutGroup::applyLayout() {
    auto* own = getComponent<RectTransform>();
    if (!own) return;
    auto children = layoutChildren();
    LayoutResult r = LayoutMath::Grid(own->rectInParent().size(), settings(), static_cast<int>(children.size()));
    placeChildren(children, r.boxes);
}

// A flexible grid's answer depends on the current rect size, so resizing the object can change it.
Vector2 GridLayoutGroup::preferredSize() {
    auto* own = getComponent<RectTransform>();
    Vector2 size = own ? own->rectInParent().size() : Vector2{};
    return LayoutMath::Grid(size, settings(), static_cast<int>(layoutChildren().size())).preferredSize;
}
