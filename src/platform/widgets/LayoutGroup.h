#pragma once
// Base of the layout groups: places the active children of its object (those
// with a RectTransform and no ignoring LayoutElement), pinned to the top-left
// corner. The canvas runs layout every frame before drawing and hit tests.
#include <vector>

#include "platform/core/Component.h"
#include "platform/widgets/LayoutMath.h"

class RectTransform;

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    LayoutGroup();
    ~LayoutGroup() override;
    /// Layout groups alive anywhere (see ContentSizeFitter::LiveCount).
    static int LiveCount();

    /// Places the children in the object's rect.
    virtual void applyLayout() = 0;
    /// Size needed to hold the children, canvas units.
    virtual Vector2 preferredSize() = 0;

    /// The children that take part, in sibling order.
    std::vector<RectTransform*> layoutChildren() const;
    /// A child's preferred size: LayoutElement, else a Text's preferred height, else its current size.
    static Vector2 PreferredSizeOf(RectTransform& child, bool controlWidth, bool controlHeight);

protected:
    /// Positions children from boxes (top-left origin, y down, in this object's rect).
    void placeChildren(const std::vector<RectTransform*>& children, const std::vector<LayoutBox>& boxes);
};
