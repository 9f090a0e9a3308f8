/*
 * Validates a surface's friction and bounciness, counting each accepted write both in the material
 * and in one total shared by all materials, so that a reader can compare a single number before
 * looking at materials one by one.
 */
#include "platform/physics/PhysicsMaterial2D.h"

#include <cmath>

#include "platform/core/Log.h"

namespace {
unsigned g_editCount = 0;
}

unsigned PhysicsMaterial2D::EditCount() { return g_editCount; }

PhysicsMaterial2D::PhysicsMaterial2D(std::string name, float friction, float bounciness) : name_(std::move(name)) {
    // A refused argument leaves the member's default in place, so friction -1 gives a material
    // with 0.4.
    setFriction(friction);
    setBounciness(bounciness);
}

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Create(std::string name, float friction, float bounciness) {
    return std::make_shared<PhysicsMaterial2D>(std::move(name), friction, bounciness);
}

void PhysicsMaterial2D::setFriction(float friction) {
    // Negating >= also refuses NaN, which fails every comparison; isfinite is there for +infinity.
    if (!(friction >= 0.0f) || !std::isfinite(friction)) {
        Log::warningf("PhysicsMaterial2D '{}': friction {} refused (must be 0 or more)", name_, friction);
        return;
    }
    friction_ = friction;
    ++version_;
    ++g_editCount;
}

void PhysicsMaterial2D::setBounciness(float bounciness) {
    if (!(bounciness >= 0.0f && bounciness <= 1.0f)) {
        Log::warningf("PhysicsMaterial2D '{}': bounciness {} refused (must be within 0 to 1)", name_, bounciness);
        return;
    }
    bounciness_ = bounciness;
    ++version_;
    ++g_editCount;
}
