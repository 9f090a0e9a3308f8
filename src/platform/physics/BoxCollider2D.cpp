#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/physics/PhysicsWorld.h"

void BoxCollider2D::setSize(Vector2 size) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        physicsWarning(*this, "BoxCollider2D",
                       fmt::format("size ({}, {}) refused (width and height must be positive and finite)", size.x,
                                   size.y));
        return;
    }
    size_ = size;
    shapeChanged();
}
