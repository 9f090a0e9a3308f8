#pragma once
// The focus and pop operations of the windows' layer, as the level's own
// windows (the tutorial) reach them; the windows' layer sets them when it
// builds its canvas. Unset, focus is given at once and nothing pops.
#include <functional>

class Selectable;
class Transform;

struct WindowHooks {
    static inline std::function<void(Selectable*, int frameDelay)> SetFocusOnButton;
    static inline std::function<void()> SetFocusToNothing;
    static inline std::function<void(Transform*, float inDelay, float scale, float inTime, float outTime,
                                     float outDelay)>
        PopTransform;
    /// Hands menu navigation to the player's bindings (the always-there canvas sets it).
    static inline std::function<void()> AddRemapperInputModule;
};
