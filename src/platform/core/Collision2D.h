#pragma once
// What the physics layer hands to contact callbacks. Pointers stay valid for
// the duration of the callback only.
#include <vector>

#include "Math.h"

class GameObject;
class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
    Vector2 point;   ///< world position of the contact
    Vector2 normal;  ///< unit normal pointing from the other collider towards this one
};

struct Collision2D {
    GameObject* gameObject = nullptr;  ///< the other object
    Collider2D* collider = nullptr;    ///< the other object's collider
    Rigidbody2D* rigidbody = nullptr;  ///< the other collider's body, if any
    Collider2D* otherCollider = nullptr;  ///< this object's collider taking part
    std::vector<ContactPoint2D> contacts;
    Vector2 relativeVelocity;
};
