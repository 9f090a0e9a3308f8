#pragma once
// The level's heads-up pieces as the level session drives them: labels with a
// text, an alpha and an anchored height, and buttons with a click action.
// They hold state only; whatever draws the interface reads them.
#include <functional>
#include <string>

#include "platform/core/Component.h"

class HudLabel : public Component {
public:
    std::string text;
    float alpha = 1.0f;      ///< canvas-group alpha, 0..1
    float anchoredY = 0.0f;  ///< canvas units
};

class HudButton : public Component {
public:
    std::function<void()> onClick;
    /// Performs a click, as a tap or a bound key would.
    void click() {
        if (onClick) onClick();
    }
};

/// What the level session needs of its pause window.
class PauseWindowBase : public Component {
public:
    virtual void show() = 0;
    virtual bool isVisible() const = 0;
    /// Resume after a count-down of seconds (real time).
    virtual void startUnpauseTimer(float seconds) = 0;
};

/// What the level session needs of its level-completed window.
class LevelCompletedWindowBase : public Component {
public:
    virtual void show() = 0;
    /// The level was just completed and the window shows a second later: it may
    /// lay out what it knows already meanwhile, a little each frame, so the frame
    /// it opens on does not measure every label at once.
    virtual void prepare() {}
};
