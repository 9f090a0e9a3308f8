/*
 * Moves a content rectangle behind a viewport by drags, by an inertial glide and by setting a
 * normalised position. All three go through moveContent, which applies the axis switches and the
 * clamp, writes anchoredPosition and reports a changed position. onBeginDrag must come first in a
 * drag, since onDrag and onEndDrag do nothing until dragging_ is set. onDrag leaves a smoothed
 * velocity_ behind, which lateUpdate decays and turns into further movement after the drag.
 */
#include "platform/widgets/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/widgets/RectTransform.h"

void ScrollRect::setContent(RectTransform* content) { content_ = content; }
RectTransform* ScrollRect::content() const { return content_.get(); }
void ScrollRect::setViewport(RectTransform* viewport) { viewport_ = viewport; }

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return gameObject().getComponent<RectTransform>();
}

// Offsets are measured in canvas units between the content's and the
// viewport's edges; the content moves through its anchoredPosition, whose unit
// is the content's parent space (converted through the frame scale).

void ScrollRect::bounds(Vector2& minOffset, Vector2& maxOffset) const {
    // Allowed range of (content.min - viewport.min), per axis.
    RectTransform* c = content();
    RectTransform* v = viewport();
    minOffset = maxOffset = {};
    if (!c || !v) return;
    // Content 500 wide in a viewport 300 wide gives an x range of -200 to 0; content 200 wide
    // gives 0 to 0 and stays at the left edge.
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    // Wider content may move left until its right edge meets the viewport's.
    minOffset.x = std::min(0.0f, vr.width - cr.width);
    maxOffset.x = 0.0f;
    minOffset.y = std::min(0.0f, vr.height - cr.height);
    maxOffset.y = 0.0f;
    // The min() above leaves 0, which would rest short content on the bottom edge. Content 200
    // high in a viewport 300 high gets 100 for both ends instead.
    if (cr.height < vr.height) minOffset.y = maxOffset.y = vr.height - cr.height;  // pinned to the top
}

void ScrollRect::moveContent(Vector2 delta) {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    // Compared with the value after the move, so content that fits the viewport, whose normalised
    // position is fixed, raises no event.
    Vector2 before = normalizedPosition();
    RectFrame parentFrame = c->parentRectTransform() ? c->parentRectTransform()->frame() : RectFrame{};
    // Under a parent scale of 2, a step of 10 canvas units becomes 5 in anchoredPosition. A zero
    // scale counts as 1 to avoid dividing by zero.
    Vector2 unit{parentFrame.scale.x != 0 ? parentFrame.scale.x : 1.0f, parentFrame.scale.y != 0 ? parentFrame.scale.y : 1.0f};
    // delta is in canvas units.
    Vector2 step = delta;
    if (movementType == MovementType::Clamped) {
        Vector2 lo, hi;
        bounds(lo, hi);
        Rect cr = c->canvasRect(), vr = v->canvasRect();
        Vector2 offset{cr.x - vr.x, cr.y - vr.y};
        Vector2 target{Mathf::Clamp(offset.x + delta.x, lo.x, hi.x), Mathf::Clamp(offset.y + delta.y, lo.y, hi.y)};
        // The clamp may have pulled a locked axis back into its range, so that axis returns to its
        // current offset.
        if (!horizontal) target.x = offset.x;
        if (!vertical) target.y = offset.y;
        step = target - offset;
        // A step cut short by the bounds drops the velocity on that axis, so a glide does not keep
        // pushing against the edge.
        if (step.x != delta.x) velocity_.x = 0.0f;
        if (step.y != delta.y) velocity_.y = 0.0f;
    }
    c->anchoredPosition += Vector2{step.x / unit.x, step.y / unit.y};
    Vector2 after = normalizedPosition();
    if (!(after == before)) onValueChanged.invoke(after);
}

float ScrollRect::normalized(int axis) const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return 0.0f;
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    float spare = axis == 0 ? cr.width - vr.width : cr.height - vr.height;
    if (spare <= 0.0f) return axis == 0 ? 0.0f : 1.0f;
    // Content 500 wide in a viewport 300 wide has 200 to spare; with its left edge 50 beyond the
    // viewport's, the result is 50 / 200 = 0.25.
    float offset = axis == 0 ? vr.x - cr.x : vr.y - cr.y;
    return Mathf::Clamp01(offset / spare);
}

void ScrollRect::setNormalized(int axis, float value) {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return;
    if (!std::isfinite(value)) return;
    value = Mathf::Clamp01(value);
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    float spare = axis == 0 ? cr.width - vr.width : cr.height - vr.height;
    if (spare <= 0.0f) return;
    float wantedOffset = -value * spare;  // content.min - viewport.min
    float currentOffset = axis == 0 ? cr.x - vr.x : cr.y - vr.y;
    Vector2 d = axis == 0 ? Vector2{wantedOffset - currentOffset, 0.0f} : Vector2{0.0f, wantedOffset - currentOffset};
    bool h = horizontal, vv = vertical;
    horizontal = vertical = true;  // setting the position works whatever the drag axes
    moveContent(d);
    horizontal = h;
    vertical = vv;
}

Vector2 ScrollRect::normalizedPosition() const { return {normalized(0), normalized(1)}; }
float ScrollRect::verticalNormalizedPosition() const { return normalized(1); }
void ScrollRect::setVerticalNormalizedPosition(float value) { setNormalized(1, value); }
float ScrollRect::horizontalNormalizedPosition() const { return normalized(0); }
void ScrollRect::setHorizontalNormalizedPosition(float value) { setNormalized(0, value); }

void ScrollRect::onBeginDrag(PointerEventData&) {
    if (!isActiveAndEnabled()) return;
    dragging_ = true;
    velocity_ = {};
    beginDragEvent.invoke();
}

void ScrollRect::onDrag(PointerEventData& e) {
    if (!dragging_) return;
    RectTransform* v = viewport();
    // pixelScale includes the viewport's local scales, which the frame scale divides out again: 1
    // pixel per unit at a frame scale of 0.5 means a canvas scale of 2, so 10 pixels of travel are
    // 5 canvas units.
    Vector2 px = v ? v->pixelScale() : Vector2{1, 1};
    RectFrame vf = v ? v->frame() : RectFrame{};
    // Pointer pixels to canvas units: divide by the canvas scale only.
    Vector2 canvasScale{px.x / (vf.scale.x != 0 ? vf.scale.x : 1.0f), px.y / (vf.scale.y != 0 ? vf.scale.y : 1.0f)};
    Vector2 delta{e.delta.x / canvasScale.x, e.delta.y / canvasScale.y};
    moveContent(delta);
    float dt = Time::unscaledDeltaTime();
    // Averaging with the old velocity evens out jumpy deltas: 5 units in 0.02 s are 250 per
    // second, so velocity_ goes from 0 to 125, then 187.5.
    if (dt > 0.0f) velocity_ = Vector2::Lerp(velocity_, delta / dt, 0.5f);
}

void ScrollRect::onEndDrag(PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    if (!inertia) velocity_ = {};
    endDragEvent.invoke();
}

// Ends the drag without raising endDragEvent; a later onEndDrag returns early because dragging_ is
// already false.
void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::lateUpdate() {
    if (dragging_ || !inertia) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f || velocity_.sqrMagnitude() < 1.0f) {
        velocity_ = {};
        return;
    }
    // Raising the rate to dt makes the decay independent of the frame rate: at 0.135, a speed of
    // 1000 falls to 135 after one second, in 30 frames or in 60.
    velocity_ *= std::pow(decelerationRate, dt);
    moveContent(velocity_ * dt);
}
