/*
 * Gathers the children a layout group works on, measures them and writes computed boxes back to
 * their RectTransforms. The concrete groups supply the step between, turning the gathered list
 * into boxes in the same order.
 */
#include "platform/widgets/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/widgets/LayoutElement.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace {
int liveGroups = 0;
}  // namespace

LayoutGroup::LayoutGroup() { ++liveGroups; }
LayoutGroup::~LayoutGroup() { --liveGroups; }
int LayoutGroup::LiveCount() { return liveGroups; }

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.getChild(i)->gameObject();
        if (!child.activeSelf()) continue;
        auto* rt = child.getComponent<RectTransform>();
        if (!rt) continue;
        // A disabled LayoutElement has no say, so its child still takes part.
        if (auto* le = child.getComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Settles each axis separately. An axis that isn't controlled keeps the child's current size; a
// controlled one takes an enabled LayoutElement's value first (zero counts as set), then an
// enabled Text's measure.
Vector2 LayoutGroup::PreferredSizeOf(RectTransform& child, bool controlWidth, bool controlHeight) {
    Vector2 size = child.rectInParent().size();
    auto* le = child.gameObject().getComponent<LayoutElement>();
    auto* text = child.gameObject().getComponent<Text>();
    if (controlWidth) {
        if (le && le->enabled() && le->preferredWidth >= 0.0f) size.x = le->preferredWidth;
        else if (text && text->enabled()) size.x = text->preferredWidth();
    }
    if (controlHeight) {
        if (le && le->enabled() && le->preferredHeight >= 0.0f) size.y = le->preferredHeight;
        else if (text && text->enabled()) size.y = text->preferredHeight();
    }
    return size;
}

// Pairs children and boxes by index, so both must keep the same order; the shorter list ends the
// loop.
void LayoutGroup::placeChildren(const std::vector<RectTransform*>& children, const std::vector<LayoutBox>& boxes) {
    for (size_t i = 0; i < children.size() && i < boxes.size(); ++i)
        children[i]->placeFromTopLeft(boxes[i].position, boxes[i].size);
}
