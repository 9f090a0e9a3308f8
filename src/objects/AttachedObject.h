#pragma once
// Keeps its object at a fixed distance from one side of another collider,
// which may move or change size; it follows that side on one axis only.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Collider2D;
struct ClassSchema;

class AttachedObject : public Component {
public:
    enum class AttachTo { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    static constexpr const char* ATTACH_TO_NAMES[] = {"Left", "Right", "Top", "Bottom"};

    Ref<Collider2D> attachToCollider;
    AttachTo attachToSide = AttachTo::Left;

    /// Measures the distance kept from the side (world units), once.
    void start() override;
    void lateUpdate() override;
    float offsetKept() const { return offset; }

    static ClassSchema levelClass();

private:
    float offset = 0.0f;
};
