// The player's life in a run, running, jumping, the ground test and landing.
#include "level/PlayerController.h"

#include <cmath>

#include "level/HapticVibration.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelEvents.h"
#include "level/LevelSpecifics.h"
#include "level/ProgressBridge.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "shell/EventListeners.h"
#include "shell/PellimoreStatsManager.h"

PlayerController* PlayerController::Instance = nullptr;
bool PlayerController::IsDead = false;
// TimePassedAfterDeath() measures from this moment. reset() leaves it alone, so an elapsed time
// says something about the current run only while IsDead is true.
float PlayerController::DeadAt = 0.0f;
bool PlayerController::EndPointReached = false;
std::string PlayerController::DeathCause;

namespace {
/// Emission of the max-speed smoke while running at top speed (particles per unit).
constexpr float MAX_SPEED_SMOKE_RATE = 5.0f;
/// Seconds after the level's start at which a visible player becomes active.
constexpr float ACTIVATE_AFTER = 0.6f;
/// Upward speed (units/s) above which a grounded player has left the ground.
constexpr float LEAVING_GROUND_SPEED = 0.1f;
}  // namespace

// Registered with StaticState at the end of the file. Instance is left out because awake() and
// onDestroy() manage it together with the object's life.
void PlayerController::ResetStatics() {
    IsDead = false;
    DeadAt = 0.0f;
    EndPointReached = false;
    DeathCause.clear();
}

void PlayerController::playSound(const std::string& name) { AudioService::instance().playSound(name); }

// ---------------------------------------------------------------- body helpers

Bounds PlayerController::colliderBounds() const { return boxColl ? boxColl->bounds() : Bounds(); }

Vector2 PlayerController::velocity() const { return rigid ? rigid->velocity() : Vector2(); }

void PlayerController::setVelocity(Vector2 v) {
    if (rigid) rigid->setVelocity(v);
}

// Writes the body and the transform together so that code reading either one sees the same place
// at once. The z of the transform is kept, since the body knows only x and y.
void PlayerController::setBodyPosition(Vector2 p) {
    if (rigid) rigid->setPosition(p);
    const Vector3 cur = trans->position();
    trans->setPosition({p.x, p.y, cur.z});
}

// Moves body and transform by the same delta, each from its own position, so a gap between the two
// survives the shift instead of being snapped away.
void PlayerController::shiftBody(Vector2 delta) {
    const Vector2 bodyPos = rigid ? rigid->position() : Vector2(trans->position());
    if (rigid) rigid->setPosition(bodyPos + delta);
    trans->setPosition(trans->position() + Vector3(delta));
}

// ---------------------------------------------------------------- creation and life

void PlayerController::awake() {
    Instance = this;
    LevelEvents::connect();
    trans = &transform();
    rigid = getComponent<Rigidbody2D>();
    boxColl = getComponent<BoxCollider2D>();
    spRend = getComponent<SpriteRenderer>();
    trail = gameObject().getComponentInChildren<TrailRenderer>(true);
    // A trail on the player's own object leaves trailRoot null, and move() then skips
    // repositioning it when the direction changes.
    if (trail && &trail->gameObject() != &gameObject()) trailRoot = trail->transform().parent();
    if (trail && spRend) trail->setSortingLayerName(spRend->sortingLayerName());
    if (!rigid || !boxColl)
        Log::error("PlayerController on '" + gameObject().name() + "' needs a Rigidbody2D and a BoxCollider2D");
    initialPos = trans->position();
    // Copied once, so the LevelSpecifics component has to be awake before the player. Without one
    // the extra top speed stays allowed, and later changes to the setting are not seen here.
    maxSpeedDisabled = LevelSpecifics::Instance && LevelSpecifics::Instance->maxSpeedDisabled;
}

void PlayerController::onDestroy() {
    // A new player may already have taken over Instance before the old one is destroyed; the check
    // keeps the old one from clearing it.
    if (Instance == this) Instance = nullptr;
}

