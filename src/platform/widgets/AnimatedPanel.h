#pragma once
// The window animation service: shows a panel with its in-animation and hides
// it with its out-animation (or either at once), on real time so windows move
// while the game is paused. An animation fades (through a CanvasGroup on the
// panel, added when missing), scales about the pivot and slides from an offset;
// each part is optional. inAnimationsFinished fires when a show has finished,
// outAnimationsFinished when a hide has; the panel's object is deactivated once
// hidden and activated again by show. Deactivating the object from outside
// hides the panel at once.
//
// While an out-animation plays the panel takes no clicks; isVisible() is true
// from show until hide is called.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Tween.h"
#include "platform/widgets/WidgetEvent.h"

/// One authored animation of a panel. In-animations run from the "from" values
/// to the panel's resting look; out-animations from the resting look to them.
struct PanelAnimation {
    float duration = 0.25f;  ///< seconds (real time)
    float delay = 0.0f;      ///< seconds before it starts
    Ease ease = Ease::OutQuad;
    bool fade = true;
    float fromAlpha = 0.0f;
    bool scale = false;
    Vector2 fromScale{0.8f, 0.8f};
    bool move = false;
    Vector2 fromOffset;      ///< canvas units added to the anchored position
};

class AnimatedPanel : public Component {
public:
    PanelAnimation inAnimation;
    PanelAnimation outAnimation{0.2f, 0.0f, Ease::InQuad, true, 0.0f, false, {0.8f, 0.8f}, false, {}};
    /// Deactivate the object when hidden (the usual case for windows).
    bool deactivateWhenHidden = true;

    WidgetEvent<> inAnimationsFinished;
    WidgetEvent<> outAnimationsFinished;

    /// Activates the object and plays the in-animation (instant: jumps to the end, event included).
    void show(bool instant = false);
    /// Plays the out-animation; does nothing while the panel is already hidden or hiding.
    void hide(bool instant = false);

    bool isVisible() const { return visible_; }
    bool isAnimating() const { return phase_ != Phase::Idle; }

    void awake() override;
    void update() override;
    /// Deactivated from outside: hidden at once, no event.
    void onDisable() override;

private:
    enum class Phase { Idle, Showing, Hiding };
    void captureRestingLook();
    void apply(const PanelAnimation& a, float progress, bool showing);
    void finish();

    Phase phase_ = Phase::Idle;
    bool visible_ = false;
    bool restingCaptured_ = false;
    float elapsed_ = 0.0f;
    float restingAlpha_ = 1.0f;
    Vector3 restingScale_{1.0f, 1.0f, 1.0f};
    Vector2 restingPosition_;
};
