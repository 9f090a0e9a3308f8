// The player's wall abilities: hugging and sliding, wall jumps, the magnetised
// climb, the air jump after a wall jump, the delayed wall jump and the hug
// made by touching the joystick while falling beside a wall.
#include <cmath>

#include "level/InputController.h"
#include "level/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/EventListeners.h"
#include "shell/PellimoreStatsManager.h"
#include "shell/SettingsWindow.h"

namespace {
const char* const RESET_GRAVITY_CALL = "resetGravityScale";
/// Upward speed of the air jump (units/s).
constexpr float AIR_JUMP_SPEED = 20.0f;
/// The air jump needs the player not to fall faster than this (units/s).
constexpr float AIR_JUMP_MIN_VERTICAL_SPEED = -10.0f;
/// The magnetised climb needs the player not to fall faster than this (units/s).
constexpr float MAGNETISED_CLIMB_MIN_VERTICAL_SPEED = -20.0f;
/// Seconds after a wall jump before the magnetised climb may snap again.
constexpr float MAGNETISED_CLIMB_AFTER_WALL_JUMP = 0.1f;
/// Seconds after leaving a wall in which pushing away still wall-jumps.
constexpr float DELAYED_WALL_JUMP_WINDOW = 0.1f;
/// Seconds after a fresh joystick touch in which falling beside a wall grabs it.
constexpr float STICK_ON_TOUCH_WINDOW = 0.15f;
/// Below this horizontal speed (units/s) a held input counts as a change of direction.
constexpr float STOPPED_SPEED = 0.3f;

bool colliderUsable(const Collider2D* c) { return c && c->isActiveAndEnabled(); }
}  // namespace

void PlayerController::startedWallHugging(Collider2D* collidedWith, Vector2 contactPoint) {
    if (!isActive || !collidedWith) return;
    hasJumped = false;
    hasBounced = false;
    _hasJumpedFromWall = false;
    hasAirJumped = false;
    hasLiftedJumpButtonAfterJumping = false;
    startedHuggingAt = Time::time();
    huggedCollider = collidedWith;
    if (boxColl) boxColl->setSharedMaterial(physMatWallHug);
    huggingWallBounds = collidedWith->bounds();
    setVelocity({0.0f, 0.0f});

    GameObject* wallObject = &collidedWith->gameObject();
    if (!isHuggingWall && (!lastHuggedObject || lastHuggedObject.get() != wallObject)) {
        // A fresh wall: hang still for a moment before sliding.
        if (rigid) rigid->setGravityScale(0.0f);
        cancelInvoke(RESET_GRAVITY_CALL);
        Ref<PlayerController> self(this);
        invoke(RESET_GRAVITY_CALL, [self] {
            if (self) self->resetGravityScale();
        }, GRAVITY_STOP_TIME_FOR_WALL_HUGING);
        wallDirection = contactPoint.x > trans->position().x ? Direction::Left : Direction::Right;
        yPosWhenStartedHugging = trans->position().y;
        playSparkParticle(contactPoint, wallDirection == Direction::Left ? Direction::Right : Direction::Left);
        playSound("Wall Touch");
    }
    lastHuggedObject = wallObject;
    isHuggingWall = true;
    EventListeners::StartedHuggingWall(collidedWith);
}

void PlayerController::stoppedWallHugging() {
    isHuggingWall = false;
    if (Collider2D* c = huggedCollider.get()) lastHuggedObject = &c->gameObject();
    stoppedHuggingAt = Time::time();
    huggedWhileFalling = false;
    huggedCollider.reset();
    if (boxColl) boxColl->setSharedMaterial(physMatNormal);
    resetGravityScale();
}

void PlayerController::resetGravityScale() {
    if (rigid) rigid->setGravityScale(1.0f);
}

void PlayerController::wallHugging() {
    if (!isHuggingWall) return;
    if (!colliderUsable(huggedCollider.get()) || !InputController::IsMoveButtonPressed) {
        stoppedWallHugging();
        return;
    }
    const Vector2 v = velocity();
    const bool gravityBack = rigid && rigid->gravityScale() == 1.0f;
    setVelocity({v.x, gravityBack ? SLIDE_DOWN_SPEED_WHILE_HUGGING : 0.0f});
}