// Puts the player back at its start, hidden and inactive. IsDead and EndPointReached must be
// cleared, because die() and reachedEndPoint() return at once while either is set. The object
// stays switched off until setAsVisible().
void PlayerController::reset() {
    IsDead = false;
    EndPointReached = false;
    gameObject().setActive(false);
    isGrounded = false;
    // Counts as a jump made now, so an ordinary jump has to wait JUMP_INTERVAL after the reset.
    lastJumpedAt = Time::time();
    isHuggingWall = false;
    setBodyPosition(initialPos);
    // setBodyPosition() keeps the current z; this second write restores the starting z as well.
    trans->setPosition(initialPos);
    setVelocity({0.0f, 0.0f});
    setPlayerActive(false);
    if (spRend) spRend->setEnabled(false);
    if (trail) trail->setEnabled(false);
    if (faceTrans) faceTrans->gameObject().setActive(false);
}

// Switches the object on at once but hands over control only after ACTIVATE_AFTER seconds. The Ref
// lets the delayed call do nothing if the player has been destroyed in the meantime.
void PlayerController::setAsVisible() {
    gameObject().setActive(true);
    Ref<PlayerController> self(this);
    LevelController::SetTimedFunction([self] {
        if (self) self->setPlayerActive(true);
    }, ACTIVATE_AFTER);
}

// The one switch for taking part in play: drawing, collider and simulation change together. die()
// and reachedEndPoint() use it to freeze the player. Listeners are told on every call, even if the
// value did not change.
void PlayerController::setPlayerActive(bool val) {
    isActive = val;
    if (spRend) spRend->setEnabled(val);
    if (trail) trail->setEnabled(val);
    if (boxColl) boxColl->setEnabled(val);
    // An inactive player stays where it is: with its collider off, gravity alone
    // would sink it into the ground before it becomes active.
    if (rigid) rigid->setSimulated(val);
    if (faceTrans) faceTrans->gameObject().setActive(val && ProgressBridge::getInt(SHOW_FACE, 0) == 1);
    EventListeners::PlayerActiveStateChanged(val);
}

// ---------------------------------------------------------------- per frame

void PlayerController::update() {
    const Vector2 v = velocity();
    msipe = (std::fabs(v.x) >= maxXSpeed && isGrounded) ? MAX_SPEED_SMOKE_RATE : 0.0f;
    if (maxSpeedSmoke) maxSpeedSmoke->rateOverDistance = msipe;
    // Moves a fraction of the remaining distance each frame, so the trail length eases towards the
    // target that jumping and landing set, rather than jumping to it.
    if (trail) trail->setTime(Mathf::Lerp(trail->time(), targetTrailTime, Time::deltaTime() * trailUpdateSpeed));
    limitWallHuggingYPos();
}

void PlayerController::lateUpdate() {
    carryWithPlatform();
}

// One physics step of control, where order matters: jump() comes before move(), so move() already
// sees the player as airborne and applies its air rule to the launch speed in the same step.
void PlayerController::fixedUpdate() {
    if (!rigid || !boxColl) return;
    // Read in the step, as the press is: input read early in a frame acts in that
    // frame's steps, so a release must end the jump in the same step it shows up.
    if (!InputController::IsJumpButtonPressed && hasJumped) hasLiftedJumpButtonAfterJumping = true;
    if (!isActive) {
        // Repeated every step while inactive. Clearing the input also stops the ordinary jump
        // below, which needs input.y above 0.
        setVelocity({0.0f, 0.0f});
        InputController::InputValue = {0.0f, 0.0f};
    }
    // Zero means that no bounce is waiting. The request is cleared after use so that it launches
    // the player once.
    if (nextPhysicsStepJumpSpeed != 0.0f) {
        jump(nextPhysicsStepJumpSpeed);
        nextPhysicsStepJumpSpeed = 0.0f;
    } else {
        jump(0.0f);
    }
    wallHugging();
    wallJump();
    stickPlayerToWallOnScreenTouch();
    processMovingDirectionChange();
    checkForSmallJump();
    move();
    holdSlideSpeedThroughGravity();
    // Must stay last, after every change to the velocity: the physics step may cancel a fall at
    // the contact before hasLanded() runs, and this keeps the speed the player came down with.
    velocityYBeforeStep = velocity().y;
}

