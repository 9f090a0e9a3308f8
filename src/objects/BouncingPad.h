#pragma once
// Launches the player upwards when it lands on the pad, and squashes and
// stretches the pad. It launches once per landing: it re-arms only when the
// player's own contact with it ends.
#include "platform/core/Component.h"
#include "platform/core/Tween.h"

struct ClassSchema;

class BouncingPad : public Component {
public:
    /// One step of the squash-and-stretch chain: the local y scale reached and its seconds.
    struct SquashStep {
        float scaleY;
        float seconds;
    };
    /// The whole chain lasts 0.39 s, every step easing OutBounce.
    static constexpr SquashStep SQUASH[] = {{0.2f, 0.07f}, {1.9f, 0.07f}, {0.5f, 0.05f}, {1.6f, 0.05f},
                                            {0.8f, 0.05f}, {1.25f, 0.05f}, {1.0f, 0.05f}};

    int upwardForce = 70;  ///< upward jump speed given to the player (units/s)
    bool activated = false;  ///< launched, and the player's contact has not ended yet

    void setAsDeactivated() { activated = false; }
    void onCollisionEnter2D(const Collision2D& collision) override;
    void onCollisionExit2D(const Collision2D& collision) override;

    static ClassSchema levelClass();

private:
    Sequence squash_;
    bool squashing_ = false;
};
