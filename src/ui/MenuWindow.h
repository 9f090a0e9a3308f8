#pragma once
// The window protocol the main menu's windows share (level select, settings,
// language, resolution, credits): opening records what it covers
// (addObjectThatNeedClosing deactivates it) and gives back answers the back
// button; closing hides the panel, pops the back button and, once the panel
// has gone, brings back what it covered and refocuses what opened it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class AnimatedPanel;
class Button;
class GameObject;
class Selectable;

class MenuWindow : public Component {
public:
    Ref<AnimatedPanel> uiMyElement;
    /// Objects hidden while this window is open, shown again once it has closed.
    std::vector<Ref<GameObject>> closedForThis;

    /// Frames after the in-animation before the focus is given (the panel's pop must settle).
    static constexpr int FOCUS_FRAMES = 4;

    void addObjectThatNeedClosing(GameObject* object);
    virtual void show();
    /// clearClosedForThis: forget the covered objects (they stay hidden).
    virtual void hide(bool clearClosedForThis = false);
    /// Open, or opening.
    bool isOpen() const;
    /// Refreshes the labels (also on a language change).
    virtual void updateInfo() {}

protected:
    /// Call once the panel is built: binds the focus after the in-animation and the restore after the out-animation.
    void bindPanel(AnimatedPanel* panel);
    /// Where the focus goes when the window has opened.
    virtual Selectable* focusTarget() = 0;
    /// Runs when back is pressed while this window is on top (default: hide).
    virtual void back() { hide(false); }
};
