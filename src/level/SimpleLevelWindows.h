#pragma once
// The least that works in place of the pause window and the level-completed
// window until the real windows come: a paused panel that Back or Options
// closes, and a panel that shows the run's time and the stars it earned,
// stores a new best time and its stars for a catalogued level, and goes on to
// the next level, plays this one again or quits.
#include <functional>

#include "level/HudElements.h"
#include "platform/core/Object.h"

class SimplePauseWindow : public PauseWindowBase {
public:
    /// The panel's text; shown while paused (may be missing).
    Ref<HudLabel> label;

    void show() override;
    void hide();
    bool isVisible() const override { return visible_; }
    void startUnpauseTimer(float seconds) override;

    void update() override;

private:
    bool visible_ = false;
    long long shownAtFrame_ = -1;
    long long hiddenAtFrame_ = -1;
};

/// Keys while open: Jump (or a tap) goes on to the next level, or plays this
/// one again when there is none; Restart plays again; Back quits the game
/// (there is no main menu to go back to yet).
class SimpleLevelCompletedWindow : public LevelCompletedWindowBase {
public:
    Ref<HudLabel> label;
    /// Whether a build index holds a level that loads. Without it no Next is offered.
    std::function<bool(int buildIndex)> levelLoads;
    /// Stars of this run (0 until shown; 0 also when it set no new best time).
    int receivedStar = 0;
    bool setNewBestTime = false;

    void show() override;
    bool isVisible() const { return visible_; }
    /// The next build index is a catalogued level that loads (set by show).
    bool nextAvailable() const { return nextAvailable_; }

    /// The panel's three ways on; each closes it.
    void next();
    void restart();
    void quit();

    void update() override;

private:
    void close();
    bool visible_ = false;
    bool nextAvailable_ = false;
};
