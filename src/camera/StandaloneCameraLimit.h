#pragma once
// Fixes the dead-zone camera's limits once, to the bounds of its own box
// collider; camera triggers in the level then deactivate themselves.
#include "camera/DeadzoneCamera.h"
#include "platform/core/Component.h"

class BoxCollider2D;

class StandaloneCameraLimit : public Component {
public:
    // Settings (scene data).
    DeadzoneCamera::ViewMode viewMode = DeadzoneCamera::ViewMode::Normal;
    bool respectTopLimit = false;
    bool respectBottomLimit = false;

    BoxCollider2D* boxColl = nullptr;

    /// Makes its box a trigger area, fixes the camera's limits to the box and
    /// sets the view mode (not forced). Needs DeadzoneCamera::Instance.
    void awake() override;
};
