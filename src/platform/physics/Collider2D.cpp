/*
 * Connects a component to the physics world through the ColliderState it owns. Enabling hands that
 * state to PhysicsWorld; disabling, destroying and, as a last resort, the destructor take it out.
 * Setters store the value here, then tell the world what went stale: the shape, the materials or
 * the remembered ray answers.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace {
constexpr float DEFAULT_FRICTION = 0.4f;
constexpr float DEFAULT_BOUNCINESS = 0.0f;
}  // namespace

Collider2D::Collider2D() : state_(std::make_unique<ColliderState>(*this)) {}

// state_ is freed once this body ends, so the world has to let go of it first.
Collider2D::~Collider2D() {
    // Normally onDisable has taken it out already.
    if (state_->enabled) PhysicsWorld::instance().removeCollider(*state_);
}

void Collider2D::onEnable() { PhysicsWorld::instance().addCollider(*state_); }
void Collider2D::onDisable() { PhysicsWorld::instance().removeCollider(*state_); }
void Collider2D::onDestroy() { PhysicsWorld::instance().removeCollider(*state_); }

void Collider2D::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Outside the world there is no fixture, and isTrigger_ alone keeps the choice.
    if (state_->fixture) state_->fixture->SetSensor(trigger);
    PhysicsWorld::instance().invalidateQueries();  // ray memos: what counts as a hit changed
}

void Collider2D::setOffset(Vector2 offset) {
    if (acceptOffset(offset)) shapeChanged();
}

// Stores the offset but leaves shapeChanged to the caller, so that BoxCollider2D::setSizeAndOffset
// can change two values with one rebuild.
bool Collider2D::acceptOffset(Vector2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        physicsWarning(*this, "Collider2D", fmt::format("offset ({}, {}) refused (not finite)", offset.x, offset.y));
        return false;
    }
    offset_ = offset;
    return true;
}

void Collider2D::setSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
    material_ = std::move(material);
    PhysicsWorld::instance().materialChanged();  // applied at the next step
}

float Collider2D::friction() const { return material_ ? material_->friction() : DEFAULT_FRICTION; }
float Collider2D::bounciness() const { return material_ ? material_->bounciness() : DEFAULT_BOUNCINESS; }

Bounds Collider2D::bounds() const { return PhysicsWorld::instance().worldBounds(*state_); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The body link counts only while the collider is enabled; with no body the answer is nullptr.
    return state_->enabled && state_->body ? state_->body->owner : nullptr;
}

bool Collider2D::isInWorld() const { return state_->fixture != nullptr; }

bool Collider2D::isTouching(const Collider2D& other) const {
    return PhysicsWorld::instance().isTouching(*state_, *other.state_);
}

bool Collider2D::isTouchingLayers(LayerMask mask) const {
    return PhysicsWorld::instance().isTouchingLayers(*state_, mask.value);
}

bool Collider2D::overlapPoint(Vector2 point) const { return PhysicsWorld::instance().testPoint(*state_, point); }

void Collider2D::shapeChanged() {
    // Marked even while disabled, so a change made outside the world is not forgotten; the world
    // is told at once only when enabled.
    state_->shapeDirty = true;
    if (state_->enabled) PhysicsWorld::instance().colliderShapeChanged(*state_);
}
