#pragma once
// The level's fall line. Every level holds exactly one: the camera never goes
// below it, and a player who drops out of the view below it dies by a fall.
#include "platform/core/Component.h"

class BottomLimit : public Component {
public:
    /// World y of the fall line, taken from the object's y when created.
    float bottom = 0.0f;

    /// Takes the object's y and registers with DeadzoneCamera::Instance
    /// (the camera must be created first; without one it only logs an error).
    void awake() override;
};
