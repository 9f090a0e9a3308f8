#pragma once
// How gamepad and keyboard navigation leaves a selectable.
#include "platform/core/Object.h"

class Selectable;

struct Navigation {
    enum class Mode {
        None = 0,        ///< never selected by navigation or pointer
        Horizontal = 1,  ///< automatic, left and right only
        Vertical = 2,    ///< automatic, up and down only
        Automatic = 3,   ///< the nearest selectable in the direction
        Explicit = 4,    ///< the targets below (an empty target stops there)
    };
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
};