void PlayerController::holdSlideSpeedThroughGravity() {
    // The world adds gravity × gravity scale × step to the speed before it moves
    // the body, so the slide speed written by wallHugging would leave the step
    // 1.4 units/s faster (g = 84): take that step of gravity off beforehand.
    if (!isHuggingWall || !rigid || rigid->gravityScale() != 1.0f) return;
    const Vector2 v = velocity();
    if (v.y != SLIDE_DOWN_SPEED_WHILE_HUGGING) return;
    const float gravityThisStep = Physics2D::gravity().y * rigid->gravityScale() * Time::fixedDeltaTime();
    setVelocity({v.x, SLIDE_DOWN_SPEED_WHILE_HUGGING - gravityThisStep});
}

void PlayerController::limitWallHuggingYPos() {
    if (!isHuggingWall) return;
    const Vector3 p = trans->position();
    if (p.y > yPosWhenStartedHugging) setBodyPosition({p.x, yPosWhenStartedHugging});
}

void PlayerController::wallJump() {
    Collider2D* wall = huggedCollider.get();
    if (!isHuggingWall || !colliderUsable(wall)) return;
    const float ix = InputController::InputValue.x;
    const float wallX = wall->transform().position().x;
    const float playerX = trans->position().x;
    if (wallX == playerX) return;
    const float away = wallX > playerX ? -1.0f : 1.0f;
    const bool pushedAway = ix * away > 0.0f;
    if (!pushedAway && !jumpKeyWallJumps()) return;

    if (huggedWhileFalling && Time::time() < startedHuggingAt + TIME_TO_IGNORE_WALL_JUMP_AFTER_FALLING_HUG) {
        stoppedWallHugging();
        // An abandoned grab: without this the delayed wall jump of this very step
        // would find the wall again and jump off it anyway.
        lastHuggedObject.reset();
        return;
    }
    wallJumpAway(wall, away);
    if (!pushedAway) {
        // The press is used up, as a ground jump's is: held on, it jumps no more.
        InputController::PlayerJumped();
        // Still held into the wall, the direction key would steer straight back onto it.
        InputController::KeepLockWhileTheKeyIsHeld();
    }
}

bool PlayerController::jumpKeyWallJumps() const {
    return InputController::InputValue.y > 0.0f && !InputController::CurrentControlSchemeIsTouch &&
           SettingsWindow::GetJumpKeyWallJumps() == SettingsWindow::Value::On;
}

void PlayerController::wallJumpAway(Collider2D* wall, float d) {
    setVelocity({d * wallJumpSpeed / 3.0f, wallJumpSpeed});
    const float now = Time::time();
    isGrounded = false;
    hasJumped = true;
    _hasJumpedFromWall = true;
    lastJumpedAt = now;
    lastWallJumpedAt = now;
    hasAirJumped = false;
    hasLiftedJumpButtonAfterJumping = false;
    resetGravityScale();

    if (d > 0.0f) {
        InputController::SetOriginToLeft();
        wallJumpedFrom = Direction::Left;
    } else {
        InputController::SetOriginToRight();
        wallJumpedFrom = Direction::Right;
    }

    PellimoreStatsManager::WallJumpCountIncreased();
    EventListeners::WallJump(wall);
    stoppedWallHugging();
    lastHuggedObject.reset();
    playSound("Jump");
}

void PlayerController::stickPlayerToWallOnScreenTouch() {
    if (isGrounded || !InputController::CurrentControlSchemeIsTouch || !InputController::IsMoveButtonPressed) return;
    if (InputController::InputValue.x != 0.0f || velocity().y > 0.0f) return;
    if (!(Time::time() < InputController::MoveButtonStarted + STICK_ON_TOUCH_WINDOW)) return;

    const Bounds b = colliderBounds();
    groundCheckRaycastLength = skinWidth + 0.3f;
    if (Physics2D::Raycast({b.max().x, b.max().y}, Vector2::right(), groundCheckRaycastLength, standableLayer)) {
        huggedWhileFalling = true;
        InputController::SetOriginToLeft();  // the joystick now pushes into the wall on the right
        return;
    }
    if (Physics2D::Raycast({b.min().x, b.max().y}, Vector2::left(), groundCheckRaycastLength, standableLayer)) {
        huggedWhileFalling = true;
        InputController::SetOriginToRight();
    }
}

