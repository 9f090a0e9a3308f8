/*
 * Sizes an object's RectTransform to its content along the axes set to PreferredSize, and counts
 * living fitters, disabled ones included. A LayoutGroup on the object takes precedence over a
 * Text, and with neither the axis shrinks to 0.
 */
#include "platform/widgets/ContentSizeFitter.h"

#include "platform/core/GameObject.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace {
int liveFitters = 0;
}  // namespace

ContentSizeFitter::ContentSizeFitter() { ++liveFitters; }
ContentSizeFitter::~ContentSizeFitter() { --liveFitters; }
int ContentSizeFitter::LiveCount() { return liveFitters; }

void ContentSizeFitter::applyFit() {
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    if (horizontalFit == FitMode::PreferredSize) {
        float w = 0.0f;
        if (auto* g = getComponent<LayoutGroup>()) w = g->preferredSize().x;
        else if (auto* t = getComponent<Text>()) w = t->preferredWidth();
        rt->setSizeWithCurrentAnchors(RectAxis::Horizontal, w);
    }
    // Runs after the width has been applied, so a preferred height that depends on the width sees
    // the new one.
    if (verticalFit == FitMode::PreferredSize) {
        float h = 0.0f;
        if (auto* g = getComponent<LayoutGroup>()) h = g->preferredSize().y;
        else if (auto* t = getComponent<Text>()) h = t->preferredHeight();
        rt->setSizeWithCurrentAnchors(RectAxis::Vertical, h);
    }
}
