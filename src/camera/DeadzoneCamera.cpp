/*
 * Moves the camera so that the player stays inside a dead zone, a rectangle around the camera's
 * centre, within optional limits. Each frame lateUpdate() refreshes the view size and calls
 * updatePosition(), which works out a goal, clamps it, snaps or glides there and reports a fall.
 * Triggers and setBounds() steer that step mainly through shared state: limits, zone, follow
 * target and glide flag. Once setBounds() has run, entering or leaving a trigger changes nothing.
 */
#include "camera/DeadzoneCamera.h"

#include <cmath>

#include "camera/BottomLimit.h"
#include "camera/CameraTrigger.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

DeadzoneCamera* DeadzoneCamera::Instance = nullptr;

void DeadzoneCamera::awake() {
    Instance = this;
    cam = getComponent<Camera>();
    if (cam) cam->setOrthographicSize(ORTHOGRAPHIC_SIZE);
    // The normal zone lets the player climb 10 units above the centre before the
    // camera rises; the half-vertical zone starts 10 below the centre.
    normalDeadZone.y = -15.0f;
    normalDeadZone.height = 25.0f;
    halfVerticalZone.y = -10.0f;
    followScreenSize();

    if (leftHandedPlay()) {
        // Seen from behind, the picture is mirrored left to right; the touch
        // input mirrors its horizontal command to match.
        Vector3 local = transform().localPosition();
        // Moving to the opposite z and turning 180 degrees about y makes the camera look at the
        // same plane from the other side.
        local.z = -local.z;
        transform().setLocalPosition(local);
        transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    }
}

// Width follows from the height and the screen's aspect ratio. With an orthographic size of 40 on
// a 1920 × 1080 screen, the height is 80, the width 80 * 1920 / 1080 = 142.2 and the padding 1920
// / 1300 = 1.48. A screen height of zero gives a square view instead of a division by zero.
void DeadzoneCamera::computeViewSize(int screenWidthPixels, int screenHeightPixels) {
    float size = cam ? cam->orthographicSize() : ORTHOGRAPHIC_SIZE;
    standAloneViewHeight = 2.0f * size;
    standAloneViewWidth = screenHeightPixels > 0
                              ? standAloneViewHeight * static_cast<float>(screenWidthPixels) /
                                    static_cast<float>(screenHeightPixels)
                              : standAloneViewHeight;
    viewPaddingForStandAlone = static_cast<float>(screenWidthPixels) / 1300.0f;
}

void DeadzoneCamera::start() {
    GameObject* player = findPlayer();
    target = player;
    smoothPos = transform().position();
    _currentVelocity = Vector3::zero();

    if (!cam || !cam->orthographic()) {
        Log::error("deadzone script require an orthographic camera!");
        GameObject::Destroy(this);
        return;
    }
    if (!bottomLimitZone)
        Log::error("DeadzoneCamera: the level has no BottomLimit; the player cannot die by a fall");

    // Passing the current mode copies its zone into deadzone without raising viewModeChanged. It
    // must come before the placement below, which reads deadzone.
    setViewMode(viewMode, false);

    if (player && (viewMode == ViewMode::Normal || viewMode == ViewMode::HalfVertical)) {
        Vector3 p = transform().position();
        // Puts the player 0.5 plus 30% of the zone's height above the zone's lower edge. For a
        // zone from -15 with height 25 that is 8 above the edge, so the camera starts 7 units
        // above the player.
        p.y = player->transform().position().y - deadzone.yMin() - 0.5f - 0.3f * deadzone.height;
        transform().setPosition(p);
    }
}

// Remembers the last screen size, so the view is recomputed only when width or height has changed.
void DeadzoneCamera::followScreenSize() {
    if (Screen::width() == sizedForScreenWidth_ && Screen::height() == sizedForScreenHeight_) return;
    sizedForScreenWidth_ = Screen::width();
    sizedForScreenHeight_ = Screen::height();
    computeViewSize(sizedForScreenWidth_, sizedForScreenHeight_);
}

