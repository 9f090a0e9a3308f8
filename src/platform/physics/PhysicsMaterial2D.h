#pragma once
// Surface properties of a collider. Shared: several colliders may point at one
// material, and a collider's material can be swapped at run time (the player
// switches between a normal and a wall-hug material). Changing a value of a
// material in use takes effect at the next physics step for every collider
// that uses it.
#include <memory>
#include <string>

class PhysicsMaterial2D {
public:
    PhysicsMaterial2D() = default;
    /// friction >= 0 (0 = ice), bounciness in [0, 1] (0 = no bounce, 1 = elastic).
    PhysicsMaterial2D(std::string name, float friction, float bounciness);

    /// Shared material, the way colliders hold them.
    static std::shared_ptr<PhysicsMaterial2D> Create(std::string name, float friction = 0.4f, float bounciness = 0.0f);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// Coulomb friction coefficient, >= 0. Two touching colliders use the
    /// geometric mean of their frictions. Negative or NaN is refused with a warning.
    float friction() const { return friction_; }
    void setFriction(float friction);

    /// Restitution in [0, 1]; two touching colliders use the larger one.
    /// Values outside are refused with a warning.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    /// Bumped on every change; lets colliders notice edits.
    unsigned version() const { return version_; }
    /// Bumped on every change of any material.
    static unsigned EditCount();

private:
    std::string name_ = "Default";
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    unsigned version_ = 0;
};
