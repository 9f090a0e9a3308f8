/*
 * Holds the options of a vertical stack, which can either place its children or report the size
 * they ask for.
 */
#pragma once
// Stacks the children top to bottom.
#include "platform/widgets/LayoutGroup.h"

class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;  ///< canvas units
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void applyLayout() override;
    Vector2 preferredSize() override;

private:
    // Copies the public fields on each call, so edits count from the next layout.
    VerticalLayoutSettings settings() const;
    std::vector<Vector2> childSizes(const std::vector<RectTransform*>& children) const;
};