void DeadzoneCamera::lateUpdate() {
    // The window may change size at any frame (full screen, a drag).
    followScreenSize();
    GameObject* player = target.get();
    if (!player) return;
    if (updatePosition(player->transform().position(), playerStopped(), Time::deltaTime()))
        killPlayerByFall();
}

void DeadzoneCamera::onDestroy() {
    // The check keeps a camera that has since taken over as Instance from being cleared by the old
    // one's destruction.
    if (Instance == this) Instance = nullptr;
}

// An unforced change of mode raises viewModeChanged, which makes updatePosition() hold the camera
// until the player fits the new zone. Up has no zone of its own and shares Normal's.
void DeadzoneCamera::setViewMode(ViewMode v, bool force) {
    if (v != viewMode && !force) viewModeChanged = true;
    viewMode = v;
    switch (v == ViewMode::Up ? ViewMode::Normal : v) {
        case ViewMode::Normal: deadzone = normalDeadZone; break;
        case ViewMode::Down: deadzone = downDeadZone; break;
        case ViewMode::Middle: deadzone = middleDeadZone; break;
        case ViewMode::HalfVertical: deadzone = halfVerticalZone; break;
        default: break;  // an unknown value keeps the current zone
    }
}

float DeadzoneCamera::fallLine() const {
    const BottomLimit* line = bottomLimitZone.get();
    // Minus infinity lies below every position, so without a fall line the comparisons in
    // updatePosition() never clamp the camera or report a fall.
    return line ? line->bottom : -INFINITY;
}

bool DeadzoneCamera::belowView(Vector3 playerPos) const {
    if (cam) return cam->worldToViewportPoint(playerPos).y < 0.0f;
    return playerPos.y < transform().position().y - standAloneViewHeight * 0.5f;
}

