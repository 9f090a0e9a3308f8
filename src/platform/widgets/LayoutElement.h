#pragma once
// Per-child layout overrides: a preferred size the layout groups use, or
// leaving the child out of the layout altogether.
#include "platform/core/Component.h"

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;   ///< canvas units; negative = not set
    float preferredHeight = -1.0f;  ///< canvas units; negative = not set
};