// ---------------------------------------------------------------- jumping

void PlayerController::jumpOnNextPhysicsStep(float force) {
    // NaN compares unequal to 0, so it would pass as a bounce and end up in the body's velocity.
    if (!std::isfinite(force)) {
        Log::warning("PlayerController.jumpOnNextPhysicsStep: bounce speed is not a finite number; ignored");
        return;
    }
    nextPhysicsStepJumpSpeed = force;
}

// Serves two kinds of launch. A force of 0 is an ordinary jump, which needs upward input, ground
// or ledge grace, and JUMP_INTERVAL since the last launch. Any other force is a bounce that skips
// those checks and becomes the vertical speed itself.
void PlayerController::jump(float force) {
    const bool bounce = force != 0.0f;
    const float now = Time::time();
    Vector2& input = InputController::InputValue;
    if (bounce) isGrounded = true;
    if (!bounce && input.y <= 0.0f) return;

    if (!bounce && !isGrounded) {
        // The grace is for walking off an edge. After a jump, wall jump or air jump it would give
        // a second launch in mid-air.
        if (hasJumped || _hasJumpedFromWall || hasAirJumped) return;
        // Ledge grace: a few physics steps after walking off an edge still count as ground.
        if (!(now < leftGroundAt + LEDGE_GRACE_STEPS * Time::fixedDeltaTime())) return;
        isGrounded = true;
    }
    if (!bounce && !(now > lastJumpedAt + JUMP_INTERVAL)) return;

    isGrounded = false;

    const Vector2 v = velocity();
    if (std::fabs(v.x) > maxXSpeed * 0.3f) {
        // A running jump keeps the joystick at full input in the running direction.
        if (input.x > 0.0f)
            InputController::SetOriginToLeft();
        else if (input.x < 0.0f)
            InputController::SetOriginToRight();
    } else if (std::fabs(v.x) < 0.2f && std::fabs(input.x) < 0.2f) {
        // A standing jump beside a wall starts a little away from it.
        const Bounds b = colliderBounds();
        // The rays start at the middle of each side and reach exactly as far as the player would
        // be shifted. The right side is tested first, so in a gap with walls close on both sides
        // the player moves left.
        const Vector2 rightEdge{b.center.x + b.extents.x, b.center.y};
        const Vector2 leftEdge{b.center.x - b.extents.x, b.center.y};
        if (Physics2D::Raycast(rightEdge, Vector2::right(), MOVE_PLAYER_FOR_STRAIGHT_JUMP, standableLayer))
            shiftBody({-MOVE_PLAYER_FOR_STRAIGHT_JUMP, 0.0f});
        else if (Physics2D::Raycast(leftEdge, Vector2::left(), MOVE_PLAYER_FOR_STRAIGHT_JUMP, standableLayer))
            shiftBody({MOVE_PLAYER_FOR_STRAIGHT_JUMP, 0.0f});
    }

    // Sideways launch speed scales with the input. With maxXSpeed 8 and full input it is 4, or 9
    // once the extra top speed has been reached.
    const float s = maxSpeedReached ? maxXSpeed + 1.0f : maxXSpeed * 0.5f;
    setVelocity({s * input.x, bounce ? force : jumpSpeed});

    if (!bounce) {
        hasJumped = true;
        hasBounced = false;
        PellimoreStatsManager::JumpCountIncreased();
        EventListeners::PlayerJumped();
    } else {
        // Marks the flight as a bounce, so checkForSmallJump() leaves its height alone whether or
        // not the button is held.
        hasJumped = false;
        hasBounced = true;
    }
    lastJumpedAt = now;
    lastHuggedObject.reset();
    _hasJumpedFromWall = false;

    playSound("Jump");
    playSmokePuffParticleUnderneath();
    HapticVibration::TriggerSelection();
    targetTrailTime = TRAIL_MAX_TIME;
    // A release belonging to an earlier jump must not cut this one short; fixedUpdate() sets the
    // flag again once the button is up.
    hasLiftedJumpButtonAfterJumping = false;
}

