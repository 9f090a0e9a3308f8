#pragma once
// One finger on the screen, as the game reads it each frame.
#include <cstdint>

#include "platform/core/Math.h"

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;           ///< stable while the finger is down (see Input for the ids)
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;           ///< pixels, origin bottom-left, y up
    Vector2 rawPosition;        ///< where the finger went down, same space
    Vector2 deltaPosition;      ///< pixels moved since the last frame
    float deltaTime = 0.0f;     ///< seconds since the last change of position
    int tapCount = 1;
};