void PlayerController::processMovingDirectionChange() {
    const Vector2 v = velocity();
    const float ix = InputController::InputValue.x;
    const bool change = (v.x > 0.0f && ix <= 0.0f) || (v.x < 0.0f && ix >= 0.0f) ||
                        (std::fabs(v.x) < STOPPED_SPEED && ix != 0.0f);
    if (!change) return;
    if (isGrounded || !InputController::IsMoveButtonPressed) setVelocity({0.0f, v.y});
    fullSpeedRunStartedAt = Time::time();
    maxSpeedReached = false;
    if (!isGrounded) {
        magnetisedWallClimb();
        airJump();
        checkForDelayedWallJump();
    }
}

void PlayerController::snapToWallAndJump(const RaycastHit2D& hit, float side, const Bounds& b) {
    const Vector2 body = rigid ? rigid->position() : Vector2(trans->position());
    setBodyPosition({hit.point.x - side * b.extents.x, body.y});
    startedWallHugging(hit.collider.get(), hit.point);
    wallJump();
}

void PlayerController::magnetisedWallClimb() {
    const float ix = InputController::InputValue.x;
    const float now = Time::time();
    if (isHuggingWall || !(hasAirJumped || hasJumped || _hasJumpedFromWall)) return;
    if (!(velocity().y > MAGNETISED_CLIMB_MIN_VERTICAL_SPEED) || ix == 0.0f) return;
    if (hasAirJumped) {
        if (_hasJumpedFromWall && !(now > lastWallJumpedAt + MAGNETISED_CLIMB_AFTER_WALL_JUMP)) return;
    } else if (_hasJumpedFromWall) {
        const bool backTowardsWall =
            (wallJumpedFrom == Direction::Left && ix < 0.0f) || (wallJumpedFrom == Direction::Right && ix > 0.0f);
        if (!backTowardsWall || !(now > lastWallJumpedAt + MAGNETISED_CLIMB_AFTER_WALL_JUMP)) return;
    }

    const float s = ix > 0.0f ? -1.0f : 1.0f;  // the side opposite the input
    const Bounds b = colliderBounds();
    wallCheckPos = {b.center.x + s * b.extents.x, b.center.y};
    const RaycastHit2D hit = Physics2D::Raycast(wallCheckPos, {s, 0.0f}, wallCheckRaycastLength, standableLayer);
    if (!hit) return;
    snapToWallAndJump(hit, s, b);
}

void PlayerController::airJump() {
    const float ix = InputController::InputValue.x;
    const Vector2 v = velocity();
    if (!(Time::time() < lastWallJumpedAt + MOVEMENT_SPEED_MAX_FOR_WALL_JUMP_TIME) || hasAirJumped ||
        !_hasJumpedFromWall || !(v.y > AIR_JUMP_MIN_VERTICAL_SPEED))
        return;
    if (ix > 0.0f && wallJumpedFrom == Direction::Right)
        InputController::SetOriginToLeft();
    else if (ix < 0.0f && wallJumpedFrom == Direction::Left)
        InputController::SetOriginToRight();
    else
        return;
    hasAirJumped = true;
    setVelocity({v.x, AIR_JUMP_SPEED});
    hasLiftedJumpButtonAfterJumping = false;
    InputController::MoveButtonStarted = 0.0f;
    InputController::JumpButtonStarted = 0.0f;
    playSound("Jump");
}

void PlayerController::checkForDelayedWallJump() {
    const float ix = InputController::InputValue.x;
    if (_hasJumpedFromWall || isHuggingWall || !lastHuggedObject || ix == 0.0f) return;
    if (!(Time::time() < stoppedHuggingAt + DELAYED_WALL_JUMP_WINDOW + Time::deltaTime())) return;

    const float s = ix > 0.0f ? -1.0f : 1.0f;
    const Bounds b = colliderBounds();
    wallCheckPos = {b.center.x + s * b.extents.x, b.center.y + b.extents.y + 0.1f};
    RaycastHit2D hit = Physics2D::Raycast(wallCheckPos, {s, 0.0f}, wallCheckRaycastLength, standableLayer);
    if (!hit) {
        wallCheckPos = {b.center.x + s * b.extents.x, b.center.y - b.extents.y};
        hit = Physics2D::Raycast(wallCheckPos, {s, 0.0f}, wallCheckRaycastLength, standableLayer);
    }
    if (!hit) return;
    snapToWallAndJump(hit, s, b);
}
