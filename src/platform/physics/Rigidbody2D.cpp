/*
 * Puts a Box2D body behind a component and keeps the settings that must outlive it. The enable and
 * disable hooks hand a BodyState to the PhysicsWorld, and state_->body may be null, so the methods
 * here test it before touching Box2D. Setters for settings such as drag write their member first
 * and then pass the value to a live body; position and rotation fall back to the transform when
 * there is none. Numeric input is checked before anything is written, so a refused call leaves the
 * old value in place. Angles are degrees at this interface and radians in BodyState and Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace {
// One bad component is enough to refuse the whole vector.
bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// The state exists for the component's whole life, so methods test only state_->body and never
// state_ itself.
Rigidbody2D::Rigidbody2D() : state_(std::make_unique<BodyState>(*this)) {}

// state_ is released after this destructor body has run, so removeBody still receives a live
// BodyState.
Rigidbody2D::~Rigidbody2D() {
    if (state_->enabled) PhysicsWorld::instance().removeBody(*state_);
}

void Rigidbody2D::onEnable() { PhysicsWorld::instance().addBody(*state_); }
void Rigidbody2D::onDisable() { PhysicsWorld::instance().removeBody(*state_); }
void Rigidbody2D::onDestroy() { PhysicsWorld::instance().removeBody(*state_); }

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    // Box2D ignores velocity writes on a static body, so the motion is cleared before the new type
    // is applied.
    if (state_->body && type == RigidbodyType2D::Static) {
        state_->body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        state_->body->SetAngularVelocity(0.0f);
    }
    PhysicsWorld::instance().applyBodySettings(*state_);
}

// Passing false also turns a Static body into a Dynamic one, since the previous type is not
// remembered.
void Rigidbody2D::setIsKinematic(bool kinematic) {
    setBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vector2 Rigidbody2D::velocity() const {
    b2Vec2 v = state_->body ? state_->body->GetLinearVelocity() : state_->velocity;
    return {v.x, v.y};
}

Vector2 Rigidbody2D::stepVelocity() const {
    // Unlike velocity(), this does not fall back to a stored value: without a body the result is
    // (0, 0).
    if (!state_->body || state_->body->GetType() == b2_staticBody) return {};
    return {state_->stepVelocity.x, state_->stepVelocity.y};
}

void Rigidbody2D::setVelocity(Vector2 v) {
    if (!finite(v)) {
        physicsWarning(*this, "Rigidbody2D", fmt::format("velocity ({}, {}) refused (not finite)", v.x, v.y));
        return;
    }
    // Stored even without a body, so velocity() can return it until one exists. With a body,
    // velocity() reads Box2D instead, and a static body keeps its zero speed.
    state_->velocity.Set(v.x, v.y);
    if (b2Body* body = state_->body) {
        if (body->GetType() == b2_staticBody) return;
        body->SetLinearVelocity(b2Vec2(v.x, v.y));
        // A body the game drives must keep simulating even at zero speed.
        body->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    float w = state_->body ? state_->body->GetAngularVelocity() : state_->angularVelocity;
    return w * Mathf::Rad2Deg;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        physicsWarning(*this, "Rigidbody2D", fmt::format("angular velocity {} refused (not finite)", degreesPerSecond));
        return;
    }
    // Kept in radians per second: 180 degrees per second is stored as about 3.14.
    state_->angularVelocity = degreesPerSecond * Mathf::Deg2Rad;
    if (b2Body* body = state_->body) {
        if (body->GetType() == b2_staticBody) return;
        body->SetAngularVelocity(state_->angularVelocity);
        body->SetAwake(true);
    }
}

void Rigidbody2D::setGravityScale(float scale) {
    if (!std::isfinite(scale)) {
        physicsWarning(*this, "Rigidbody2D", fmt::format("gravity scale {} refused (not finite)", scale));
        return;
    }
    gravityScale_ = scale;
    if (state_->body) state_->body->SetGravityScale(scale);
}

void Rigidbody2D::setMass(float kg) {
    // Written as !(kg > 0) because comparisons with NaN are false, so NaN is refused along with
    // zero and negatives. The second test catches infinity.
    if (!(kg > 0.0f) || !std::isfinite(kg)) {
        physicsWarning(*this, "Rigidbody2D", fmt::format("mass {} refused (must be positive)", kg));
        return;
    }
    mass_ = kg;
    PhysicsWorld::instance().applyMass(*state_);
}

void Rigidbody2D::setDrag(float perSecond) {
    if (!(perSecond >= 0.0f) || !std::isfinite(perSecond)) {
        physicsWarning(*this, "Rigidbody2D", fmt::format("drag {} refused (must be 0 or more)", perSecond));
        return;
    }
    drag_ = perSecond;
    if (state_->body) state_->body->SetLinearDamping(perSecond);
}

void Rigidbody2D::setAngularDrag(float perSecond) {
    if (!(perSecond >= 0.0f) || !std::isfinite(perSecond)) {
        physicsWarning(*this, "Rigidbody2D", fmt::format("angular drag {} refused (must be 0 or more)", perSecond));
        return;
    }
    angularDrag_ = perSecond;
    if (state_->body) state_->body->SetAngularDamping(perSecond);
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (state_->body) {
        state_->body->SetFixedRotation(freeze);
        // SetFixedRotation makes Box2D recompute the mass from the fixtures, so the mass set
        // through setMass has to be applied again afterwards.
        PhysicsWorld::instance().applyMass(*state_);
    }
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    if (state_->body) state_->body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::setSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    PhysicsWorld::instance().applyBodySettings(*state_);
}

Vector2 Rigidbody2D::position() const {
    if (state_->body) return {state_->body->GetPosition().x, state_->body->GetPosition().y};
    Vector3 p = transform().position();
    return {p.x, p.y};
}

void Rigidbody2D::setPosition(Vector2 p) {
    if (!finite(p)) {
        physicsWarning(*this, "Rigidbody2D", fmt::format("position ({}, {}) refused (not finite)", p.x, p.y));
        return;
    }
    BodyState& s = *state_;
    if (!s.body) {
        Vector3 cur = transform().position();
        // Only x and y change; the object's z is kept.
        transform().setPosition({p.x, p.y, cur.z});
        return;
    }
    b2Vec2 np(p.x, p.y);
    // Must be taken before moveBody, while the body still reports its old position. With prevPos.x
    // 1, curPos.x 2 and the body at 2, a teleport to 10 gives a delta of 8, so the blend runs from
    // 9 to 10.
    b2Vec2 delta = np - s.body->GetPosition();
    PhysicsWorld::instance().moveBody(*s.body, np, s.body->GetAngle());
    if (s.body->GetType() != b2_staticBody) s.body->SetAwake(true);
    // Shift the blend too, so a teleport is not smeared over a step.
    s.prevPos += delta;
    s.curPos += delta;
}

float Rigidbody2D::rotation() const {
    if (state_->body) return state_->body->GetAngle() * Mathf::Rad2Deg;
    return transform().rotationZ();
}

void Rigidbody2D::setRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        physicsWarning(*this, "Rigidbody2D", fmt::format("rotation {} refused (not finite)", degrees));
        return;
    }
    BodyState& s = *state_;
    if (!s.body) {
        transform().setRotationZ(degrees);
        return;
    }
    float a = degrees * Mathf::Deg2Rad;
    // The difference is not wrapped to one turn: going from 90 to 450 degrees shifts both blend
    // angles by a full 2π.
    float delta = a - s.body->GetAngle();
    PhysicsWorld::instance().moveBody(*s.body, s.body->GetPosition(), a);
    if (s.body->GetType() != b2_staticBody) s.body->SetAwake(true);
    s.prevAngle += delta;
    s.curAngle += delta;
}

// With a body this only records a target, and a later call overwrites one still pending. Without a
// body the transform moves at once.
void Rigidbody2D::movePosition(Vector2 p) {
    if (!finite(p)) {
        physicsWarning(*this, "Rigidbody2D", fmt::format("move to ({}, {}) refused (not finite)", p.x, p.y));
        return;
    }
    if (!state_->body) {
        setPosition(p);
        return;
    }
    state_->hasMoveTarget = true;
    state_->moveTarget.Set(p.x, p.y);
}

void Rigidbody2D::moveRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        physicsWarning(*this, "Rigidbody2D", fmt::format("rotate to {} refused (not finite)", degrees));
        return;
    }
    if (!state_->body) {
        setRotation(degrees);
        return;
    }
    state_->hasRotationTarget = true;
    state_->rotationTarget = degrees * Mathf::Deg2Rad;
}

void Rigidbody2D::addForce(Vector2 force, ForceMode2D mode) {
    if (!finite(force)) {
        physicsWarning(*this, "Rigidbody2D", fmt::format("force ({}, {}) refused (not finite)", force.x, force.y));
        return;
    }
    b2Body* body = state_->body;
    // Nothing is queued: a force on a missing, kinematic or static body is dropped without a
    // warning.
    if (!body || body->GetType() != b2_dynamicBody) return;
    // A force acts over the next step, an impulse changes the velocity at once. With mass 2, an
    // impulse of 10 adds 5 units/s immediately, while a force of 10 over a 0.02 s step adds 0.1.
    // The true argument wakes a sleeping body.
    if (mode == ForceMode2D::Force) body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    else body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (!std::isfinite(torque)) {
        physicsWarning(*this, "Rigidbody2D", fmt::format("torque {} refused (not finite)", torque));
        return;
    }
    b2Body* body = state_->body;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // With rotation frozen, Box2D gives the body no inverse inertia, so neither branch makes it
    // spin.
    if (mode == ForceMode2D::Force) body->ApplyTorque(torque, true);
    else body->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::setInterpolation(RigidbodyInterpolation2D mode) { interpolation_ = mode; }

void Rigidbody2D::setSleepMode(RigidbodySleepMode2D mode) {
    sleepMode_ = mode;
    if (b2Body* body = state_->body) {
        // StartAwake and StartAsleep are treated alike here: both merely allow sleep, and choosing
        // StartAsleep does not put a live body to sleep.
        body->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
        if (mode == RigidbodySleepMode2D::NeverSleep && body->GetType() != b2_staticBody) body->SetAwake(true);
    }
}

// False without a body, so isSleeping() reports true for one that is out of the world.
bool Rigidbody2D::isAwake() const { return state_->body && state_->body->IsAwake(); }

void Rigidbody2D::wakeUp() {
    if (state_->body && state_->body->GetType() != b2_staticBody) state_->body->SetAwake(true);
}

void Rigidbody2D::sleep() {
    // Box2D zeroes the velocities and pending forces of a body put to sleep, so a later wakeUp()
    // does not resume the old motion.
    if (state_->body && sleepMode_ != RigidbodySleepMode2D::NeverSleep) state_->body->SetAwake(false);
}
