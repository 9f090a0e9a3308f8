#pragma once
// A body simulated by the physics world. Colliders on the same object or on
// its children (down to the next body) move with it.
//
// Promises:
//  - Dynamic: moved by gravity, forces and contacts; after every step its
//    object's transform gets the body's position and z rotation. Moving the
//    transform by hand teleports the body at the next step.
//  - Kinematic: not moved by gravity or contacts. Move it by its velocity, by
//    movePosition, or by moving/tweening its transform: the transform's
//    displacement since the last step becomes the body's velocity for the
//    next step, so dynamic bodies resting on it are carried and those in its
//    way pushed.
//  - Static: never moves by itself; transform moves teleport it.
//  - position()/rotation() are the body's simulated pose. With interpolation
//    the transform instead shows the pose blended between the last two steps
//    when the frame is drawn (it lags up to one step behind the body).
//  - Writing the velocity wakes the body, so a body the game drives every step
//    never falls asleep.
//  - NaN or infinite values are refused with a warning naming the object; a
//    transform moved to NaN is put back to the body's pose.
//  - Disabling the component (or setSimulated(false)) takes the body out of the
//    world; its colliders then act as static ones (or, when not simulated, not at all).
#include <memory>

#include "platform/core/Component.h"

struct BodyState;
class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class RigidbodyInterpolation2D { None = 0, Interpolate = 1, Extrapolate = 2 };
/// StartAwake: may sleep after resting; NeverSleep: always simulated.
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    /// true = Kinematic, false = Dynamic.
    void setIsKinematic(bool kinematic);

    /// Linear velocity in units per second.
    Vector2 velocity() const;
    /// The velocity (units/s) the body moved with in the last step: for a
    /// kinematic body moved by its transform or movePosition, the speed of that
    /// move, which velocity() no longer shows once the step is over. (0, 0)
    /// for a static body or one not stepped yet.
    Vector2 stepVelocity() const;
    void setVelocity(Vector2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    /// Multiplies the world's gravity for this body (0 = floats).
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// Mass in kilograms (> 0; default 1), whatever the collider sizes.
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Linear damping, 1/s (>= 0).
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    /// Angular damping, 1/s (>= 0; default 0.05).
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    /// No rotation from contacts or torques.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);
    /// Continuous keeps fast bodies from tunnelling through thin static colliders.
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void setCollisionDetectionMode(CollisionDetectionMode2D mode);
    /// false takes the body and its colliders out of the simulation (contacts end).
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated);

    /// Simulated world position (units) and z rotation (degrees) of the body.
    Vector2 position() const;
    /// Teleports the body now; the transform follows after the next step.
    void setPosition(Vector2 p);
    float rotation() const;
    void setRotation(float degrees);
    /// Moves the body to p during the next step (by velocity, so it pushes and carries).
    void movePosition(Vector2 p);
    void moveRotation(float degrees);

    /// Dynamic bodies only. Force in newtons (over the next step) or impulse in N·s.
    void addForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Torque in N·m (or angular impulse in N·m·s).
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    RigidbodyInterpolation2D interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation2D mode);

    RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
    void setSleepMode(RigidbodySleepMode2D mode);
    bool isAwake() const;
    bool isSleeping() const { return !isAwake(); }
    void wakeUp();
    void sleep();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// Internal to the physics layer.
    BodyState* state() const { return state_.get(); }

private:
    friend struct BodyState;
    std::unique_ptr<BodyState> state_;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
};
