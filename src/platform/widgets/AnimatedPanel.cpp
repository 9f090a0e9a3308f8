/*
 * Moves a panel between its resting look and the authored "from" values, driven by a phase and an
 * elapsed time. show() and hide() set the phase and apply the first frame, update() advances it,
 * and finish() ends it and fires the event; an instant call goes straight to finish(). The resting
 * look is captured before the first apply(), since each frame is computed from it and not from the
 * current look.
 */
#include "platform/widgets/AnimatedPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/RectTransform.h"

void AnimatedPanel::awake() {
    if (!getComponent<CanvasGroup>()) gameObject().addComponent<CanvasGroup>();
    visible_ = gameObject().activeSelf();
}

void AnimatedPanel::captureRestingLook() {
    // The look the panel was authored with; animations start from and return to it.
    if (restingCaptured_) return;
    // A second capture could land in mid-animation and take a half-faded alpha or a shifted
    // position for the resting look.
    restingCaptured_ = true;
    if (auto* g = getComponent<CanvasGroup>()) restingAlpha_ = g->alpha;
    restingScale_ = transform().localScale();
    if (auto* rt = getComponent<RectTransform>()) restingPosition_ = rt->anchoredPosition;
}

void AnimatedPanel::apply(const PanelAnimation& a, float progress, bool showing) {
    // progress 0 → 1 through the animation; showing runs from the "from" values to rest.
    float t = Evaluate(a.ease, Mathf::Clamp01(progress));
    // With a linear ease, resting alpha 1 and fromAlpha 0, a show at progress 0.25 has k = 0.75
    // and alpha 0.25; a hide at the same progress has k = 0.25 and alpha 0.75.
    float k = showing ? 1.0f - t : t;  // 1 = at the "from" values, 0 = at rest
    auto* g = getComponent<CanvasGroup>();
    if (g) g->alpha = a.fade ? Mathf::LerpUnclamped(restingAlpha_, a.fromAlpha, k) : restingAlpha_;
    Vector3 s = restingScale_;
    if (a.scale) s = {Mathf::LerpUnclamped(restingScale_.x, restingScale_.x * a.fromScale.x, k),
                      Mathf::LerpUnclamped(restingScale_.y, restingScale_.y * a.fromScale.y, k), restingScale_.z};
    transform().setLocalScale(s);
    if (auto* rt = getComponent<RectTransform>())
        rt->anchoredPosition = a.move ? restingPosition_ + a.fromOffset * k : restingPosition_;
}

void AnimatedPanel::show(bool instant) {
    captureRestingLook();
    visible_ = true;
    if (!gameObject().activeSelf()) gameObject().setActive(true);
    phase_ = Phase::Showing;
    elapsed_ = 0.0f;
    if (auto* g = getComponent<CanvasGroup>()) {
        g->interactable = true;
        g->blocksRaycasts = true;
    }
    if (instant || inAnimation.duration + inAnimation.delay <= 0.0f) {
        finish();
        return;
    }
    apply(inAnimation, 0.0f, true);
}

void AnimatedPanel::hide(bool instant) {
    if (!visible_) return;
    captureRestingLook();
    visible_ = false;
    phase_ = Phase::Hiding;
    elapsed_ = 0.0f;
    if (auto* g = getComponent<CanvasGroup>()) g->interactable = false;  // no clicks on a closing panel
    if (instant || outAnimation.duration + outAnimation.delay <= 0.0f || !gameObject().activeInHierarchy()) {
        finish();
        return;
    }
    apply(outAnimation, 0.0f, false);
}

void AnimatedPanel::finish() {
    // The phase goes idle before the event fires, so a listener can call show() or hide() without
    // its new phase being overwritten here.
    Phase done = phase_;
    phase_ = Phase::Idle;
    if (done == Phase::Showing) {
        apply(inAnimation, 1.0f, true);
        inAnimationsFinished.invoke();
    } else if (done == Phase::Hiding) {
        // Back to the authored look while hidden, so the next show starts from it.
        apply(outAnimation, 0.0f, false);
        auto* g = getComponent<CanvasGroup>();
        if (deactivateWhenHidden) {
            gameObject().setActive(false);
        } else if (g) {
            // Stays active: invisible and transparent to the pointer.
            g->alpha = 0.0f;
            g->blocksRaycasts = false;
        }
        outAnimationsFinished.invoke();
    }
}

void AnimatedPanel::update() {
    if (phase_ == Phase::Idle) return;
    const PanelAnimation& a = phase_ == Phase::Showing ? inAnimation : outAnimation;
    elapsed_ += Time::unscaledDeltaTime();
    // With delay 0.1 and duration 0.2, an elapsed time of 0.2 gives progress 0.5. A zero duration
    // counts as complete once the delay has passed, which also avoids a division by zero.
    float progress = a.duration > 0.0f ? (elapsed_ - a.delay) / a.duration : 1.0f;
    if (elapsed_ < a.delay) progress = 0.0f;
    if (progress >= 1.0f) {
        finish();
        return;
    }
    apply(a, progress, phase_ == Phase::Showing);
}

void AnimatedPanel::onDisable() {
    visible_ = false;
    phase_ = Phase::Idle;
}
