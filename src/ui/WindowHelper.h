#pragma once
// Focus for pad and keyboard play, shared by every window: the button last
// given focus is remembered, focus given after a window's animation is
// re-applied a few frames later, and focus lost to a click on empty space
// comes back. Also the short "pop" that draws the eye to a widget.
#include "platform/core/Object.h"

class Selectable;
class Transform;

class WindowHelper {
public:
    /// Focuses button now and again after frameDelay end-of-frame points,
    /// unless something else took the selection meanwhile (0 = only now).
    static void SetFocusOnButton(Selectable* button, int frameDelay);
    /// Clears the focus and forgets the last focused button.
    static void SetFocusToNothing();
    static Selectable* GetSelectedButton();
    /// Every frame: tracks selections made by navigation or the pointer, and
    /// gives the focus back to the last focused button when nothing holds it.
    static void EnsureThereIsAButtonSelected();

    /// Scales transform up to scale over inTime s (OutBack) after inDelay s, then
    /// back to 1 over outTime s (InOutBack) after outDelay s, on real time. A
    /// pop started on a transform that is still popping replaces it.
    static void PopTransform(Transform* transform, float inDelay, float scale, float inTime, float outTime,
                             float outDelay);

    /// Hands pad and keyboard navigation to the player's bindings: the scene's
    /// "EventSystem" reads the remapped actions from now on (nothing without one),
    /// and the input facade's own module object, if the scene has one, is enabled.
    static void AddRemapperInputModule();

    static void ResetForTests();

private:
    static void select(Selectable* button);
    static inline Ref<Selectable> _SelectedButton;
};
