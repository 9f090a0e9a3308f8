/*
 * Gathers the group's settings and its children's sizes and passes them to LayoutMath::Vertical.
 * Placing and measuring use the same call with the same inputs, one taking the boxes and the other
 * the preferred size, so the two agree.
 */
#include "platform/widgets/VerticalLayoutGroup.h"

#include "platform/core/GameObject.h"

#include "platform/widgets/RectTransform.h"

VerticalLayoutSettings VerticalLayoutGroup::settings() const {
    VerticalLayoutSettings s;
    s.padding = padding;
    s.spacing = spacing;
    s.childAlignment = childAlignment;
    s.childControlWidth = childControlWidth;
    s.childControlHeight = childControlHeight;
    s.childForceExpandWidth = childForceExpandWidth;
    s.childForceExpandHeight = childForceExpandHeight;
    return s;
}

// Sizes keep the order of the children.
std::vector<Vector2> VerticalLayoutGroup::childSizes(const std::vector<RectTransform*>& children) const {
    std::vector<Vector2> sizes;
    sizes.reserve(children.size());
    for (RectTransform* c : children) sizes.push_back(PreferredSizeOf(*c, childControlWidth, childControlHeight));
    return sizes;
}

void VerticalLayoutGroup::applyLayout() {
    auto* own = getComponent<RectTransform>();
    if (!own) return;
    auto children = layoutChildren();
    LayoutResult r = LayoutMath::Vertical(own->rectInParent().size(), settings(), childSizes(children));
    // The boxes were computed from this same list, so it must not be reordered or filtered in
    // between.
    placeChildren(children, r.boxes);
}

Vector2 VerticalLayoutGroup::preferredSize() {
    auto* own = getComponent<RectTransform>();
    // Without a RectTransform the children are still measured, against a zero size, whereas
    // applyLayout does nothing.
    Vector2 size = own ? own->rectInParent().size() : Vector2{};
    return LayoutMath::Vertical(size, settings(), childSizes(layoutChildren())).preferredSize;
}