// Returns true when the player has fallen out of view at the fall line; lateUpdate() then kills
// the player. A stopped player freezes the camera.
bool DeadzoneCamera::updatePosition(Vector3 playerPos, bool stopped, float deltaTime) {
    if (stopped) return false;

    // While following a target the camera sits exactly at its position plus the offset: dead zone,
    // limits and the fall test are all skipped. If the target is gone, the camera stays where it
    // is.
    if (followingTarget) {
        if (GameObject* t = followTarget.get()) transform().setPosition(t->transform().position() + followOffset);
        return false;
    }

    current = transform().position();
    const float dx = playerPos.x - current.x;
    const float dy = playerPos.y - current.y;
    const float bottom = fallLine();

    if (viewModeChanged) {
        // A side with an active limit does not count, since the limit may be what keeps the camera
        // from reaching the player. A player at or below the fall line ends the wait, so that the
        // fall can still be noticed.
        const bool outsideFreeSide = (dx < deadzone.xMin() && !leftLimit.isActive) ||
                                     (dx > deadzone.xMax() && !rightLimit.isActive) ||
                                     (dy < deadzone.yMin() && !bottomLimit.isActive) ||
                                     (dy > deadzone.yMax() && !topLimit.isActive);
        if (outsideFreeSide && playerPos.y > bottom) return false;
        viewModeChanged = false;
    }

    // The zone always reaches 5 below the centre, whatever the mode, and the
    // bottom limit only ever counts in the frame that switched it on.
    const float yMax = deadzone.yMax();
    deadzone.y = -5.0f;
    // Keeps the upper edge while the lower one moves: a zone from -15 to 10 becomes -5 to 10, with
    // height 15. Only the working copy changes; setViewMode() copies the mode's own zone again.
    deadzone.height = yMax + 5.0f;
    bottomLimit.isActive = false;

    smoothPos = current;
    // The goal moves just far enough to bring the player back to the zone's edge. With xMin at -10
    // and the player at dx = -12, it shifts by -2.
    if (dx < deadzone.xMin())
        smoothPos.x += dx - deadzone.xMin();
    else if (dx > deadzone.xMax())
        smoothPos.x += dx - deadzone.xMax();
    if (dy < deadzone.yMin())
        smoothPos.y += dy - deadzone.yMin();
    else if (dy > deadzone.yMax())
        smoothPos.y += dy - deadzone.yMax();

    if (leftLimit.isActive && smoothPos.x < leftLimit.value)
        smoothPos.x = leftLimit.value;
    else if (rightLimit.isActive && smoothPos.x > rightLimit.value)
        smoothPos.x = rightLimit.value;
    if (bottomLimit.isActive && smoothPos.y < bottomLimit.value)
        smoothPos.y = bottomLimit.value;
    else if (topLimit.isActive && smoothPos.y > topLimit.value)
        smoothPos.y = topLimit.value;

    // Beyond a side limit the camera gives way so the player stays at least
    // PADDING_FOR_CAMERA_FROM_PLAYER inside the view's side edge.
    const float halfWidth = standAloneViewWidth * 0.5f;
    if (leftLimit.isActive && playerPos.x - PADDING_FOR_CAMERA_FROM_PLAYER < leftLimit.value - halfWidth)
        smoothPos.x = playerPos.x - PADDING_FOR_CAMERA_FROM_PLAYER + halfWidth;
    else if (rightLimit.isActive && playerPos.x + PADDING_FOR_CAMERA_FROM_PLAYER > rightLimit.value + halfWidth)
        smoothPos.x = playerPos.x + PADDING_FOR_CAMERA_FROM_PLAYER - halfWidth;

    bool fell = false;
    if (smoothPos.y < bottom || (bottomLimit.isActive && playerPos.y < bottom)) {
        smoothPos.y = bottom;
        if (bottomLimit.isActive && bottomLimit.value > smoothPos.y) smoothPos.y = bottomLimit.value;
        // Reaching the fall line only stops the camera; the player must also be below the view.
        // The test uses the camera's position before this frame's move.
        fell = belowView(playerPos);
    }

    // During a glide, current stays at the real position, so SmoothDamp eases towards the goal.
    // Otherwise current is set to the goal first and the camera keeps up with the player without
    // lag. The frame that ends the glide is still damped.
    if (fastTransitionTriggered) {
        const Vector3 gap = current - smoothPos;
        if (gap.x * gap.x + gap.y * gap.y + gap.z * gap.z < GLIDE_END_SQR_DISTANCE) fastTransitionTriggered = false;
    } else {
        current.x = smoothPos.x;
        current.y = smoothPos.y;
    }

    const float maxSpeed = current.x - smoothPos.x > 0.0f ? cameraMaxSpeed * 2.0f : cameraMaxSpeed;
    transform().setPosition(Mathf::SmoothDamp(current, smoothPos, _currentVelocity, cameraSpeed, deltaTime, maxSpeed));
    return fell;
}

// Limits are for the camera's centre, so each lies half a view inside the box. With a view 140
// wide, a box from -100 to 100 gives -30 and 30; a box 100 wide is too narrow and locks x to its
// centre. Vertical limits not asked for are left alone.
void DeadzoneCamera::setBounds(const Bounds& bounds, bool top, bool bottom) {
    boundsSet = true;
    const Vector3 lo = bounds.min(), hi = bounds.max(), size = bounds.size();

    leftLimit.isActive = true;
    rightLimit.isActive = true;
    if (standAloneViewWidth > size.x) {
        leftLimit.value = rightLimit.value = bounds.center.x;
    } else {
        leftLimit.value = lo.x + standAloneViewWidth * 0.5f;
        rightLimit.value = hi.x - standAloneViewWidth * 0.5f;
    }

    if (top && bottom && standAloneViewHeight > size.y) {
        topLimit = {true, bounds.center.y};
        bottomLimit = {true, bounds.center.y};
    } else {
        if (top) topLimit = {true, hi.y - standAloneViewHeight * 0.5f};
        if (bottom) bottomLimit = {true, lo.y + standAloneViewHeight * 0.5f};
    }
}

