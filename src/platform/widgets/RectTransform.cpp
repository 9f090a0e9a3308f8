/*
 * Resolves a RectTransform's anchors into a rect and a frame by walking up the parents, then
 * derives canvas, screen and local coordinates from that pair. A root canvas ends the walk with
 * its own size and an identity frame. During a cached pass, results stored by cacheFromParent are
 * reused, so a change made after storing isn't seen until the pass ends or the result is stored
 * again. The setters at the end work backwards, from a wanted size or place to anchor values.
 */
#include "platform/widgets/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/widgets/Canvas.h"

// Looks at the direct parent only; a parent object without a RectTransform yields null.
RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().getComponent<RectTransform>() : nullptr;
}

// Keeps overwriting the result on the way up, so the topmost canvas wins over nested ones.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().getComponent<Canvas>()) found = c;
    return found;
}

namespace {
// Zero means no pass is running. Each pass takes a fresh number, which makes every older cache
// entry stale without visiting it.
std::uint64_t activePass = 0;
std::uint64_t nextPass = 1;
}  // namespace

void RectTransform::BeginCachedPass() { activePass = nextPass++; }
void RectTransform::EndCachedPass() { activePass = 0; }

// Stores the same result compute would reach, but from the parent's values handed in, sparing the
// walk upwards. Parents therefore have to be resolved before their children, and the arguments
// must belong to the current pass.
void RectTransform::cacheFromParent(const Rect& parentRect, const RectFrame& parentFrame, Canvas* own) {
    if (own && own->isRootCanvas()) {
        Vector2 size = own->canvasSize();
        cache_.inParent = {0.0f, 0.0f, size.x, size.y};
        cache_.frame = RectFrame{};
    } else {
        cache_.inParent = RectLayout::ChildRect(parentRect, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
        Vector2 pivotPos{cache_.inParent.x + cache_.inParent.width * pivot.x,
                         cache_.inParent.y + cache_.inParent.height * pivot.y};
        Vector3 s = transform().localScale();
        cache_.frame = RectLayout::ChildFrame(parentFrame, pivotPos, {s.x, s.y});
    }
    // Outside a pass this stores 0, which compute doesn't accept as a hit.
    cache_.pass = activePass;
}

void RectTransform::compute(Rect& inParent, RectFrame& outFrame) const {
    if (activePass != 0 && cache_.pass == activePass) {
        inParent = cache_.inParent;
        outFrame = cache_.frame;
        return;
    }
    Canvas* own = gameObject().getComponent<Canvas>();
    RectTransform* parent = parentRectTransform();
    if (own && own->isRootCanvas()) {
        Vector2 size = own->canvasSize();
        inParent = {0.0f, 0.0f, size.x, size.y};
        outFrame = RectFrame{};
        return;
    }
    Rect parentRect;
    RectFrame parentFrame;
    // The recursion stops early at an ancestor already cached in this pass. With no parent the
    // rect stays empty and the frame identity, so the anchors add nothing.
    if (parent) parent->compute(parentRect, parentFrame);
    inParent = RectLayout::ChildRect(parentRect, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
    Vector2 pivotPos{inParent.x + inParent.width * pivot.x, inParent.y + inParent.height * pivot.y};
    Vector3 s = transform().localScale();
    outFrame = RectLayout::ChildFrame(parentFrame, pivotPos, {s.x, s.y});
}

Rect RectTransform::rectInParent() const {
    Rect r;
    RectFrame f;
    compute(r, f);
    return r;
}

// Same size as the rect in the parent, but with the pivot as origin: a pivot of 0.5 and width 100
// give x = -50.
Rect RectTransform::rect() const {
    Rect r = rectInParent();
    return {-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
}

RectFrame RectTransform::frame() const {
    Rect r;
    RectFrame f;
    compute(r, f);
    return f;
}

// The frame applies to the rect in the parent's coordinates, since scaling about the pivot is
// already folded into its offset.
Rect RectTransform::canvasRect() const {
    Rect r;
    RectFrame f;
    compute(r, f);
    return f.apply(r);
}

Rect RectTransform::screenRect() const {
    Canvas* c = rootCanvas();
    float s = c ? c->scaleFactor() : 1.0f;
    Rect r = canvasRect();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vector2 RectTransform::pixelScale() const {
    Canvas* c = rootCanvas();
    float s = c ? c->scaleFactor() : 1.0f;
    RectFrame f = frame();
    return {f.scale.x * s, f.scale.y * s};
}

// Undoes the canvas scale, then the frame. The result is in the space of rectInParent(), not the
// pivot-based rect(). On failure, without a canvas or with a zero scale, local is left untouched.
bool RectTransform::screenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    Canvas* c = rootCanvas();
    if (!c) return false;
    float s = c->scaleFactor();
    RectFrame f = frame();
    if (f.scale.x == 0.0f || f.scale.y == 0.0f || s == 0.0f) return false;
    Vector2 canvasPoint{screenPoint.x / s, screenPoint.y / s};
    local = {(canvasPoint.x - f.offset.x) / f.scale.x, (canvasPoint.y - f.offset.y) / f.scale.y};
    return true;
}

void RectTransform::setSizeWithCurrentAnchors(RectAxis axis, float size) {
    Rect parentRect;
    if (RectTransform* p = parentRectTransform()) parentRect = p->rectInParent();
    int i = static_cast<int>(axis);
    float parentSpan = i == 0 ? parentRect.width * (anchorMax.x - anchorMin.x)
                              : parentRect.height * (anchorMax.y - anchorMin.y);
    // In a 400-wide parent with anchors 0 to 1, a wanted width of 300 stores -100. The anchors
    // stay as they are, so a later parent resize changes the size again.
    if (i == 0) sizeDelta.x = size - parentSpan;
    else sizeDelta.y = size - parentSpan;
}

void RectTransform::stretchToParent(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {-(left + right), -(bottom + top)};
    // With pivot p the pivot sits at lo + span·p; insets move lo by left and hi by −right.
    anchoredPosition.x = left * (1.0f - pivot.x) - right * pivot.x;
    // Left 10, right 30 and pivot 0.5 give x = 5 - 15 = -10 and a sizeDelta of -40. In a 200-wide
    // parent the pivot lands at 90 and the width is 160, so the rect runs from 10 to 170.
    anchoredPosition.y = bottom * (1.0f - pivot.y) - top * pivot.y;
}

void RectTransform::placeFromTopLeft(Vector2 topLeftOffset, Vector2 size) {
    anchorMin = {0.0f, 1.0f};
    anchorMax = {0.0f, 1.0f};
    sizeDelta = size;
    // Flips the downward offset into the upward y axis and steps from the corner to the pivot:
    // offset 20, height 50 and pivot 0.5 give y = -45. The pivot is baked in, so changing it later
    // moves the rect.
    anchoredPosition = {topLeftOffset.x + size.x * pivot.x, -(topLeftOffset.y + size.y * (1.0f - pivot.y))};
}
