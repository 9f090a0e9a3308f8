#pragma once
// One frame of the input the event system reads: pointers and the navigation
// keys. Built from the platform input each frame (fromPlatformInput) or by
// tests and the headless driver directly.
#include <vector>

#include "platform/core/Math.h"

struct WidgetPointer {
    int id = 0;             ///< finger id, or HOVER_POINTER_ID for a hovering mouse
    Vector2 position;       ///< screen pixels, y up
    bool down = false;      ///< pressed (a finger on the screen, the left button held)
    bool isTouch = true;    ///< a finger; false for the hovering mouse
};

/// What the navigation reads. Standalone: the fixed keys and pad buttons only.
/// Remapped: those and the player's own bindings (the "Horizontal" and "Vertical"
/// actions move, "Back" cancels), so a remapped key works in the menus too.
enum class WidgetInputModule { Standalone, Remapped };

struct WidgetInput {
    /// Pointers present this frame. A pointer that was down and is missing counts as released.
    std::vector<WidgetPointer> pointers;
    /// Navigation axes, −1 … 1, y up (arrows, d-pad, left stick).
    Vector2 move;
    bool submit = false;  ///< went down this frame
    bool cancel = false;  ///< went down this frame

    /// The platform input of this frame: touches (the mouse acts as a finger,
    /// or presses as itself when the platform does not simulate touches with it),
    /// the hovering mouse, arrows / d-pad / left stick for moves (and, remapped,
    /// the "Horizontal" and "Vertical" actions), Return or pad A for submit,
    /// Escape or pad B (and, remapped, the "Back" action) for cancel.
    static WidgetInput fromPlatformInput(WidgetInputModule module = WidgetInputModule::Remapped);
};
