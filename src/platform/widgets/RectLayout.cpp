/*
 * Resolves anchors, pivot and size into a rect in the parent's space, and chains scale frames from
 * parent to child. The pivot position ties the two together: the rect is laid out around it and
 * scaling leaves it fixed.
 */
#include "platform/widgets/RectLayout.h"

#include <cmath>

namespace RectLayout {

Vector2 PivotPosition(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                      Vector2 anchoredPosition) {
    Vector2 lo{parentRect.x + parentRect.width * anchorMin.x, parentRect.y + parentRect.height * anchorMin.y};
    Vector2 hi{parentRect.x + parentRect.width * anchorMax.x, parentRect.y + parentRect.height * anchorMax.y};
    return {lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x, lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
}

Rect ChildRect(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
               Vector2 anchoredPosition, Vector2 sizeDelta) {
    // Anchors 0 to 1 in a 400-wide parent span 400, so a sizeDelta of -20 gives 380; equal anchors
    // span nothing and sizeDelta is the whole size.
    Vector2 span{parentRect.width * (anchorMax.x - anchorMin.x), parentRect.height * (anchorMax.y - anchorMin.y)};
    Vector2 size = span + sizeDelta;
    Vector2 p = PivotPosition(parentRect, anchorMin, anchorMax, pivot, anchoredPosition);
    return {p.x - size.x * pivot.x, p.y - size.y * pivot.y, size.x, size.y};
}

RectFrame ChildFrame(const RectFrame& parentFrame, Vector2 pivotInParent, Vector2 localScale) {
    // local p -> parent space: pivot + (p - pivot) * s, then through the parent frame.
    Vector2 inParentOffset{pivotInParent.x * (1.0f - localScale.x), pivotInParent.y * (1.0f - localScale.y)};
    RectFrame f;
    f.offset = parentFrame.apply(inParentOffset);
    f.scale = {parentFrame.scale.x * localScale.x, parentFrame.scale.y * localScale.y};
    return f;
}

float ScaleWithScreenSize(Vector2 screenSize, Vector2 referenceResolution, float matchWidthOrHeight) {
    // Written as negated comparisons so that NaN is rejected too, before the logarithms.
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f) || !(referenceResolution.x > 0.0f) ||
        !(referenceResolution.y > 0.0f))
        return 1.0f;
    float match = Mathf::Clamp01(matchWidthOrHeight);
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    // Ratios 2 and 0.5 at match 0.5 have logarithms 1 and -1, which blend to 0 and a scale of 1.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match));
}

}  // namespace RectLayout
