#pragma once
// Shrinks a panel to 95 % on narrow displays (wider than 1.8:1, the phones
// with notches), so its edges stay clear of rounded corners and notches.
// Applied when the component is created, before the panel's animation takes
// its resting scale.
#include "platform/core/Component.h"

class ResizeForIphoneX : public Component {
public:
    /// Scale of the panel on a narrow display.
    static constexpr float NARROW_SCALE = 0.95f;
    void awake() override;
};
