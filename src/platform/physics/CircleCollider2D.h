#pragma once
// A disc of a given radius around offset. It scales with the larger of its
// object's x and y scale (a disc stays a disc), and turning it changes nothing
// but where an offset disc sits.
#include "platform/physics/Collider2D.h"

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    /// A bad radius is refused with a warning (the disc stays 0.5 in radius).
    explicit CircleCollider2D(float radius);

    /// Radius in the object's local space (default 0.5).
    float radius() const { return radius_; }
    /// Must be positive and finite: anything else is refused with a warning
    /// naming the object, and the radius stays as it was.
    void setRadius(float radius);

    ColliderShape shape() const override { return ColliderShape::Circle; }
    Vector2 shapeSize() const override { return {2.0f * radius_, 2.0f * radius_}; }

private:
    float radius_ = 0.5f;
};
