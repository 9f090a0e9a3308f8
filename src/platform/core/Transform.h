#pragma once
// Position, rotation and scale of a GameObject, relative to its parent.
// The game is 2D: positions carry z (for draw depth and cameras), rotation is an
// Euler triple whose z angle turns in the plane; x and y angles are kept as set
// and act as mirrors on the plane (180° about y mirrors x, as the left-handed
// camera does; 180° about x mirrors y). Angles in degrees.
#include <memory>
#include <string>
#include <vector>

#include "Math.h"

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}

    GameObject& gameObject() const { return *gameObject_; }
    /// A transform lives and dies with its object: Ref<Transform> holds
    /// another object's transform safely.
    std::weak_ptr<const void> lifeToken() const;
    bool isDestroyed() const;

    // World space.
    Vector3 position() const;
    void setPosition(Vector3 p);
    Vector3 eulerAngles() const;
    void setEulerAngles(Vector3 e);
    /// World z angle in degrees.
    float rotationZ() const;
    void setRotationZ(float degrees);
    /// setPosition then setRotationZ, as one change (a body's pose written back after a step).
    void setPositionAndRotationZ(Vector3 p, float degrees);
    /// World scale (product of the local scales up the chain).
    Vector3 lossyScale() const;
    /// World-space unit axes (after rotation and mirroring).
    Vector2 right() const;
    Vector2 up() const;

    // Parent space.
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p);
    Vector3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vector3 e);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s);

    void translate(Vector3 delta);  ///< in world space
    void rotate(float zDegrees);     ///< about local z

    Vector3 transformPoint(Vector3 local) const;

    /// Where the local x-y plane lies in the world: a local point (x, y) is at
    /// origin + axisX * x + axisY * y (axes carry rotation, mirroring and scale).
    struct PlaneFrame {
        Vector2 origin;
        Vector2 axisX;
        Vector2 axisY;
    };
    /// Kept until this transform or an ancestor changes, so drawing a still object
    /// costs no trigonometry.
    const PlaneFrame& planeFrame() const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector2 transformDirection(Vector2 local) const;
    Vector2 inverseTransformDirection(Vector2 world) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// worldPositionStays = true keeps the world pose (local values change);
    /// false keeps the local values (the world pose changes).
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;
    /// Direct child by name; "a/b" walks down a path. nullptr when missing.
    Transform* find(const std::string& name) const;
    Transform* root();
    int siblingIndex() const;
    /// Moves this transform to the end of its parent's children (drawn over its siblings).
    void setAsLastSibling();

    /// Bumped on every change of this transform or an ancestor; lets caches
    /// (colliders, renderers) see that the pose changed.
    unsigned version() const { return version_; }

    /// Told of every change of this transform or an ancestor, as it happens: the
    /// physics layer keeps a list of moved colliders instead of reading every
    /// collider's transform each step.
    class Watcher {
    public:
        virtual void transformChanged() = 0;

    protected:
        ~Watcher() = default;
    };
    /// w stays told until removed; remove it before it or this transform goes.
    void addWatcher(Watcher& w);
    void removeWatcher(Watcher& w);

private:
    friend class GameObject;
    friend class FrameLoop;
    void markChanged();
    void detachChild(Transform* child);
    /// Row-major rotation matrix of localEuler_.
    const float* localRotation() const;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::vector<Watcher*> watchers_;
    Vector3 localPosition_;
    Vector3 localEuler_;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    unsigned version_ = 0;
    mutable PlaneFrame planeFrame_;
    mutable bool planeFrameValid_ = false;
    mutable unsigned planeFrameVersion_ = 0;
    // localRotation() is worked out once per change of the angles: every world
    // point, direction and ray of a turned object needs it, and working out its
    // sines and cosines each time cost a busy level-minute about 20 M instructions.
    mutable float rotation_[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    mutable bool rotationValid_ = false;
};