// Keeps the view's left edge where the portrait view had it, moved out by the padding. With a
// portrait width of 56.25, a view width of 142.2 and a padding of 1.48, an authored 0 becomes
// about 41.5.
float DeadzoneCamera::convertLeftLimit(float v) const {
    return v - MOBILE_VIEW_WIDTH * 0.5f - viewPaddingForStandAlone + standAloneViewWidth * 0.5f;
}
float DeadzoneCamera::convertRightLimit(float v) const {
    return v + MOBILE_VIEW_WIDTH * 0.5f + viewPaddingForStandAlone - standAloneViewWidth * 0.5f;
}
// Lines up the upper edges of both views: with heights of 100 and 80, an authored 0 becomes 50 -
// 40 = 10.
float DeadzoneCamera::convertTopLimit(float v) const {
    return v + MOBILE_VIEW_HEIGHT * 0.5f - standAloneViewHeight * 0.5f;
}
float DeadzoneCamera::convertBottomLimit(float v) const {
    return v - MOBILE_VIEW_HEIGHT * 0.5f + standAloneViewHeight * 0.5f;
}

void DeadzoneCamera::setCameraX(float x) {
    Vector3 p = transform().position();
    p.x = x;
    transform().setPosition(p);
}

void DeadzoneCamera::setCameraY(float y) {
    Vector3 p = transform().position();
    p.y = y;
    transform().setPosition(p);
}

void DeadzoneCamera::triggerPosEnter(const CameraTrigger& ct, bool activateNow) {
    if (boundsSet) return;

    if (GameObject* t = ct.followTarget.get()) {
        followingTarget = true;
        followTarget = t;
        followOffset = ct.followOffset;
    }
    // Makes updatePosition() glide to wherever the new limits and zone put the camera, rather than
    // snap.
    fastTransitionTriggered = true;

    if (ct.leftLimit.isActive && ct.rightLimit.isActive && ct.leftLimit.value == ct.rightLimit.value) {
        // A lock: the authored value is the camera's x itself.
        leftLimit = {true, ct.leftLimit.value};
        rightLimit = {true, ct.leftLimit.value};
        setCameraX(ct.leftLimit.value);
    } else {
        if (ct.leftLimit.isActive) {
            leftLimit = {true, convertLeftLimit(ct.leftLimit.value)};
            if (activateNow) setCameraX(leftLimit.value);
        }
        if (ct.rightLimit.isActive) {
            rightLimit = {true, convertRightLimit(ct.rightLimit.value)};
            // Left wins when both sides are active, so the right limit places the camera only if
            // there is no left one.
            if (activateNow && !ct.leftLimit.isActive) setCameraX(rightLimit.value);
        }
    }

    // Unlike the horizontal lock, the shared value is converted, as a top limit, before the camera
    // jumps to it.
    if (ct.topLimit.isActive && ct.bottomLimit.isActive && ct.topLimit.value == ct.bottomLimit.value) {
        const float y = convertTopLimit(ct.topLimit.value);
        topLimit = {true, y};
        bottomLimit = {true, y};
        setCameraY(y);
    } else {
        if (ct.topLimit.isActive) topLimit = {true, convertTopLimit(ct.topLimit.value)};
        if (ct.bottomLimit.isActive) bottomLimit = {true, convertBottomLimit(ct.bottomLimit.value)};
    }

    setViewMode(ct.setStandAloneViewMode ? ct.standAloneViewMode : ct.viewMode, ct.forceViewMode);
}

// Clears only the sides this trigger switches on. The view mode and a follow target stay as the
// entry set them.
void DeadzoneCamera::triggerPosExit(const CameraTrigger& ct) {
    if (boundsSet) return;
    fastTransitionTriggered = true;
    if (ct.leftLimit.isActive) leftLimit = {};
    if (ct.rightLimit.isActive) rightLimit = {};
    if (ct.topLimit.isActive) topLimit = {};
    if (ct.bottomLimit.isActive) bottomLimit = {};
}
