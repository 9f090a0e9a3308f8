/*
 * Checks and stores a disc's radius, and has the base class refresh the shape after an accepted
 * change.
 */
#include "platform/physics/CircleCollider2D.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace {
// NaN already fails r > 0, while +infinity passes it and needs isfinite.
bool usableRadius(float r) { return r > 0.0f && std::isfinite(r); }
std::string radiusProblem(float r) { return fmt::format("radius {} refused (must be positive and finite)", r); }
}  // namespace

CircleCollider2D::CircleCollider2D(float radius) {
    // Not on an object yet, so there is no name to give.
    if (usableRadius(radius)) radius_ = radius;
    else Log::warning("CircleCollider2D: " + radiusProblem(radius));
}

void CircleCollider2D::setRadius(float radius) {
    if (!usableRadius(radius)) {
        physicsWarning(*this, "CircleCollider2D", radiusProblem(radius));
        return;
    }
    // Stored before shapeChanged, since shapeSize works from radius_.
    radius_ = radius;
    shapeChanged();
}
