#pragma once
// Sits on a tutorial demonstration and tells the tutorial when it has played
// through once (or stopped playing), so the window's close button can come.
// The demonstration loops every `duration` seconds of real time.
#include "platform/core/Component.h"

class TutorialAnimState : public Component {
public:
    float duration = 2.0f;  ///< seconds of one play of the demonstration
    bool playedOnce = false;

    /// 0 → 1 through the current play, then again.
    float normalizedTime() const;
    /// Seconds since the demonstration started.
    float elapsed() const { return elapsed_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    float elapsed_ = 0.0f;
};