// Gives variable jump height by ending the rise early. The cut waits until the upward speed falls
// below the limit, so even a quick tap gets a minimum height: with a limit of 5, a released jump
// goes on rising at 7 and is stopped at 4.
void PlayerController::checkForSmallJump() {
    const Vector2 v = velocity();
    if (!(v.y > 0.0f) || hasBounced || !(v.y < MIN_JUMP_FALL_VELOCITY_LANDSCAPE)) return;
    const bool released = hasLiftedJumpButtonAfterJumping && hasJumped && !_hasJumpedFromWall && !hasAirJumped;
    const bool wallJumpLetGo = (_hasJumpedFromWall || hasAirJumped) && !InputController::IsMoveButtonPressed;
    if (released || wallJumpLetGo) setVelocity({v.x, 0.0f});
}

// ---------------------------------------------------------------- running

void PlayerController::move() {
    const float ix = InputController::InputValue.x;
    const float dt = Time::fixedDeltaTime();
    const float now = Time::time();
    const Vector2 v = velocity();
    // This becomes the horizontal velocity itself, not an amount added to it: with accelertaion
    // 400 and a step of 0.02 s, input 0.5 gives 4 units/s.
    float a = ix * accelertaion * dt;

    // The extra speed needs ground underfoot, the stick at exactly full input, and a run clock
    // older than increaseRunSpeedAfterSeconds. The inner check plays the effects once per run.
    if (isGrounded && std::fabs(ix) == 1.0f && !maxSpeedDisabled && a != 0.0f &&
        now > fullSpeedRunStartedAt + increaseRunSpeedAfterSeconds) {
        if (!maxSpeedReached) {
            maxSpeedReached = true;
            if (maxSpeedIndicator) maxSpeedIndicator->play();
            playSound("Max Speed Reached");
            HapticVibration::TriggerSelection();
        }
        const float target = ix > 0.0f ? maxXSpeed + 1.0f : -1.0f - maxXSpeed;
        a = Mathf::Lerp(v.x, target, speedForReachingMaxSpeed * dt);
    }

    if (!isGrounded || maxSpeedReached) {
        // Momentum: never slow down in the air while still moving along the input.
        const bool alongInput = (ix >= 0.0f && v.x > 0.0f) || (ix <= 0.0f && v.x < 0.0f);
        // Zero input counts as along the movement in both directions, so letting go of the stick
        // in the air keeps the speed: input 0 at 5 units/s gives a = 0, which is replaced by 5.
        if (std::fabs(a) < std::fabs(v.x) && alongInput) a = v.x;
    }

    if (std::fabs(v.x) < maxXSpeed) {
        // Below top speed, one step may pass it by at most 1 unit/s: with maxXSpeed 8 the result
        // stays within -9 to 9.
        a = Mathf::Clamp(a, -1.0f - maxXSpeed, maxXSpeed + 1.0f);
    } else if (std::fabs(a) > std::fabs(v.x)) {
        a = v.x;  // no further gain above the top speed
    }

    // Restarts the run clock and drops the extra speed when the stick is not at full input and the
    // speed is below the top. Easing the stick while still at top speed keeps both.
    if (std::fabs(ix) != 1.0f && std::fabs(a) < std::fabs(maxXSpeed)) {
        fullSpeedRunStartedAt = now;
        maxSpeedReached = false;
    }

    setVelocity({a, v.y});

    // Exactly 0 matches neither branch, so a player standing still keeps facing the way it last
    // moved.
    if (a > 0.0f) {
        if (trailRoot) {
            const Vector3 p = trailRoot->localPosition();
            trailRoot->setLocalPosition({-TRAIL_ROOT_POS, p.y, 0.0f});
        }
        if (faceTrans) faceTrans->setLocalScale({1.0f, 1.0f, 1.0f});
    } else if (a < 0.0f) {
        if (trailRoot) {
            const Vector3 p = trailRoot->localPosition();
            trailRoot->setLocalPosition({TRAIL_ROOT_POS, p.y, 0.0f});
        }
        if (faceTrans) faceTrans->setLocalScale({-1.0f, 1.0f, 1.0f});
    }
}

