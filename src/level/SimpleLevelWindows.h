#pragma once
// The least that works in place of the pause window and the level-completed
// window until the real windows come: a paused panel that Back or Options
// closes, and a panel that shows the run's time and the stars it earned and
// stores a new best time and its stars for a catalogued level.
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
};

class SimpleLevelCompletedWindow : public LevelCompletedWindowBase {
public:
    Ref<HudLabel> label;
    /// Stars of this run (0 until shown; 0 also when it set no new best time).
    int receivedStar = 0;
    bool setNewBestTime = false;

    void show() override;
    void update() override;

private:
    bool visible_ = false;
};
