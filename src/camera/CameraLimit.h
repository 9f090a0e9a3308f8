#pragma once
// One of the dead-zone camera's four limits: when active, the extreme x or y
// the camera's centre may reach.

struct CameraLimit {
    bool isActive = false;
    float value = 0.0f;  ///< world units: x for left/right, y for top/bottom

    constexpr bool operator==(const CameraLimit&) const = default;
};
