#pragma once
// Spins its object about its own z axis at a constant rate every frame; with
// the game's time scale at 0 the frame delta is 0 and it stands still.
#include "platform/core/Component.h"

class AutoRotator : public Component {
public:
    /// Degrees per second; positive turns anticlockwise.
    float RotationSpeed = 0.0f;

    void update() override;
    /// The map class (its build function lives with the rotating objects').
    static struct ClassSchema levelClass();
};
