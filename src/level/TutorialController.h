#pragma once
// The in-level tutorial. Only the level's tutorial type and the event handlers
// exist so far: the tutorial window with its demonstrations comes later, so no
// tutorial is shown and the input is never disabled by it.
#include "platform/core/Component.h"

class TutorialController : public Component {
public:
    enum class Type {
        None = 0,
        Move = 1,
        Jump = 2,
        LongJump = 3,
        JumpFall = 4,
        WallJump = 5,
        WallClimb = 6,
        WallStickNSlide = 7,
        RightNWrong = 8,
        SmallJump = 9,
    };
    /// Member names in value order, as level maps write them.
    static constexpr const char* TYPE_NAMES[] = {"None",     "Move",     "Jump",      "LongJump",        "JumpFall",
                                                 "WallJump", "WallClimb", "WallStickNSlide", "RightNWrong", "SmallJump"};

    /// Event fan-out receiver: the player became active or inactive.
    static void PlayerActiveStateChanged(bool val);
    /// Event fan-out receiver: a finger was lifted.
    static void OnFingerLifted();
};