// Makes the player wait the whole delay again before the extra top speed.
void PlayerController::startMaxSpeedStartCounter() {
    fullSpeedRunStartedAt = Time::time();
    maxSpeedReached = false;
}

// ---------------------------------------------------------------- ground

void PlayerController::checkIsGrounded(Collider2D* collider) {
    // Casts rays down from the top corners of the box to decide whether the player stands, lands
    // or has left the ground. Collision callbacks call it with the touched collider, or with null
    // when a contact ended.
    if (!isActive) return;
    const Vector2 v = velocity();
    // Rising counts as leaving the ground only against what the player stands
    // on: on a rising lift the player rises with it and still stands there (so
    // a wall it pushes into beside the lift is no wall to hug).
    const Rigidbody2D* ground = isGrounded ? standingOnRigid.get() : nullptr;
    // On a lift rising at 2, a player also rising at 2 has a rise of 0 and still stands; over
    // ground without a body the same speed means it has left.
    const float rise = v.y - (ground ? ground->stepVelocity().y : 0.0f);
    if (rise > LEAVING_GROUND_SPEED && isGrounded) {
        isGrounded = false;
        return;
    }
    const Bounds b = colliderBounds();
    // Reaches from the top of the box to a little below the feet: for a height of 2 and a
    // skinWidth of 0.05 the length is 2.25, ending 0.25 under them.
    groundCheckRaycastLength = 2.0f * b.extents.y - skinWidth + 0.3f;
    groundCheckPos = {b.min().x, b.max().y};
    hit2d = Physics2D::Raycast(groundCheckPos, Vector2::down(), groundCheckRaycastLength, standableLayer);
    // The second corner is tried only if the first finds nothing, so a player with one side over
    // an edge still stands.
    if (!hit2d) {
        groundCheckPos = {b.max().x, b.max().y};
        hit2d = Physics2D::Raycast(groundCheckPos, Vector2::down(), groundCheckRaycastLength, standableLayer);
    }

    if (!isGrounded) {
        if (hit2d) {
            // Starting at the top corners, a ray can also meet a wall beside the player. Requiring
            // the top of the hit collider to lie below the box's centre keeps that from counting
            // as a landing.
            if (hit2d.collider->bounds().max().y < b.center.y) hasLanded(hit2d);
        } else if (collider) {
            const Bounds c = collider->bounds();
            const bool movingTowards = (v.x >= 0.0f && c.center.x < b.center.x) || (v.x <= 0.0f && c.center.x > b.center.x);
            if (c.max().y < b.min().y && v.y < 1.0f && movingTowards) {
                // Ground narrower than the player can fit between the corner rays: a post from 0.4
                // to 0.6 under a box from 0 to 1 is missed by both, so this ray goes down at the
                // post's own centre.
                groundCheckPos = {c.center.x, b.max().y};
                hit2d = Physics2D::Raycast(groundCheckPos, Vector2::down(), groundCheckRaycastLength, standableLayer);
                if (hit2d) hasLanded(hit2d);
            }
        }
        if (!isGrounded) return;
    }

    if (!hit2d) {
        // Starts the ledge grace that jump() checks. The early exit for a rising player does not
        // set this time, so leaving upwards opens no new grace.
        if (isGrounded) leftGroundAt = Time::time();
        isGrounded = false;
        targetTrailTime = TRAIL_MAX_TIME;
    } else if (hit2d.collider.get() != standingOnColl.get() && hit2d.collider->bounds().max().y < b.center.y) {
        // Walked (never airborne) from one body onto another: what is underfoot now
        // carries the player, or stops carrying it.
        rememberGround(hit2d);
    }
}

