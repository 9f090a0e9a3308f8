#pragma once
// Shakes the drawn picture briefly when the player dies. It moves only the main
// camera's draw offset (never its position), on real time, so nothing the game
// simulates sees it and a paused game still finishes the shake.
#include "platform/core/Component.h"

class DeathShake : public Component {
public:
    /// Seconds of shaking: short, so a restart right away is not delayed by it.
    static constexpr float DURATION = 0.18f;
    /// Largest offset, in player heights (it fades to nothing over DURATION).
    static constexpr float AMPLITUDE_IN_PLAYER_HEIGHTS = 0.25f;

    /// Player height, world units (sets the size of the shake).
    float playerHeight = 1.0f;

    /// The offset (world units) the shake gives at t seconds after it started.
    Vector2 offsetAt(float t) const;
    bool shaking() const { return startedAt_ >= 0.0f && !finished_; }

    void lateUpdate() override;
    void onDestroy() override;

private:
    float startedAt_ = -1.0f;
    bool finished_ = false;
};
