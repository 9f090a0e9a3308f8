#pragma once
// An upright box (turned with its object) of a given size around offset.
#include "platform/physics/Collider2D.h"

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    /// A bad size is refused with a warning (the box stays 1 × 1).
    explicit BoxCollider2D(Vector2 size);

    /// Full width and height in the object's local space (default 1 × 1).
    Vector2 size() const { return size_; }
    /// Both components must be positive and finite: anything else is refused
    /// with a warning naming the object, and the size stays as it was.
    void setSize(Vector2 size);
    /// setSize and setOffset with one rebuild of the shape (a beam that changes
    /// length every frame); each value is checked as those two check it.
    void setSizeAndOffset(Vector2 size, Vector2 offset);

    Vector2 shapeSize() const override { return size_; }

    /// A body resting on or sliding along the top of a box beside this one,
    /// level with this box's top, slides over onto it: this box's side faces
    /// push only bodies whose bottom reaches below its top. Without it a body
    /// crossing the seam between two separate boxes can meet the next one's
    /// side face and stop dead (the physics meets faces a hair away). Off by
    /// default; a real wall or step keeps stopping what runs into it.
    void setSeamlessTop(bool seamless);
    bool seamlessTop() const;

private:
    Vector2 size_{1.0f, 1.0f};
};