// Stores the reference points from which carryWithPlatform() measures the next movement. They must
// be fresh for each new body, or the first carry would shift the player by the distance between
// old and new ground. Ground without a body clears the reference, so nothing carries the player.
void PlayerController::rememberGround(const RaycastHit2D& hit) {
    standingOnColl = hit.collider;
    if (Rigidbody2D* body = hit.rigidbody.get()) {
        standingOnRigid = body;
        standingOnLastPos = body->transform().position();
        standingOnLastMaxBounds = hit.collider ? hit.collider->bounds().max() : Vector3();
    } else {
        standingOnRigid.reset();
    }
}

// Ends any wall hug, then clears the jump, bounce and wall jump flags together so that the next
// jump starts from a clean state. Sideways speed is kept and vertical speed is zeroed.
void PlayerController::hasLanded(const RaycastHit2D& hit) {
    stoppedWallHugging();
    isGrounded = true;
    _hasJumpedFromWall = false;

    rememberGround(hit);

    const Vector2 v = velocity();
    // The contact that lands the player has already stopped its fall when this
    // runs from a contact callback: the speed it came down with is the step's.
    if (v.y != 0.0f || velocityYBeforeStep < 0.0f) {
        playSparkParticle({trans->position().x, colliderBounds().min().y}, Direction::Up);
        playSmokePuffParticleUnderneath();
        HapticVibration::TriggerSelection();
    }
    setVelocity({v.x, 0.0f});
    hasJumped = false;
    hasBounced = false;
    _hasJumpedFromWall = false;
    hasAirJumped = false;

    playSound("Land");
    lastHuggedObject.reset();
    targetTrailTime = TRAIL_MIN_TIME;
    hasLiftedJumpButtonAfterJumping = false;

    // Landing at top speed keeps the run clock, so a run continues across a jump; a slower landing
    // has to earn the extra speed from the start.
    if (std::fabs(v.x) >= maxXSpeed) {
        lockJoystickTowardsRun(InputController::InputValue.x);
    } else {
        fullSpeedRunStartedAt = Time::time();
        maxSpeedReached = false;
    }
    EventListeners::PlayerLanded();
}

void PlayerController::lockJoystickTowardsRun(float inputX) {
    if (inputX > 0.0f)
        InputController::SetOriginToLeft();
    else if (inputX < 0.0f)
        InputController::SetOriginToRight();
}

// ---------------------------------------------------------------- particles

void PlayerController::playSmokePuffParticleUnderneath() {
    // The puff is a shared object owned by the level, moved to the player's feet and replayed.
    // Without a level or a puff the effect is skipped.
    LevelController* level = LevelController::Instance;
    GameObject* puff = level ? level->poolPuffParticle.get() : nullptr;
    if (!puff) return;
    fallParticle = puff;
    const Vector3 p = trans->position();
    puff->transform().setPosition({p.x, colliderBounds().min().y, p.z});
    puff->setActive(true);
    if (auto* ps = puff->getComponent<ParticleSystem>()) ps->play();
}

void PlayerController::playSparkParticle(Vector2 pos, Direction dir) {
    LevelController* level = LevelController::Instance;
    GameObject* spark = level ? level->poolSparkParticle.get() : nullptr;
    if (spark) {
        sparkParticle = spark;
        spark->transform().setPosition({pos.x, pos.y, trans->position().z});
        // The spark's emission cone points along its up axis; turn it in the plane
        // (this engine's x/y angles mirror instead of tilting).
        switch (dir) {
            case Direction::Up: spark->transform().setLocalEulerAngles({0.0f, 0.0f, 0.0f}); break;
            case Direction::Down: spark->transform().setLocalEulerAngles({0.0f, 0.0f, 180.0f}); break;
            // Positive z angles turn counterclockwise, so 90 swings the up axis to the left and
            // -90 to the right.
            case Direction::Left: spark->transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f}); break;
            case Direction::Right: spark->transform().setLocalEulerAngles({0.0f, 0.0f, -90.0f}); break;
        }
        spark->setActive(true);
        if (auto* ps = spark->getComponent<ParticleSystem>()) ps->play();
    }
    // Outside the check on purpose of order: the haptic pulse is given even when there is no spark
    // to show.
    HapticVibration::TriggerSelection();
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration playerControllerStatics("PlayerController", &PlayerController::ResetStatics);
}  // namespace
