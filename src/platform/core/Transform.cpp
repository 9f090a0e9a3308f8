/*
 * Turns local position, Euler angles and scale into world values and back by walking the parent
 * chain. World setters convert their argument into the parent's space and end in the local
 * setters, which store the value and call markChanged(). That call raises version_ on the whole
 * subtree and tells the watchers, so a new way of changing the pose must call it too. Two caches
 * hang on this: the rotation matrix, dropped when the angles change, and the plane frame, compared
 * by version. Plain turns about z take shortcuts that add angles instead of multiplying matrices.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {

// Angles closer than this (degrees) count as equal when deciding whether a
// rotation is a plain turn in the plane.
constexpr float ANGLE_EPSILON = 1e-4f;

// Row-major matrix acting on column vectors, so in a * b the turn b comes first. It holds pure
// rotations here, which is why transposed() serves as the inverse.
struct Mat3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Vector3 operator*(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Mat3 operator*(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
    Mat3 transposed() const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
        return r;
    }
};

// Wraps into [0, 360): -90 gives 270 and 725 gives 5. A tiny negative such as -1e-9 becomes
// exactly 360 once 360 is added in float, so the last test brings it back to 0.
float normalizeAngle(float degrees) {
    if (degrees >= 0.0f && degrees < 360.0f) return degrees;  // what fmod gives, without its cost
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;  // fmod rounding of tiny negatives
    return a;
}

Vector3 normalizeEuler(Vector3 e) { return {normalizeAngle(e.x), normalizeAngle(e.y), normalizeAngle(e.z)}; }

// Tests both ends of the range, because an angle just below zero is normalised to just below 360.
bool nearZero(float degrees) {
    float a = normalizeAngle(degrees);
    return a < ANGLE_EPSILON || a > 360.0f - ANGLE_EPSILON;
}

bool sameAngle(float a, float b) { return nearZero(a - b); }

// Rotation of Euler angles applied z first, then x, then y (as the engine the
// game was written for does): R = Ry * Rx * Rz.
Mat3 rotationOf(Vector3 euler) {
    float x = euler.x * Mathf::Deg2Rad, y = euler.y * Mathf::Deg2Rad, z = euler.z * Mathf::Deg2Rad;
    // Most angles are 0 (a 2D game turns about z, and most objects not at all):
    // skip their cosine and sine, exactly 1 and +-0 as the library gives them.
    float cx = x == 0.0f ? 1.0f : std::cos(x), sx = x == 0.0f ? x : std::sin(x);
    float cy = y == 0.0f ? 1.0f : std::cos(y), sy = y == 0.0f ? y : std::sin(y);
    float cz = z == 0.0f ? 1.0f : std::cos(z), sz = z == 0.0f ? z : std::sin(z);
    // Checked with (0, 0, 90): cz is 0 and sz is 1, so the local x axis (1, 0) goes to (0, 1).
    // With (0, 180, 0), cy is -1 and x changes sign while y stays.
    Mat3 r;
    r.m[0][0] = cy * cz + sy * sx * sz;
    r.m[0][1] = -cy * sz + sy * sx * cz;
    r.m[0][2] = sy * cx;
    r.m[1][0] = cx * sz;
    r.m[1][1] = cx * cz;
    r.m[1][2] = -sx;
    r.m[2][0] = -sy * cz + cy * sx * sz;
    r.m[2][1] = sy * sz + cy * sx * cz;
    r.m[2][2] = cy * cx;
    return r;
}

// Inverse of rotationOf up to equivalent triples: asin keeps x within 90 degrees of zero, so (180,
// 0, 0) comes back as about (0, 180, 180), the same orientation in other numbers. Callers avoid
// this path when they can, to keep the angles as they were set.
Vector3 eulerOf(const Mat3& r) {
    // Rounding in a matrix product can push the entry slightly past 1, where asin would return
    // NaN.
    float sx = std::clamp(-r.m[1][2], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(r.m[0][2], r.m[2][2]);
        z = std::atan2(r.m[1][0], r.m[1][1]);
    } else {  // looking straight along z: fold the z turn into y
        // With x at 90 degrees the matrix holds only the difference y - z: y 50 and z 20 come back
        // as y 30 and z 0.
        y = std::atan2(-r.m[2][0], r.m[0][0]);
        z = 0.0f;
    }
    return normalizeEuler({x * Mathf::Rad2Deg, y * Mathf::Rad2Deg, z * Mathf::Rad2Deg});
}

// An axis of scale 0 cannot be inverted; giving 0 keeps infinity and NaN out of the stored pose.
float safeDivide(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

Mat3 matrixOf(const float* rows) {
    Mat3 r;
    std::copy(rows, rows + 9, &r.m[0][0]);
    return r;
}

}  // namespace

// The pointer leads into this transform's own cache of nine floats, so copy it, as matrixOf does,
// before changing the angles. Code that writes localEuler_ directly must clear rotationValid_.
const float* Transform::localRotation() const {
    if (!rotationValid_) {
        const Mat3 r = rotationOf(localEuler_);
        std::copy(&r.m[0][0], &r.m[0][0] + 9, rotation_);
        rotationValid_ = true;
    }
    return rotation_;
}

// World pose --------------------------------------------------------------

Vector3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vector3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

Vector3 Transform::eulerAngles() const {
    if (!parent_) return normalizeEuler(localEuler_);
    // A plain turn in the plane composes exactly: keep the parent's x/y as they are.
    if (nearZero(localEuler_.x) && nearZero(localEuler_.y)) {
        Vector3 pe = parent_->eulerAngles();
        return normalizeEuler({pe.x, pe.y, pe.z + localEuler_.z});
    }
    Vector3 pe = parent_->eulerAngles();
    // Under an unturned parent the local angles are already the world angles, and skipping the
    // matrices keeps an x of 180 from being rewritten by eulerOf.
    if (nearZero(pe.x) && nearZero(pe.y) && nearZero(pe.z)) return normalizeEuler(localEuler_);
    return eulerOf(rotationOf(pe) * matrixOf(localRotation()));
}

float Transform::rotationZ() const {
    // Without a parent the z angle is its own local one (eulerAngles normalises each angle alone).
    return parent_ ? eulerAngles().z : normalizeAngle(localEuler_.z);
}

void Transform::setEulerAngles(Vector3 e) {
    if (!parent_) {
        setLocalEulerAngles(e);
        return;
    }
    Vector3 pe = parent_->eulerAngles();
    // Parent and target share their x and y turns, so only z is left to differ: parent z 30 and
    // target z 100 store a local z of 70.
    if (sameAngle(pe.x, e.x) && sameAngle(pe.y, e.y)) {
        setLocalEulerAngles({0.0f, 0.0f, e.z - pe.z});
        return;
    }
    if (nearZero(pe.x) && nearZero(pe.y) && nearZero(pe.z)) {
        setLocalEulerAngles(e);
        return;
    }
    // The parent's inverse rotation times the wanted world rotation leaves the part this transform
    // has to add.
    setLocalEulerAngles(eulerOf(rotationOf(pe).transposed() * rotationOf(e)));
}

void Transform::setRotationZ(float degrees) {
    Vector3 e = eulerAngles();
    e.z = degrees;
    setEulerAngles(e);
}

void Transform::setPositionAndRotationZ(Vector3 p, float degrees) {
    if (parent_) {
        setPosition(p);
        setRotationZ(degrees);
        return;
    }
    // What the two calls leave behind, with one change told instead of two.
    localPosition_ = p;
    // The x and y angles survive, so a mirrored object stays mirrored when only its z angle is
    // written.
    Vector3 e = normalizeEuler(localEuler_);
    e.z = degrees;
    localEuler_ = normalizeEuler(e);
    rotationValid_ = false;
    markChanged();
}

// Multiplied axis by axis without regard to rotation, so below a turned, unevenly scaled parent it
// is not the exact world shape.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    return s;
}

Vector2 Transform::right() const { return transformDirection({1.0f, 0.0f}).normalized(); }
Vector2 Transform::up() const { return transformDirection({0.0f, 1.0f}).normalized(); }

// Local values -------------------------------------------------------------

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    markChanged();
}

void Transform::setLocalEulerAngles(Vector3 e) {
    localEuler_ = normalizeEuler(e);
    rotationValid_ = false;
    markChanged();
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    markChanged();
}

void Transform::translate(Vector3 delta) { setPosition(position() + delta); }

void Transform::rotate(float zDegrees) {
    Vector3 e = localEuler_;
    e.z += zDegrees;
    setLocalEulerAngles(e);
}

// Space conversions ----------------------------------------------------------

Vector3 Transform::transformPoint(Vector3 local) const {
    // Scale, then rotate, then move, and then the same again in each ancestor;
    // inverseTransformPoint undoes these steps in the opposite order, starting from the root.
    Vector3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    Vector3 inParent = localPosition_ + matrixOf(localRotation()) * scaled;
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

const Transform::PlaneFrame& Transform::planeFrame() const {
    // The flag covers the first call, when version_ and planeFrameVersion_ may both still be 0
    // with nothing worked out yet.
    if (!planeFrameValid_ || planeFrameVersion_ != version_) {
        const Vector2 o = transformPoint({0, 0, 0});
        planeFrame_ = {o, Vector2(transformPoint({1, 0, 0})) - o, Vector2(transformPoint({0, 1, 0})) - o};
        planeFrameValid_ = true;
        planeFrameVersion_ = version_;
    }
    return planeFrame_;
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vector3 r = matrixOf(localRotation()).transposed() * (inParent - localPosition_);
    return {safeDivide(r.x, localScale_.x), safeDivide(r.y, localScale_.y), safeDivide(r.z, localScale_.z)};
}

// Applies rotations only: neither position nor scale has any effect, so the length is kept as long
// as the turns stay in the plane.
Vector2 Transform::transformDirection(Vector2 local) const {
    Vector3 v = matrixOf(localRotation()) * Vector3(local.x, local.y, 0.0f);
    for (const Transform* p = parent_; p; p = p->parent_) v = matrixOf(p->localRotation()) * v;
    return {v.x, v.y};
}

Vector2 Transform::inverseTransformDirection(Vector2 world) const {
    Mat3 r = matrixOf(localRotation());
    // Collects the whole local-to-world rotation first, so that a single transpose inverts it.
    for (const Transform* p = parent_; p; p = p->parent_) r = matrixOf(p->localRotation()) * r;
    Vector3 v = r.transposed() * Vector3(world.x, world.y, 0.0f);
    return {v.x, v.y};
}

// Hierarchy ---------------------------------------------------------------------

void Transform::setAsLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // Returning early when already last avoids raising versions and waking watchers for nothing.
    if (it == siblings.end() || it + 1 == siblings.end()) return;
    siblings.erase(it);
    siblings.push_back(this);
    markChanged();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Walking up from the new parent finds this transform if it is the parent itself or one of its
    // ancestors. Such a link would make the upward walks here endless.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::errorf("setParent: \"{}\" cannot become a child of itself or of its own child \"{}\"",
                        gameObject_->name(), parent->gameObject_->name());
            return;
        }
    }
    if (parent && parent->gameObject_->isDestroyed()) {
        Log::errorf("setParent: the new parent of \"{}\" is destroyed", gameObject_->name());
        return;
    }
    // The world pose has to be read before the links change, since afterwards it would be worked
    // out through the new parent.
    Vector3 worldPos = position();
    Vector3 worldEuler = eulerAngles();
    Vector3 worldScale = lossyScale();

    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);

    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPos) : worldPos;
        if (parent_) {
            // World scale 2 under a parent of world scale 4 becomes local 0.5. A parent axis of 0
            // gives local 0, so the size on that axis is lost.
            Vector3 ps = parent_->lossyScale();
            localScale_ = {safeDivide(worldScale.x, ps.x), safeDivide(worldScale.y, ps.y),
                           safeDivide(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
        setEulerAngles(worldEuler);
    }
    markChanged();

    // A child lives in its parent's scene; activation follows the new parent.
    if (parent_ && parent_->gameObject_->scene_ != gameObject_->scene_)
        gameObject_->moveSubtreeTo(*parent_->gameObject_->scene_);
    if (!gameObject_->isDestroyed()) gameObject_->refreshHierarchy();
}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::errorf("getChild: index {} is out of range for \"{}\" ({} children)", index, gameObject_->name(),
                    childCount());
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Names need not be unique: when the rest of the path fails under one matching child, the search
// goes on with the next child of that name.
Transform* Transform::find(const std::string& name) const {
    std::size_t slash = name.find('/');
    std::string head = name.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject_->name() != head) continue;
        if (slash == std::string::npos) return child;
        if (Transform* found = child->find(name.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::siblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    Scene* scene = gameObject_->scene();
    if (!scene) return 0;
    int index = 0;
    // Roots have no sibling list, so the index counts the parentless objects ahead of this one in
    // the scene: for root A, A's child and root B, B gets 1.
    for (const auto& o : scene->objects()) {
        if (o.get() == gameObject_) return index;
        if (!o->transform().parent_) ++index;
    }
    return 0;
}

// Both lists are walked in place, so transformChanged must not add or remove watchers or children
// on the transforms being told.
void Transform::markChanged() {
    ++version_;
    for (Watcher* w : watchers_) w->transformChanged();
    for (Transform* child : children_) child->markChanged();
}

void Transform::addWatcher(Watcher& w) {
    if (std::find(watchers_.begin(), watchers_.end(), &w) == watchers_.end()) watchers_.push_back(&w);
}

void Transform::removeWatcher(Watcher& w) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), &w), watchers_.end());
}

void Transform::detachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

std::weak_ptr<const void> Transform::lifeToken() const { return gameObject_->lifeToken(); }
bool Transform::isDestroyed() const { return gameObject_->isDestroyed(); }
