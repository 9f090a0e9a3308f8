/*
 * Sets a box's size, and optionally its offset, refusing bad values before they reach the shape.
 * An accepted change is stored first and then announced through the base class's shapeChanged, at
 * most once per call.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace {
// NaN fails the > 0 tests; isfinite is there for +infinity, which passes them.
bool usableSize(Vector2 s) { return s.x > 0.0f && s.y > 0.0f && std::isfinite(s.x) && std::isfinite(s.y); }
std::string sizeProblem(Vector2 s) {
    return fmt::format("size ({}, {}) refused (width and height must be positive and finite)", s.x, s.y);
}
}  // namespace

BoxCollider2D::BoxCollider2D(Vector2 size) {
    // Not on an object yet, so there is no name to give.
    if (usableSize(size)) size_ = size;
    else Log::warning("BoxCollider2D: " + sizeProblem(size));
}

void BoxCollider2D::setSize(Vector2 size) {
    if (!usableSize(size)) {
        physicsWarning(*this, "BoxCollider2D", sizeProblem(size));
        return;
    }
    size_ = size;
    shapeChanged();
}

void BoxCollider2D::setSizeAndOffset(Vector2 size, Vector2 offset) {
    bool changed = false;
    if (usableSize(size)) {
        size_ = size;
        changed = true;
    } else {
        physicsWarning(*this, "BoxCollider2D", sizeProblem(size));
    }
    // Judged apart from the size: a refused size still lets a good offset through, and one
    // accepted value is enough for a rebuild.
    if (acceptOffset(offset)) changed = true;
    if (changed) shapeChanged();
}

void BoxCollider2D::setSeamlessTop(bool seamless) { state()->seamlessTop = seamless; }
bool BoxCollider2D::seamlessTop() const { return state()->seamlessTop; }
