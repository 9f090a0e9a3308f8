#pragma once
// Base of the 2D colliders. A collider joins the physics world while it is
// enabled and its object active; it belongs to the Rigidbody2D found on its
// object or the nearest parent (a collider with no body is static).
//
// Promises:
//  - The collider follows its object's world position, z rotation and scale
//    (absolute value; mirroring keeps the box). Moves made by tweens or code
//    between steps reach the world at the next step (and at the next ray cast
//    of a later frame).
//  - The layer of the collider is its object's layer; a change of layer takes
//    effect for contacts at the next step and for ray casts at once.
//  - Disabling the collider, deactivating or destroying its object ends its
//    contacts at once: onCollisionExit2D / onTriggerExit2D run on both objects
//    before setEnabled / setActive / Destroy returns.
#include <memory>

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsMaterial2D.h"

class Rigidbody2D;
struct ColliderState;

/// The kind of shape a collider gives the world.
enum class ColliderShape { Box = 0, Circle = 1 };

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    /// A trigger reports enter/stay/exit instead of colliding; ray casts skip it
    /// unless asked (Physics2D::Raycast).
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    /// Centre of the shape in the object's local space (scaled with the object).
    Vector2 offset() const { return offset_; }
    /// NaN or infinite is refused with a warning naming the object.
    void setOffset(Vector2 offset);

    /// The material in use, or nullptr for the default one (friction 0.4, no bounce).
    const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
    /// Takes effect at the next step; contacts in progress keep going with the new values.
    void setSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
    /// Effective values (the material's or the default's).
    float friction() const;
    float bounciness() const;

    /// World-space box around the collider: from the body's simulated pose when
    /// the collider is on a body whose transform was not moved since the last
    /// step, otherwise from the current transform. Computed whether or not the
    /// collider is enabled.
    Bounds bounds() const;

    /// The body this collider is part of, or nullptr (static collider or not in the world).
    Rigidbody2D* attachedRigidbody() const;

    /// True while the collider takes part in the simulation (enabled, active,
    /// usable size).
    bool isInWorld() const;
    /// Touching other right now (contact or trigger overlap, as of the last step).
    bool isTouching(const Collider2D& other) const;
    /// Touching any collider on these layers (as of the last step).
    bool isTouchingLayers(LayerMask mask = LayerMask(-1)) const;
    /// Point inside the shape (on its border counts).
    bool overlapPoint(Vector2 point) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// Internal to the physics layer.
    ColliderState* state() const { return state_.get(); }

    virtual ColliderShape shape() const { return ColliderShape::Box; }
    /// Full size of the shape in the object's local space (before scale): a
    /// box's width and height, a circle's diameter twice.
    virtual Vector2 shapeSize() const = 0;

protected:
    /// Subclasses call this when their shape changes.
    void shapeChanged();
    /// Takes offset without rebuilding the shape (false, with the warning, when not finite).
    bool acceptOffset(Vector2 offset);

private:
    friend struct ColliderState;
    std::unique_ptr<ColliderState> state_;
    bool isTrigger_ = false;
    Vector2 offset_;
    std::shared_ptr<PhysicsMaterial2D> material_;
};
