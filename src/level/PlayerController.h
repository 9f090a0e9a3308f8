#pragma once
// The player: a small square body whose velocity is written every physics step
// from the input values; gravity and collisions are left to the physics world.
//
// The class is spread over files by concern:
//   PlayerController.cpp  life in a run, running, jumping, the ground test, landing
//   PlayerWalls.cpp       hugging, wall jumps, the magnetised climb, air and delayed wall jumps
//   PlayerContacts.cpp    contacts, riding platforms, death and the end point
//
// Per physics step, in this order: jump, wallHugging, wallJump,
// stickPlayerToWallOnScreenTouch, processMovingDirectionChange,
// checkForSmallJump, move, then the slide speed is held through gravity. It runs before the input's step (executionOrder).
// Units: scene units and seconds; y points up.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"

class BoxCollider2D;
class Collider2D;
class GameObject;
class ParticleSystem;
class PhysicsMaterial2D;
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;
class Transform;

class PlayerController : public Component {
public:
    enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };
    /// Tags of the lethal bodies, in the order a death tests them.
    static constexpr const char* HAZARD_TAGS[] = {"Spike", "Blade", "Laser", "Missile"};

    // Statics.
    static PlayerController* Instance;
    /// The player has died in this run.
    static bool IsDead;
    /// Game time of the death (seconds).
    static float DeadAt;
    /// The player has reached the end point in this run.
    static bool EndPointReached;
    /// Kind of the last death: "fall", "spike", "blade", "laser", "missile" or "other".
    static std::string DeathCause;

    // Constants.
    /// Minimum seconds between two jump starts (bounces excepted).
    static constexpr float JUMP_INTERVAL = 0.2f;
    /// Push away from a wall on a standing jump, and the reach of its probe (units).
    static constexpr float MOVE_PLAYER_FOR_STRAIGHT_JUMP = 0.3f;
    /// Upward speed below which a released jump is cut short (units/s).
    static constexpr float MIN_JUMP_FALL_VELOCITY_LANDSCAPE = 24.0f;
    static constexpr float TRAIL_MIN_TIME = 2.0f;  ///< seconds, on the ground
    static constexpr float TRAIL_MAX_TIME = 3.0f;  ///< seconds, in the air
    /// Distance of the trail's anchor behind the player's centre (units).
    static constexpr float TRAIL_ROOT_POS = 0.841f;
    static constexpr const char* SHOW_FACE = "show_face";
    /// Seconds a fresh hug hangs without gravity.
    static constexpr float GRAVITY_STOP_TIME_FOR_WALL_HUGING = 0.5f;
    /// Vertical speed while hugging once gravity is back (units/s).
    static constexpr float SLIDE_DOWN_SPEED_WHILE_HUGGING = -0.5f;
    /// A hug made by touching while falling ends instead of wall-jumping if pushed away this early (s).
    static constexpr float TIME_TO_IGNORE_WALL_JUMP_AFTER_FALLING_HUG = 0.1f;
    /// Window after a wall jump in which the air jump is allowed (s).
    static constexpr float MOVEMENT_SPEED_MAX_FOR_WALL_JUMP_TIME = 0.7f;
    /// Ledge grace after walking off an edge, in physics steps.
    static constexpr int LEDGE_GRACE_STEPS = 3;
    /// Seconds after losing a wall contact before the hug ends.
    static constexpr float WALL_CONTACT_LOST_GRACE = 0.4f;

    // Settings (defaults of a new component).
    float accelertaion = 1000.0f;             ///< commanded speed = input × this × fixed step
    float maxXSpeed = 30.0f;                  ///< units/s
    float increaseRunSpeedAfterSeconds = 0.5f;
    float speedForReachingMaxSpeed = 10.0f;   ///< blend rate (× fixed step per step)
    float jumpSpeed = 30.0f;                  ///< units/s
    float wallJumpSpeed = 25.0f;              ///< units/s
    LayerMask standableLayer;
    std::shared_ptr<PhysicsMaterial2D> physMatNormal;
    std::shared_ptr<PhysicsMaterial2D> physMatWallHug;
    Ref<Transform> faceTrans;  ///< a child's transform; may be null
    Ref<ParticleSystem> maxSpeedSmoke;
    Ref<ParticleSystem> maxSpeedIndicator;
    Ref<GameObject> destroyedParticle;
    Ref<GameObject> teleportOutParticle;

    // Filled at creation.
    Transform* trans = nullptr;
    Rigidbody2D* rigid = nullptr;
    SpriteRenderer* spRend = nullptr;
    TrailRenderer* trail = nullptr;
    Ref<Transform> trailRoot;  ///< the trail's parent, another object
    BoxCollider2D* boxColl = nullptr;
    float skinWidth = 0.1f;
    float trailUpdateSpeed = 5.0f;
    float groundCheckRaycastLength = 0.0f;
    float wallCheckRaycastLength = 1.8f;

    // State.
    bool isActive = false;
    bool isGrounded = false;
    float leftGroundAt = 0.0f;
    bool hasJumped = false;
    bool hasBounced = false;
    bool hasLiftedJumpButtonAfterJumping = false;
    float lastJumpedAt = 0.0f;
    float nextPhysicsStepJumpSpeed = 0.0f;
    float fullSpeedRunStartedAt = 0.0f;
    bool maxSpeedReached = false;
    bool maxSpeedDisabled = false;
    float targetTrailTime = TRAIL_MIN_TIME;
    /// Vertical speed written for the last physics step, before the step's contacts (units/s).
    float velocityYBeforeStep = 0.0f;
    /// Emission rate over distance of the max-speed smoke (particles per unit).
    float msipe = 0.0f;
    RaycastHit2D hit2d;
    Vector2 groundCheckPos;
    Vector2 wallCheckPos;
    Vector3 initialPos;
    Ref<GameObject> fallParticle;
    Ref<GameObject> sparkParticle;

    // Wall state.
    bool isHuggingWall = false;
    Ref<Collider2D> huggedCollider;
    Bounds huggingWallBounds;
    Direction wallDirection = Direction::Right;
    bool _hasJumpedFromWall = false;
    float lastWallJumpedAt = 0.0f;
    Direction wallJumpedFrom = Direction::Left;
    bool hasAirJumped = false;
    float startedHuggingAt = 0.0f;
    bool huggedWhileFalling = false;
    Ref<GameObject> lastHuggedObject;
    float stoppedHuggingAt = 0.0f;
    float yPosWhenStartedHugging = 0.0f;

    // Platform memory.
    Ref<Rigidbody2D> standingOnRigid;
    Ref<Collider2D> standingOnColl;
    Vector3 standingOnLastPos;
    Vector3 standingOnLastMaxBounds;
    Vector3 standingOnLastPosOffset;

    // Life in a run.
    void reset();
    void setAsVisible();
    void setPlayerActive(bool val);
    void setAsActivated() { setPlayerActive(true); }
    void setAsDeactivated() { setPlayerActive(false); }

    // Running and jumping.
    /// A bounce with upward speed force (units/s) at the next physics step.
    void jumpOnNextPhysicsStep(float force);
    /// force 0 = an input jump; otherwise a bounce with that upward speed.
    void jump(float force);
    void checkForSmallJump();
    void move();
    /// The ground test; collider = the contact's collider, or null.
    void checkIsGrounded(Collider2D* collider);
    void hasLanded(const RaycastHit2D& hit);
    /// Platform memory: the body of the ground hit, or none when it has no rigid body.
    void rememberGround(const RaycastHit2D& hit);
    void startMaxSpeedStartCounter();
    void playSmokePuffParticleUnderneath();
    void playSparkParticle(Vector2 pos, Direction dir);

    // Walls.
    void startedWallHugging(Collider2D* collidedWith, Vector2 contactPoint);
    void stoppedWallHugging();
    void resetGravityScale();
    void wallHugging();
    void wallJump();
    void stickPlayerToWallOnScreenTouch();
    void processMovingDirectionChange();
    void magnetisedWallClimb();
    void airJump();
    void checkForDelayedWallJump();
    void limitWallHuggingYPos();
    bool hasJumpedFromWall() const { return _hasJumpedFromWall; }

    // Contacts, platforms, death.
    /// coll: the lethal contact, or null for a fall.
    void die(const Collision2D* coll);
    void reachedEndPoint(const Collision2D& coll);
    /// More than secondPassed seconds of game time since the death.
    static bool TimePassedAfterDeath(float secondPassed);
    Collider2D* getStandingOnCollider() const { return standingOnColl.get(); }
    void carryWithPlatform();

    // Engine callbacks.
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void onCollisionEnter2D(const Collision2D& collision) override;
    void onCollisionStay2D(const Collision2D& collision) override;
    void onCollisionExit2D(const Collision2D& collision) override;
    /// The player's step runs before the input's, which clears the jump request.
    int executionOrder() const override { return -10; }

    /// Statics back to a fresh program (tests).
    static void ResetStatics();

    /// Plays a sound effect by name.
    static void playSound(const std::string& name);

private:
    Bounds colliderBounds() const;
    Vector2 velocity() const;
    void setVelocity(Vector2 v);
    /// Moves the body (and the transform) by delta, keeping the simulated pose in step.
    void shiftBody(Vector2 delta);
    void setBodyPosition(Vector2 p);
    bool wallTest(Collider2D* wall) const;
    void lockJoystickTowardsRun(float inputX);
    void snapToWallAndJump(const RaycastHit2D& hit, float side, const Bounds& b);
    /// Last in the step: a sliding hug leaves the step at exactly the slide speed.
    void holdSlideSpeedThroughGravity();
    /// Jump pressed while hugging, on the keyboard or a gamepad: the same wall
    /// jump as pushing away (the "Jump key wall-jumps" setting turns it off).
    bool jumpKeyWallJumps() const;
    /// The wall jump itself; d = +1 away from a wall on the left, −1 from one on the right.
    void wallJumpAway(Collider2D* wall, float d);
};
