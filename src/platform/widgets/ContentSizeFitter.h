#pragma once
// Resizes its object to what its content needs: the layout group's preferred
// size, or a Text's preferred size (the scroll view's content, a message label).
#include "platform/core/Component.h"

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, PreferredSize = 1 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    ContentSizeFitter();
    ~ContentSizeFitter() override;

    void applyFit();
    /// Fitters alive anywhere: while there are none (and no layout groups), the
    /// canvases skip their layout walk.
    static int LiveCount();
};
