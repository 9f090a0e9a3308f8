// The Box2D world behind the physics components: membership of bodies and
// colliders, syncing transforms in and poses out, the step and its callbacks.
#include "platform/physics/internal/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Invariant.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"

namespace {

/// Smallest half width or height (units, after scale) that still simulates.
constexpr float MIN_HALF_EXTENT = 0.0005f;
/// A kinematic body whose transform jumped further than this in one step is
/// teleported instead of driven (Box2D moves a body at most 2 units a step).
constexpr float MAX_DRIVE_DISTANCE = 1.9f;

std::uint64_t g_nextColliderSerial = 1;

bool finite(float v) { return std::isfinite(v); }
bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

b2Vec2 toB2(Vector2 v) { return {v.x, v.y}; }
Vector2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

/// Angle difference wrapped to (-pi, pi].
float wrapAngle(float a) {
    // Within half a turn the remainder is a itself, bit for bit (its quotient
    // rounds to 0, a tie at exactly pi to the even 0). Most turns are 0 or small,
    // and the library call cost a busy level-minute about 10 M instructions.
    if (!(std::fabs(a) <= b2_pi)) a = std::remainder(a, 2.0f * b2_pi);
    return a <= -b2_pi ? a + 2.0f * b2_pi : a;
}

b2BodyType toB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

ColliderState* stateOf(b2Fixture* f) { return reinterpret_cast<ColliderState*>(f->GetUserData().pointer); }

/// Layer matrix check for Box2D, which only has 16 filter bits of its own.
class LayerContactFilter : public b2ContactFilter {
public:
    explicit LayerContactFilter(const PhysicsSettings& s) : settings_(s) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return settings_.collides(stateOf(a)->layer, stateOf(b)->layer);
    }

private:
    const PhysicsSettings& settings_;
};

/// Writes a body's pose back to its transform: the position, and the turn
/// (degrees) when asked and the transform does not already hold those very bits
/// (a turn in [0, 360) is stored as it is, so the write would change nothing:
/// a crate sliding without turning).
void writePose(Transform& t, b2Vec2 pos, bool turn, float degrees) {
    const Vector3 p{pos.x, pos.y, t.position().z};
    const bool storedAsIs = degrees >= 0.0f && degrees < 360.0f;
    if (!turn || (storedAsIs && !t.parent() &&
                  std::bit_cast<std::uint32_t>(t.localEulerAngles().z) == std::bit_cast<std::uint32_t>(degrees))) {
        t.setPosition(p);
        return;
    }
    t.setPositionAndRotationZ(p, degrees);
}

/// How far (units) a body's bottom may sit below the top of a seamless box
/// and still slide over onto it: two linear slops, the overlap the solver
/// leaves between bodies at rest, so boxes laid level by hand count as level.
constexpr float SEAM_STEP = 2.0f * b2_linearSlop;

/// Lowest (dir −1) or highest (dir +1) world y of a fixture's shape, its skin left out.
float extremeY(const b2Fixture& f, float dir) {
    const b2Transform& xf = f.GetBody()->GetTransform();
    if (f.GetType() == b2Shape::e_circle) {
        const auto& c = *static_cast<const b2CircleShape*>(f.GetShape());
        return b2Mul(xf, c.m_p).y + dir * c.m_radius;
    }
    if (f.GetType() != b2Shape::e_polygon) return b2Mul(xf, b2Vec2_zero).y;
    const auto& poly = *static_cast<const b2PolygonShape*>(f.GetShape());
    float y = b2Mul(xf, poly.m_vertices[0]).y;
    for (int i = 1; i < poly.m_count; ++i)
        y = dir > 0.0f ? std::max(y, b2Mul(xf, poly.m_vertices[i]).y) : std::min(y, b2Mul(xf, poly.m_vertices[i]).y);
    return y;
}

/// Drops, for one step, the sideways push of a seamless box's side face on a
/// body that is not below its top (BoxCollider2D::setSeamlessTop): the contact
/// a body sliding over a seam between level boxes makes with the next box's
/// side. The contact itself stays (its callbacks run as ever).
class SeamContactListener : public b2ContactListener {
public:
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        const bool aSeamless = stateOf(a)->seamlessTop;
        const bool bSeamless = stateOf(b)->seamlessTop;
        if (!aSeamless && !bSeamless) return;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        if (!(std::fabs(wm.normal.x) > std::fabs(wm.normal.y))) return;  // a push from above or below
        if ((aSeamless && extremeY(*b, -1.0f) >= extremeY(*a, 1.0f) - SEAM_STEP) ||
            (bSeamless && extremeY(*a, -1.0f) >= extremeY(*b, 1.0f) - SEAM_STEP))
            contact->SetEnabled(false);
    }
};

/// The collider's transform or shape changed since its last sync.
bool needsSync(const ColliderState& c) { return c.transform->version() != c.syncedVersion || c.shapeDirty; }

bool isCircle(const ColliderState& c) { return c.owner->shape() == ColliderShape::Circle; }

/// The box or circle fixture of a collider on target, with the collider's
/// material and trigger flag. A circle's radius is half.x.
b2Fixture* createShapeFixture(b2Body& target, ColliderState& c, b2Vec2 half, b2Vec2 center, float angle) {
    const Collider2D& col = *c.owner;
    b2PolygonShape box;
    b2CircleShape circle;
    if (isCircle(c)) {
        circle.m_p = center;
        circle.m_radius = half.x;
    } else {
        box.SetAsBox(half.x, half.y, center, angle);
    }
    b2FixtureDef fd;
    fd.shape = isCircle(c) ? static_cast<const b2Shape*>(&circle) : &box;
    fd.density = 1.0f;
    fd.friction = col.friction();
    fd.restitution = col.bounciness();
    fd.isSensor = col.isTrigger();
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    return target.CreateFixture(&fd);
}

/// World-space corners of a box given its centre, unit axes and half extents.
Bounds boundsOfBox(Vector2 c, Vector2 right, Vector2 up, Vector2 half, float z) {
    float ex = std::fabs(right.x) * half.x + std::fabs(up.x) * half.y;
    float ey = std::fabs(right.y) * half.x + std::fabs(up.y) * half.y;
    Bounds b;
    b.center = {c.x, c.y, z};
    b.extents = {ex, ey, 0.0f};
    return b;
}

}  // namespace

void physicsWarning(const Component& c, const char* type, const std::string& problem) {
    Log::warningf("{} on '{}': {}", type, c.gameObject().name(), problem);
}

ColliderState::ColliderState(Collider2D& o) : owner(&o), serial(g_nextColliderSerial++) {}

void ColliderState::transformChanged() {
    if (!queued) PhysicsWorld::instance().queueSync(*this);
}

PhysicsWorld& PhysicsWorld::instance() {
    // Never freed: components may outlive static destruction order at exit.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() : settings_(PhysicsSettings::Defaults()) { freshWorld(); }

void PhysicsWorld::freshWorld() {
    static LayerContactFilter filter(settings_);
    static SeamContactListener seams;
    world_ = std::make_unique<b2World>(toB2(settings_.gravity));
    world_->SetContactFilter(&filter);
    world_->SetContactListener(&seams);
    contacts_.clear();
    movedBase_ += movedBoxes_.size();
    movedBoxes_.clear();
    movedKeepFrom_ = 0;
    invalidateQueries();
}

void PhysicsWorld::ensureRegistered() {
    // An empty world may have been dropped by the loop (tests reset it between
    // cases, scenes unload): re-register whenever the first member arrives.
    if (!bodies_.empty() || !colliders_.empty()) return;
    // Box2D's internals (tree nodes, contact order) keep a history; an empty
    // world starts over so that the same scene always plays out the same.
    if (world_->GetBodyCount() == 0) freshWorld();
    FrameLoop::instance().removeSystem(this);
    FrameLoop::instance().addSystem(this);
    GameObject::RemoveObserver(this);
    GameObject::AddObserver(this);
    registered_ = true;
    lastSyncFrame_ = -1;
}

void PhysicsWorld::applySettings(const PhysicsSettings& s) {
    settings_ = s;
    world_->SetGravity(toB2(s.gravity));
    Time::setFixedDeltaTime(s.fixedTimestep);
    refilterAll();
}

void PhysicsWorld::refilterAll() {
    invalidateQueries();
    for (ColliderState* c : colliders_)
        if (c->fixture) c->fixture->Refilter();
}

// Membership --------------------------------------------------------------------

BodyState* PhysicsWorld::findBodyFor(const Collider2D& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject().components()) {
            if (comp->isDestroyed()) continue;
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->state()->enabled) return rb->state();
        }
    }
    return nullptr;
}

void PhysicsWorld::addCollider(ColliderState& c) {
    if (!PELLIMORE_INVARIANT(!c.enabled, "a collider joins the world once")) return;
    ensureRegistered();
    c.enabled = true;
    c.transform = &c.owner->transform();
    c.index = colliders_.size();
    colliders_.push_back(&c);
    if (isCircle(c)) ++circleColliders_;
    c.owner->transform().addWatcher(c);
    queueSync(c);
    c.body = findBodyFor(*c.owner);
    if (c.body) c.body->colliders.push_back(&c);
    createFixture(c);
}

void PhysicsWorld::removeCollider(ColliderState& c) {
    if (!c.enabled) return;
    c.enabled = false;
    destroyFixture(c);
    if (c.body) {
        auto& v = c.body->colliders;
        v.erase(std::remove(v.begin(), v.end(), &c), v.end());
        c.body = nullptr;
    }
    c.owner->transform().removeWatcher(c);
    unqueueSync(c);
    colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(c.index));
    if (isCircle(c)) --circleColliders_;
    for (std::size_t i = c.index; i < colliders_.size(); ++i) colliders_[i]->index = i;
    ++toSyncEdits_;  // the places after it shifted
    endContactsOf(c);
}

void PhysicsWorld::queueSync(ColliderState& c) {
    if (c.queued || !c.enabled) return;
    c.queued = true;
    if (!toSync_.empty() && toSync_.back()->index > c.index) toSyncUnsorted_ = true;
    toSync_.push_back(&c);
    ++toSyncEdits_;
}

void PhysicsWorld::unqueueSync(ColliderState& c) {
    if (!c.queued) return;
    c.queued = false;
    toSync_.erase(std::remove(toSync_.begin(), toSync_.end(), &c), toSync_.end());
    ++toSyncEdits_;
}

void PhysicsWorld::refreshCollider(ColliderState& c) {
    if (!c.enabled) return;
    destroyFixture(c);
    endContactsOf(c);
    if (!c.enabled) return;  // a callback disabled it
    BodyState* nb = findBodyFor(*c.owner);
    if (nb != c.body) {
        if (c.body) {
            auto& v = c.body->colliders;
            v.erase(std::remove(v.begin(), v.end(), &c), v.end());
        }
        c.body = nb;
        if (nb) nb->colliders.push_back(&c);
    }
    createFixture(c);
}

void PhysicsWorld::addBody(BodyState& b) {
    if (!PELLIMORE_INVARIANT(!b.enabled, "a body joins the world once")) return;
    ensureRegistered();
    b.enabled = true;
    bodies_.push_back(&b);
    applyBodySettings(b);
    // Colliders on this object or below it may now belong to it.
    const Transform* bodyTransform = &b.owner->transform();
    std::vector<ColliderState*> moved;
    for (ColliderState* c : colliders_) {
        bool below = false;
        for (const Transform* t = c->transform; t && !below; t = t->parent()) below = t == bodyTransform;
        if (below && findBodyFor(*c->owner) != c->body) moved.push_back(c);
    }
    for (ColliderState* c : moved) refreshCollider(*c);
}

void PhysicsWorld::removeBody(BodyState& b) {
    if (!b.enabled) return;
    b.enabled = false;
    std::vector<ColliderState*> attached = b.colliders;
    for (ColliderState* c : attached) {
        destroyFixture(*c);
        c->body = nullptr;
    }
    b.colliders.clear();
    if (b.body) {
        b.velocity = b.body->GetLinearVelocity();
        b.angularVelocity = b.body->GetAngularVelocity();
        noteBodyGone(*b.body);
        world_->DestroyBody(b.body);
        b.body = nullptr;
    }
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
    // The colliders lose their contacts, then fall back to a body further up or
    // become static (unless they are going away too).
    for (ColliderState* c : attached) endContactsOf(*c);
    for (ColliderState* c : attached) {
        if (!c->enabled || c->fixture || c->ownBody) continue;
        c->body = findBodyFor(*c->owner);
        if (c->body) c->body->colliders.push_back(c);
        createFixture(*c);
    }
}

/// Creates, updates or removes the Box2D body to match the component's settings.
void PhysicsWorld::applyBodySettings(BodyState& b) {
    Rigidbody2D& rb = *b.owner;
    if (!b.enabled) return;
    if (!rb.simulated()) {
        if (b.body) {
            std::vector<ColliderState*> attached = b.colliders;
            for (ColliderState* c : attached) destroyFixture(*c);
            b.velocity = b.body->GetLinearVelocity();
            b.angularVelocity = b.body->GetAngularVelocity();
            noteBodyGone(*b.body);
            world_->DestroyBody(b.body);
            b.body = nullptr;
            for (ColliderState* c : attached) endContactsOf(*c);
        }
        return;
    }
    if (!b.body) {
        Transform& t = rb.transform();
        Vector3 p = t.position();
        float angle = t.rotationZ() * Mathf::Deg2Rad;
        if (!finite(p) || !finite(angle)) {
            physicsWarning(rb, "Rigidbody2D",
                           "transform position or rotation is not finite; the body starts at the origin");
            p = Vector3::zero();
            angle = 0.0f;
        }
        b2BodyDef def;
        def.type = toB2(rb.bodyType());
        def.position.Set(p.x, p.y);
        def.angle = angle;
        def.linearVelocity = b.velocity;
        def.angularVelocity = b.angularVelocity;
        def.awake = rb.sleepMode() != RigidbodySleepMode2D::StartAsleep;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
        b.body = world_->CreateBody(&def);
        b.prevPos = b.curPos = def.position;
        b.prevAngle = b.curAngle = angle;
        b.syncedVersion = t.version();
        for (ColliderState* c : b.colliders)
            if (!c->fixture) createFixture(*c);
    }
    b2Body* body = b.body;
    if (body->GetType() != toB2(rb.bodyType())) body->SetType(toB2(rb.bodyType()));
    body->SetGravityScale(rb.gravityScale());
    body->SetLinearDamping(rb.drag());
    body->SetAngularDamping(rb.angularDrag());
    body->SetFixedRotation(rb.freezeRotation());
    body->SetBullet(rb.collisionDetectionMode() == CollisionDetectionMode2D::Continuous);
    body->SetSleepingAllowed(rb.sleepMode() != RigidbodySleepMode2D::NeverSleep);
    if (rb.sleepMode() == RigidbodySleepMode2D::NeverSleep && body->GetType() != b2_staticBody) body->SetAwake(true);
    applyMass(b);
}

void PhysicsWorld::applyMass(BodyState& b) {
    if (!b.body || b.body->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from the shapes; the game sets it per body instead.
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    float k = md.mass > 0.0f ? b.owner->mass() / md.mass : 1.0f;
    md.mass = b.owner->mass();
    md.I *= k;
    b.body->SetMassData(&md);
}

// Fixtures -----------------------------------------------------------------------

namespace {
/// Half width and height of a collider's shape after scale; a circle keeps
/// its shape and takes the larger scale (both halves are its radius).
b2Vec2 halfExtentsOf(const Collider2D& col, Vector3 scale) {
    const Vector2 size = col.shapeSize();
    if (col.shape() == ColliderShape::Circle) {
        const float r = 0.5f * size.x * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return {r, r};
    }
    return {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
}
}  // namespace

bool PhysicsWorld::computeLocalBox(ColliderState& c, b2Vec2& center, float& angle, b2Vec2& half, bool& usable) {
    Collider2D& col = *c.owner;
    const Transform& t = col.transform();
    // The frame (the body's pose, or the collider's own) and the collider's
    // scale and turn hold while both transforms keep their versions: a beam
    // resized every step (a cut laser) works them out once.
    const Transform& frame = c.body ? c.body->owner->transform() : t;
    FrameCache& fc = c.frameCache;
    if (!fc.valid || fc.transform != &t || fc.frame != &frame || fc.version != t.version() ||
        fc.frameVersion != frame.version()) {
        fc.position = frame.position();
        fc.angle = frame.rotationZ() * Mathf::Deg2Rad;
        fc.scale = t.lossyScale();
        fc.right = t.right();
        fc.rotation = b2Rot(fc.angle);
        fc.turn = wrapAngle(std::atan2(fc.right.y, fc.right.x) - fc.angle);
        fc.transform = &t;
        fc.frame = &frame;
        fc.version = t.version();
        fc.frameVersion = frame.version();
        fc.valid = true;
    }
    const Vector3 frameP = fc.position;
    const float frameA = fc.angle;
    const Vector3 scale = fc.scale;
    Vector3 wc = t.transformPoint(Vector3(col.offset().x, col.offset().y, 0.0f));
    const Vector2 right = fc.right;
    if (!finite(frameP) || !finite(frameA) || !finite(wc) || !finite(scale) || !finite(right)) return false;
    center = b2MulT(fc.rotation, b2Vec2(wc.x - frameP.x, wc.y - frameP.y));
    angle = fc.turn;
    half = halfExtentsOf(col, scale);
    if (col.shape() == ColliderShape::Circle) angle = 0.0f;  // a disc looks the same whichever way it turns
    usable = half.x >= MIN_HALF_EXTENT && half.y >= MIN_HALF_EXTENT;
    c.ownBoxCacheValid = !c.body && !t.parent() && col.offset().x == 0.0f && col.offset().y == 0.0f;
    if (c.ownBoxCacheValid) {
        c.ownCachedScale = t.localScale();
        c.ownCachedEuler = t.localEulerAngles();
    }
    c.poseCacheValid = c.body && &c.body->owner->transform() == &t && !t.parent();
    if (c.poseCacheValid) {
        c.cachedScale = t.localScale();
        c.cachedMirrorX = t.localEulerAngles().x;
        c.cachedMirrorY = t.localEulerAngles().y;
    }
    return true;
}

namespace {
/// The body's own root collider keeps its box in the body frame when only the
/// body's position or z rotation changed.
bool boxUnchangedInBodyFrame(const ColliderState& c, const Transform& bodyTransform) {
    if (!c.poseCacheValid || c.transform != &bodyTransform || bodyTransform.parent()) return false;
    Vector3 e = bodyTransform.localEulerAngles();
    return bodyTransform.localScale() == c.cachedScale && e.x == c.cachedMirrorX && e.y == c.cachedMirrorY;
}
}  // namespace

void PhysicsWorld::createFixture(ColliderState& c) {
    if (!PELLIMORE_INVARIANT(!c.fixture, "a collider has one fixture")) return;
    Collider2D& col = *c.owner;
    Transform& t = col.transform();
    c.syncedVersion = t.version();
    c.syncedParent = t.parent();
    c.shapeDirty = false;
    c.frameCache.valid = false;  // it may sit on another body now
    c.layer = c.queryLayer = col.gameObject().layer();
    c.material = col.sharedMaterial().get();
    c.materialVersion = c.material ? c.material->version() : 0;

    b2Body* target = nullptr;
    if (c.body) {
        target = c.body->body;
        if (!target) return;  // body not simulated
    } else {
        Vector3 p = t.position();
        float a = t.rotationZ() * Mathf::Deg2Rad;
        if (!finite(p) || !finite(a)) {
            if (!c.warnedNotFinite)
                physicsWarning(col, "BoxCollider2D",
                               "transform position or rotation is not finite; the collider stays out of the world");
            c.warnedNotFinite = true;
            return;
        }
        if (!c.ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(p.x, p.y);
            def.angle = a;
            c.ownBody = world_->CreateBody(&def);
        } else {
            moveBody(*c.ownBody, b2Vec2(p.x, p.y), a);
        }
        target = c.ownBody;
    }
    b2Vec2 center, half;
    float angle = 0.0f;
    bool usable = false;
    if (!computeLocalBox(c, center, angle, half, usable)) {
        if (!c.warnedNotFinite)
            physicsWarning(col, "BoxCollider2D", "transform is not finite; the collider stays out of the world");
        c.warnedNotFinite = true;
        return;
    }
    c.warnedNotFinite = false;
    c.localCenter = center;
    c.localAngle = angle;
    c.halfExtents = half;
    c.shapeUsable = usable;
    if (!usable) return;  // scaled to (almost) nothing: nothing to touch

    c.fixture = createShapeFixture(*target, c, half, center, angle);
    noteFixture(*c.fixture);
    if (c.body) {
        applyMass(*c.body);
        if (target->GetType() != b2_staticBody) target->SetAwake(true);
    }
}

void PhysicsWorld::destroyFixture(ColliderState& c) {
    if (c.fixture) {
        b2Body* body = c.fixture->GetBody();
        noteFixture(*c.fixture, true);  // gone: no memo may recast against it alone
        body->DestroyFixture(c.fixture);
        c.fixture = nullptr;
        if (c.body && c.body->body == body) {
            applyMass(*c.body);
            if (body->GetType() != b2_staticBody) body->SetAwake(true);
        }
    }
    if (c.ownBody) {
        noteBodyGone(*c.ownBody);
        world_->DestroyBody(c.ownBody);
        c.ownBody = nullptr;
    }
    ++c.generation;
}

// Syncing transforms into the world ---------------------------------------------------

void PhysicsWorld::syncIfStale() {
    if (stepping_) return;
    long long frame = Time::frameCount();
    if (frame == lastSyncFrame_) return;
    lastSyncFrame_ = frame;
    syncTransforms(false, 0.0f);
}

void PhysicsWorld::syncTransforms(bool forStep, float dt) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyState& b = *bodies_[i];
        // Most bodies were last moved by the step and the game left them alone.
        if (b.body && b.owner->transform().version() != b.syncedVersion) syncBody(b, forStep, dt);
    }
    // Layer and material changes are rare: look for them only when told.
    bool scanLayers = layersDirty_;
    unsigned edits = PhysicsMaterial2D::EditCount();
    bool scanMaterials = materialsDirty_ || edits != lastMaterialEdits_;
    layersDirty_ = materialsDirty_ = false;
    lastMaterialEdits_ = edits;
    if (!scanLayers && !scanMaterials) {
        syncQueued();  // the usual step: only moved or reshaped colliders
        return;
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderState& c = *colliders_[i];
        if (scanLayers) syncLayer(c);
        if (scanMaterials) syncMaterial(c);
        if (needsSync(c)) syncCollider(c);
    }
    pruneQueue();
}

void PhysicsWorld::syncQueued() {
    // Most steps queue only bodies' colliders, already synced with their bodies
    // (moved by the game or written back after the step): nothing to walk.
    if (std::none_of(toSync_.begin(), toSync_.end(), [](const ColliderState* c) { return needsSync(*c); })) {
        for (ColliderState* c : toSync_) c->queued = false;
        toSync_.clear();
        toSyncUnsorted_ = false;
        ++toSyncEdits_;
        return;
    }
    // As a walk over colliders_ by place would: a sync may add or remove
    // colliders through callbacks, so the next one is looked up afresh each time
    // (removals shift the places after them; the walk goes on from the next place).
    // When the queue and the places did not change since the last look-up (the
    // usual case), the next one is simply the one after it in the sorted queue.
    std::size_t next = 0;
    std::size_t after = 0;
    unsigned long long seenEdits = toSyncEdits_ - 1;  // nothing looked up yet
    for (;;) {
        if (toSyncUnsorted_) {
            std::sort(toSync_.begin(), toSync_.end(),
                      [](const ColliderState* a, const ColliderState* b) { return a->index < b->index; });
            toSyncUnsorted_ = false;
            ++toSyncEdits_;
        }
        std::size_t at = after;
        if (seenEdits != toSyncEdits_) {
            auto it = std::lower_bound(toSync_.begin(), toSync_.end(), next,
                                       [](const ColliderState* c, std::size_t place) { return c->index < place; });
            at = static_cast<std::size_t>(it - toSync_.begin());
        }
        if (at == toSync_.size()) break;
        ColliderState& c = *toSync_[at];
        next = c.index + 1;
        after = at + 1;
        seenEdits = toSyncEdits_;
        if (needsSync(c)) syncCollider(c);  // c may be gone after this
    }
    pruneQueue();
}

void PhysicsWorld::pruneQueue() {
    auto keep = std::remove_if(toSync_.begin(), toSync_.end(), [](ColliderState* c) {
        if (needsSync(*c)) return false;
        c->queued = false;
        return true;
    });
    toSync_.erase(keep, toSync_.end());
    ++toSyncEdits_;
}

void PhysicsWorld::onLayerChanged(GameObject& obj) {
    layersDirty_ = true;
    invalidateQueries();
    for (const auto& comp : obj.components())
        if (auto* c = dynamic_cast<Collider2D*>(comp.get())) c->state()->queryLayer = obj.layer();
}

void PhysicsWorld::syncLayer(ColliderState& c) {
    int layer = c.owner->gameObject().layer();
    if (layer == c.layer) return;
    c.layer = layer;
    if (c.fixture) c.fixture->Refilter();
}

void PhysicsWorld::recordVersions(BodyState& b) {
    b.syncedVersion = b.owner->transform().version();
    for (ColliderState* c : b.colliders) c->syncedVersion = c->owner->transform().version();
}

void PhysicsWorld::syncBody(BodyState& b, bool forStep, float dt) {
    if (!b.body) return;
    Transform& t = b.owner->transform();
    if (t.version() == b.syncedVersion) return;
    Vector3 p = t.position();
    float angle = t.rotationZ() * Mathf::Deg2Rad;
    b2Body* body = b.body;
    if (!finite(p) || !finite(angle)) {
        physicsWarning(*b.owner, "Rigidbody2D",
                       "transform position or rotation is not finite; put back to the body's pose");
        Vector3 keep = finite(p) ? p : Vector3(body->GetPosition().x, body->GetPosition().y, 0.0f);
        t.setPosition({body->GetPosition().x, body->GetPosition().y, finite(keep.z) ? keep.z : 0.0f});
        t.setRotationZ(body->GetAngle() * Mathf::Rad2Deg);
        recordVersions(b);
        return;
    }
    // The body's own colliders may also have moved relative to it.
    for (ColliderState* c : b.colliders)
        if (c->transform->version() != c->syncedVersion && !boxUnchangedInBodyFrame(*c, t)) {
            c->shapeDirty = true;
            queueSync(*c);
        }

    b2Vec2 target(p.x, p.y);
    if (body->GetType() == b2_kinematicBody) {
        if (!forStep) return;  // travels at the step, so it pushes and carries
        b2Vec2 delta = target - body->GetPosition();
        if (delta.Length() <= MAX_DRIVE_DISTANCE && dt > 0.0f) {
            if (!b.drivenThisStep) {
                b.userVelocity = body->GetLinearVelocity();
                b.userAngularVelocity = body->GetAngularVelocity();
            }
            body->SetLinearVelocity((1.0f / dt) * delta);
            body->SetAngularVelocity(wrapAngle(angle - body->GetAngle()) / dt);
            body->SetAwake(true);
            b.drivenThisStep = true;
            b.drivenByTransform = true;
            recordVersions(b);
            return;
        }
    }
    moveBody(*body, target, angle);
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    b.prevPos = b.curPos = target;
    b.prevAngle = b.curAngle = angle;
    recordVersions(b);
}

void PhysicsWorld::syncMaterial(ColliderState& c) {
    Collider2D& col = *c.owner;
    const PhysicsMaterial2D* mat = col.sharedMaterial().get();
    if (mat == c.material && (!mat || mat->version() == c.materialVersion)) return;
    c.material = mat;
    c.materialVersion = mat ? mat->version() : 0;
    if (!c.fixture) return;
    c.fixture->SetFriction(col.friction());
    c.fixture->SetRestitution(col.bounciness());
    // Box2D keeps the mixed values in contacts already made.
    for (b2ContactEdge* e = c.fixture->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* k = e->contact;
        if (k->GetFixtureA() == c.fixture || k->GetFixtureB() == c.fixture) {
            k->ResetFriction();
            k->ResetRestitution();
        }
    }
}

void PhysicsWorld::syncCollider(ColliderState& c) {
    Collider2D& col = *c.owner;
    Transform& t = col.transform();
    unsigned v = t.version();
    if (v == c.syncedVersion && !c.shapeDirty) return;
    if (t.parent() != c.syncedParent || (c.body && !c.body->enabled)) {
        // Re-parented: the collider may belong to another body now.
        c.syncedParent = t.parent();
        if (findBodyFor(col) != c.body) {
            refreshCollider(c);
            return;
        }
    }
    if (c.body && !c.body->body) {  // its body is not simulated
        c.syncedVersion = v;
        c.shapeDirty = false;
        return;
    }
    b2Vec2 center, half;
    float angle = 0.0f;
    bool usable = false;
    b2Body* target = c.body ? c.body->body : c.ownBody;
    if (!c.body) {
        Vector3 p = t.position();
        float a = t.rotationZ() * Mathf::Deg2Rad;
        if (!finite(p) || !finite(a)) {
            if (!c.warnedNotFinite)
                physicsWarning(col, "BoxCollider2D",
                               "transform position or rotation is not finite; the collider stays where it was");
            c.warnedNotFinite = true;
            c.syncedVersion = v;
            return;
        }
        if (!c.ownBody) {
            createFixture(c);
            return;
        }
        b2Vec2 np(p.x, p.y);
        if (!(c.ownBody->GetPosition() == np) || c.ownBody->GetAngle() != a) moveBody(*c.ownBody, np, a);
        target = c.ownBody;
        if (!c.shapeDirty && c.ownBoxCacheValid && (c.fixture || !c.shapeUsable) && !t.parent() &&
            t.localScale() == c.ownCachedScale && t.localEulerAngles() == c.ownCachedEuler) {
            c.syncedVersion = v;  // moved only: the box in its own frame is the same
            return;
        }
    }
    c.syncedVersion = v;
    c.shapeDirty = false;
    if (!computeLocalBox(c, center, angle, half, usable)) {
        if (!c.warnedNotFinite)
            physicsWarning(col, "BoxCollider2D", "transform is not finite; the collider stays where it was");
        c.warnedNotFinite = true;
        return;
    }
    c.warnedNotFinite = false;
    constexpr float EPS = 1e-6f;
    bool same = usable == c.shapeUsable && std::fabs(center.x - c.localCenter.x) <= EPS &&
                std::fabs(center.y - c.localCenter.y) <= EPS && std::fabs(wrapAngle(angle - c.localAngle)) <= EPS &&
                std::fabs(half.x - c.halfExtents.x) <= EPS && std::fabs(half.y - c.halfExtents.y) <= EPS;
    if (same && (c.fixture || !usable)) return;
    c.localCenter = center;
    c.localAngle = angle;
    c.halfExtents = half;
    c.shapeUsable = usable;
    if (!usable) {
        if (c.fixture) {
            b2Body* body = c.fixture->GetBody();
            noteFixture(*c.fixture, true);  // gone: no memo may recast against it alone
            body->DestroyFixture(c.fixture);
            c.fixture = nullptr;
            ++c.generation;
            if (c.body) applyMass(*c.body);
            endContactsOf(c);
        }
        return;
    }
    if (!c.fixture) {
        c.fixture = createShapeFixture(*target, c, half, center, angle);
        noteFixture(*c.fixture);
    } else {
        noteFixture(*c.fixture);
        if (isCircle(c)) {
            auto* circle = static_cast<b2CircleShape*>(c.fixture->GetShape());
            circle->m_p = center;
            circle->m_radius = half.x;
        } else {
            static_cast<b2PolygonShape*>(c.fixture->GetShape())->SetAsBox(half.x, half.y, center, angle);
        }
        // Refresh the broad phase with the new shape.
        moveBody(*target, target->GetPosition(), target->GetAngle());
    }
    if (c.body) {
        applyMass(*c.body);
        if (target->GetType() != b2_staticBody) target->SetAwake(true);
    }
}

// The step --------------------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::warningf("Physics2D: step of {} s refused (must be positive and finite)", dt);
        return;
    }
    if (stepping_) {
        Log::warning("Physics2D: a step was asked for from inside a step's callbacks; refused");
        return;
    }
    syncTransforms(true, dt);
    for (BodyState* b : bodies_) {
        if (!b->body || b->body->GetType() == b2_staticBody) continue;
        if (!b->hasMoveTarget && !b->hasRotationTarget) continue;
        b2Body* body = b->body;
        if (!b->drivenThisStep) {
            b->userVelocity = body->GetLinearVelocity();
            b->userAngularVelocity = body->GetAngularVelocity();
        }
        if (b->hasMoveTarget) body->SetLinearVelocity((1.0f / dt) * (b->moveTarget - body->GetPosition()));
        if (b->hasRotationTarget) body->SetAngularVelocity(wrapAngle(b->rotationTarget - body->GetAngle()) / dt);
        body->SetAwake(true);
        b->drivenThisStep = true;
    }

    // Where the moving bodies start (pose, and Box2D's boxes of their fixtures),
    // so that ray memos learn what the step moved.
    preStepPoses_.clear();
    preStepBoxes_.clear();
    const bool recording = recordingMoves_;
    for (BodyState* b : bodies_) {
        if (!recording) break;
        if (!b->body || b->body->GetType() == b2_staticBody) continue;
        preStepPoses_.push_back(b->body->GetTransform());
        for (const b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext())
            preStepBoxes_.push_back(f->GetAABB(0));
    }
    stepping_ = true;
    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
    std::size_t pose = 0, box = 0;
    for (BodyState* b : bodies_) {
        if (!recording) break;
        const b2Body* body = b->body;
        if (!body || body->GetType() == b2_staticBody) continue;
        const b2Transform& was = preStepPoses_[pose++];
        const b2Transform& now = body->GetTransform();
        const bool moved = !(was.p == now.p) || was.q.s != now.q.s || was.q.c != now.q.c;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext(), ++box) {
            if (!moved) continue;
            noteFixture(*f);
            movedBoxes_.back().box.Combine(preStepBoxes_[box]);
        }
    }
    writeBackPoses();
    lastSyncFrame_ = Time::frameCount();
    collectContacts();
    std::vector<Event> events;
    events.swap(events_);
    dispatch(events);
    events.clear();
    if (events_.empty()) events_.swap(events);  // keep the capacity
    stepping_ = false;
}

void PhysicsWorld::writeBackPoses() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyState& b = *bodies_[i];
        b2Body* body = b.body;
        if (!body || body->GetType() == b2_staticBody) continue;
        b2Vec2 pos = body->GetPosition();
        float angle = body->GetAngle();
        b.prevPos = b.curPos;
        b.prevAngle = b.curAngle;
        b.curPos = pos;
        b.curAngle = angle;
        bool transformHoldsPose = b.drivenByTransform;
        b.stepVelocity = body->GetLinearVelocity();
        if (b.drivenThisStep) {
            body->SetLinearVelocity(b.userVelocity);
            body->SetAngularVelocity(b.userAngularVelocity);
        }
        b.wasDrivenByTransform = transformHoldsPose;
        b.drivenThisStep = b.drivenByTransform = false;
        b.hasMoveTarget = b.hasRotationTarget = false;
        if (transformHoldsPose) continue;
        if (pos == b.prevPos && angle == b.prevAngle && b.owner->transform().version() == b.syncedVersion) continue;

        Transform& t = b.owner->transform();
        for (ColliderState* c : b.colliders)
            if (c->owner->transform().version() != c->syncedVersion) {
                c->shapeDirty = true;
                queueSync(*c);
            }
        writePose(t, pos, angle != b.prevAngle || !b.owner->freezeRotation(), angle * Mathf::Rad2Deg);
        recordVersions(b);
    }
}

void PhysicsWorld::beforeRender() {
    // Moves older than the previous frame are dropped; a memo cast before that recasts.
    movedBase_ += movedKeepFrom_;
    movedBoxes_.erase(movedBoxes_.begin(), movedBoxes_.begin() + static_cast<std::ptrdiff_t>(movedKeepFrom_));
    movedKeepFrom_ = movedBoxes_.size();
    // No memo cast for a whole frame: stop recording (and let any later memo recast).
    if (recordingMoves_ && !memoCastThisFrame_) {
        recordingMoves_ = false;
        movedBase_ += movedBoxes_.size();
        movedBoxes_.clear();
        movedKeepFrom_ = 0;
        invalidateQueries();
    }
    memoCastThisFrame_ = false;
    if (bodies_.empty()) return;
    float fixedDt = Time::fixedDeltaTime();
    float alpha = fixedDt > 0.0f ? Mathf::Clamp01((Time::time() - Time::fixedTime()) / fixedDt) : 0.0f;
    for (BodyState* bp : bodies_) {
        BodyState& b = *bp;
        RigidbodyInterpolation2D mode = b.owner->interpolation();
        if (mode == RigidbodyInterpolation2D::None || !b.body || b.body->GetType() == b2_staticBody) continue;
        if (b.wasDrivenByTransform) continue;  // the transform leads; nothing to blend
        Transform& t = b.owner->transform();
        if (t.version() != b.syncedVersion) continue;  // moved by the game: it wins at the next step
        b2Vec2 p;
        float a;
        if (mode == RigidbodyInterpolation2D::Interpolate) {
            p = b.prevPos + alpha * (b.curPos - b.prevPos);
            a = b.prevAngle + alpha * (b.curAngle - b.prevAngle);
        } else {
            float ahead = alpha * fixedDt;
            p = b.curPos + ahead * b.body->GetLinearVelocity();
            a = b.curAngle + ahead * b.body->GetAngularVelocity();
        }
        for (ColliderState* c : b.colliders)
            if (c->owner->transform().version() != c->syncedVersion) {
                c->shapeDirty = true;
                queueSync(*c);
            }
        writePose(t, p, !b.owner->freezeRotation() || a != b.curAngle, a * Mathf::Rad2Deg);
        recordVersions(b);
    }
}

void PhysicsWorld::onComponentDestroyed(Component& comp) {
    if (auto* c = dynamic_cast<Collider2D*>(&comp)) removeCollider(*c->state());
    else if (auto* b = dynamic_cast<Rigidbody2D*>(&comp)) removeBody(*b->state());
}

// Contacts and their callbacks ----------------------------------------------------------

namespace {
bool keyLess(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
}
}  // namespace

void PhysicsWorld::collectContacts() {
    scratch_.clear();
    for (b2Contact* k = world_->GetContactList(); k; k = k->GetNext()) {
        if (!k->IsTouching()) continue;
        ColliderState* a = stateOf(k->GetFixtureA());
        ColliderState* b = stateOf(k->GetFixtureB());
        if (a->serial > b->serial) std::swap(a, b);
        bool trigger = k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor();
        scratch_.push_back({a, b, trigger, false, k, a->serial, b->serial});
    }
    std::sort(scratch_.begin(), scratch_.end(), [](const ContactRecord& x, const ContactRecord& y) {
        return keyLess(x.serialA, x.serialB, y.serialA, y.serialB);
    });

    events_.clear();
    std::size_t i = 0, j = 0;
    auto ev = [](EventKind kind, const ContactRecord& r, b2Contact* k, std::size_t record = NO_RECORD) {
        Event e{kind, r.trigger, r.a, r.b, r.a->generation, r.b->generation};
        e.record = record;
        if (k && !r.trigger) {
            b2WorldManifold wm;
            k->GetWorldManifold(&wm);
            e.pointCount = k->GetManifold()->pointCount;
            for (int p = 0; p < e.pointCount; ++p) e.points[p] = wm.points[p];
            // Box2D's normal points from fixture A to B.
            e.normalToA = stateOf(k->GetFixtureA()) == r.a ? -wm.normal : wm.normal;
        }
        return e;
    };
    while (i < contacts_.size() || j < scratch_.size()) {
        if (j == scratch_.size() || (i < contacts_.size() && keyLess(contacts_[i].serialA, contacts_[i].serialB,
                                                                     scratch_[j].serialA, scratch_[j].serialB))) {
            if (contacts_[i].announced) events_.push_back(ev(EventKind::End, contacts_[i], nullptr));
            ++i;
        } else if (i == contacts_.size() ||
                   keyLess(scratch_[j].serialA, scratch_[j].serialB, contacts_[i].serialA, contacts_[i].serialB)) {
            events_.push_back(ev(EventKind::Begin, scratch_[j], scratch_[j].contact, j));
            ++j;
        } else {
            if (contacts_[i].trigger == scratch_[j].trigger) {
                scratch_[j].announced = contacts_[i].announced;
                events_.push_back(ev(EventKind::Stay, scratch_[j], scratch_[j].contact, j));
            } else {  // became or stopped being a trigger
                if (contacts_[i].announced) events_.push_back(ev(EventKind::End, contacts_[i], nullptr));
                events_.push_back(ev(EventKind::Begin, scratch_[j], scratch_[j].contact, j));
            }
            ++i;
            ++j;
        }
    }
    contacts_.swap(scratch_);
    for (ContactRecord& r : contacts_) r.contact = nullptr;
}

PhysicsWorld::ContactRecord* PhysicsWorld::findRecord(const ColliderState* a, const ColliderState* b) {
    auto it = std::lower_bound(
        contacts_.begin(), contacts_.end(), nullptr,
        [&](const ContactRecord& r, std::nullptr_t) { return keyLess(r.serialA, r.serialB, a->serial, b->serial); });
    if (it != contacts_.end() && it->a == a && it->b == b) return &*it;
    return nullptr;
}

void PhysicsWorld::dispatch(std::vector<Event>& events) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        Event& e = events[i];
        if (e.kind != EventKind::End) {
            // Skip pairs that a callback already took out of the simulation.
            if (!e.a->fixture || !e.b->fixture || e.a->generation != e.genA || e.b->generation != e.genB) continue;
            // Pairs are unique in contacts_: the record where it stood, if still
            // there, is the one a search would find (callbacks may have removed some).
            ContactRecord* r =
                e.record < contacts_.size() && contacts_[e.record].a == e.a && contacts_[e.record].b == e.b
                    ? &contacts_[e.record]
                    : findRecord(e.a, e.b);
            if (!r) continue;
            if (!r->announced) {
                e.kind = EventKind::Begin;
                r->announced = true;
            }
        }
        deliver(e);
    }
}

void PhysicsWorld::endContactsOf(ColliderState& c) {
    std::vector<Event> ended;
    auto out = contacts_.begin();
    for (auto it = contacts_.begin(); it != contacts_.end(); ++it) {
        if (it->a == &c || it->b == &c) {
            if (it->announced) ended.push_back(Event{EventKind::End, it->trigger, it->a, it->b, 0, 0});
        } else {
            *out++ = *it;
        }
    }
    contacts_.erase(out, contacts_.end());
    for (const Event& e : ended) deliver(e);
}

namespace {
/// Whether any component on the collider's object or its body's object has contact callbacks.
bool hasListeners(const ColliderState& c) {
    return c.owner->gameObject().hasContactListeners() || (c.body && c.body->owner->gameObject().hasContactListeners());
}
}  // namespace

void PhysicsWorld::deliver(const Event& e) {
    // Nobody on either side listens: nothing to call, nothing to fill in. (Each
    // side is asked again when its turn comes: a's callbacks may give b a listener.)
    if (!hasListeners(*e.a) && !hasListeners(*e.b)) return;
    if (e.trigger) {
        deliverSide(*e.a, *e.b, e, nullptr);
        deliverSide(*e.b, *e.a, e, nullptr);
        return;
    }
    // One Collision2D per nesting depth, filled for a then turned round for b.
    if (static_cast<int>(collisionPool_.size()) <= deliverDepth_)
        collisionPool_.push_back(std::make_unique<Collision2D>());
    Collision2D& col = *collisionPool_[static_cast<std::size_t>(deliverDepth_)];
    ++deliverDepth_;
    col.contacts.resize(static_cast<std::size_t>(e.pointCount));  // the pool's capacity holds
    for (int p = 0; p < e.pointCount; ++p)
        col.contacts[static_cast<std::size_t>(p)] = {fromB2(e.points[p]), fromB2(e.normalToA)};
    auto velocityOf = [](const ColliderState& c) {
        return c.body && c.body->body ? c.body->body->GetLinearVelocity() : b2Vec2(0.0f, 0.0f);
    };
    b2Vec2 vA = velocityOf(*e.a), vB = velocityOf(*e.b);
    col.relativeVelocity = fromB2(vB - vA);
    deliverSide(*e.a, *e.b, e, &col);
    for (ContactPoint2D& p : col.contacts) p.normal = -p.normal;
    col.relativeVelocity = fromB2(vA - vB);
    deliverSide(*e.b, *e.a, e, &col);
    --deliverDepth_;
}

namespace {

template <class Fn>
void forEachReceiver(GameObject& go, GameObject* bodyObject, Fn&& fn) {
    auto run = [&](GameObject& obj) {
        std::size_t n = obj.components().size();
        for (std::size_t i = 0; i < n && i < obj.components().size(); ++i) {
            Component* comp = obj.components()[i].get();
            // A class without contact callbacks of its own would only run empty ones.
            if (!comp->isDestroyed() && comp->hearsContacts()) fn(*comp);
        }
    };
    if (go.hasContactListeners()) run(go);
    if (bodyObject && bodyObject != &go && bodyObject->hasContactListeners()) run(*bodyObject);
}

}  // namespace

void PhysicsWorld::deliverSide(ColliderState& self, ColliderState& other, const Event& e, Collision2D* col) {
    if (!hasListeners(self)) return;  // a floor tile under a listening crate
    Collider2D& selfCol = *self.owner;
    Collider2D& otherCol = *other.owner;
    GameObject& go = selfCol.gameObject();
    GameObject* bodyObject = self.body ? &self.body->owner->gameObject() : nullptr;

    if (!col) {
        forEachReceiver(go, bodyObject, [&](Component& comp) {
            switch (e.kind) {
                case EventKind::Begin: comp.onTriggerEnter2D(otherCol); break;
                case EventKind::Stay: comp.onTriggerStay2D(otherCol); break;
                case EventKind::End: comp.onTriggerExit2D(otherCol); break;
            }
        });
        return;
    }
    col->gameObject = &otherCol.gameObject();
    col->collider = &otherCol;
    col->rigidbody = other.body ? other.body->owner : nullptr;
    col->otherCollider = &selfCol;
    forEachReceiver(go, bodyObject, [&](Component& comp) {
        switch (e.kind) {
            case EventKind::Begin: comp.onCollisionEnter2D(*col); break;
            case EventKind::Stay: comp.onCollisionStay2D(*col); break;
            case EventKind::End: comp.onCollisionExit2D(*col); break;
        }
    });
}

// Queries ---------------------------------------------------------------------------------

namespace {

class ClosestRayCallback final : public b2RayCastCallback {
public:
    ClosestRayCallback(int mask, bool hitTriggers) : mask_(mask), hitTriggers_(hitTriggers) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        ColliderState* c = stateOf(f);
        if (!LayerMask(mask_).contains(c->queryLayer)) return -1.0f;
        if (f->IsSensor() && !hitTriggers_) return -1.0f;
        // Equal fractions: keep the first reported (tree order is deterministic).
        if (hit_ && fraction >= fraction_) return fraction_;
        hit_ = c;
        point_ = point;
        normal_ = normal;
        fraction_ = fraction;
        return fraction;
    }
    ColliderState* hit_ = nullptr;
    b2Vec2 point_{0.0f, 0.0f}, normal_{0.0f, 0.0f};
    float fraction_ = 1.0f;

private:
    int mask_;
    bool hitTriggers_;
};

class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 p, int mask, bool hitTriggers) : p_(p), mask_(mask), hitTriggers_(hitTriggers) {}
    bool ReportFixture(b2Fixture* f) override {
        ColliderState* c = stateOf(f);
        if (!LayerMask(mask_).contains(c->queryLayer)) return true;
        if (f->IsSensor() && !hitTriggers_) return true;
        if (!f->TestPoint(p_)) return true;
        if (!hit_ || c->serial < hit_->serial) hit_ = c;
        return true;
    }
    ColliderState* hit_ = nullptr;

private:
    b2Vec2 p_;
    int mask_;
    bool hitTriggers_;
};

/// A ray cast and its start-point test in one walk of Box2D's tree, with the
/// closest hit picked as b2World::RayCast with ClosestRayCallback picks it (same
/// tree order, same clipping, same shape casts). Every node holding the start
/// point meets the ray however short it is clipped, so the walk visits every
/// shape a point query would; with the point inside a shape the rest of the ray
/// no longer matters and is clipped to its start.
class RayAndPointWalk {
public:
    RayAndPointWalk(const b2BroadPhase& bp, int mask, bool hitTriggers, bool pointTest, b2Vec2 p1)
        : broadPhase_(bp),
          closest_(mask, hitTriggers),
          point_(p1, mask, hitTriggers),
          start_(p1),
          pointTest_(pointTest) {}
    /// Called by b2DynamicTree::RayCast for each leaf the ray's clipped segment may meet.
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        if (pointTest_) {
            // A box holding the point has its node's box round it (skin and all).
            const b2AABB& box = broadPhase_.GetFatAABB(proxyId);
            if (box.lowerBound.x <= start_.x && start_.x <= box.upperBound.x && box.lowerBound.y <= start_.y &&
                start_.y <= box.upperBound.y)
                point_.ReportFixture(f);
            if (point_.hit_) return KEEP_WALKING_AT_START;
        }
        b2RayCastOutput out;
        if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
        const float fraction = out.fraction;
        const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        const float clip = closest_.ReportFixture(f, point, out.normal, fraction);
        // 0 would end the walk before every shape holding the start is seen;
        // a ray clipped at (almost) its start still reaches them.
        return pointTest_ && clip == 0.0f ? KEEP_WALKING_AT_START : clip;
    }
    const ClosestRayCallback& closest() const { return closest_; }
    ColliderState* inside() const { return point_.hit_; }

private:
    /// Smallest positive clip: the segment shrinks to its start point, the walk goes on.
    static constexpr float KEEP_WALKING_AT_START = std::numeric_limits<float>::min();
    const b2BroadPhase& broadPhase_;
    ClosestRayCallback closest_;
    PointQuery point_;
    b2Vec2 start_;
    bool pointTest_;
};

/// A ray starting inside `in`: met at its origin, facing back along the ray (unit `dir`).
RaycastHit2D rayHitInside(const ColliderState& in, Vector2 origin, b2Vec2 dir) {
    RaycastHit2D hit;
    hit.collider = in.owner;
    hit.rigidbody = in.body ? in.body->owner : nullptr;
    hit.point = origin;
    hit.normal = {-dir.x, -dir.y};
    return hit;
}

/// The closest hit a cast over `distance` found; no hit when it found none.
RaycastHit2D rayHitClosest(const ClosestRayCallback& cb, float distance) {
    RaycastHit2D hit;
    if (!cb.hit_) return hit;
    hit.collider = cb.hit_->owner;
    hit.rigidbody = cb.hit_->body ? cb.hit_->body->owner : nullptr;
    hit.point = fromB2(cb.point_);
    hit.normal = fromB2(cb.normal_);
    hit.fraction = cb.fraction_;
    hit.distance = cb.fraction_ * distance;
    return hit;
}

}  // namespace

bool PhysicsWorld::startsInColliders(StartInColliders start) const {
    return start == StartInColliders::Hit ||
           (start == StartInColliders::UseGlobal && settings_.queriesStartInColliders);
}

RaycastHit2D PhysicsWorld::raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                   QueryTriggers triggers, StartInColliders start) {
    RaycastHit2D hit;
    if (!finite(origin) || !finite(direction) || std::isnan(distance)) {
        Log::warningf("Physics2D.Raycast: ray from ({}, {}) towards ({}, {}) over {} refused (not a number)", origin.x,
                      origin.y, direction.x, direction.y, distance);
        return hit;
    }
    float len = direction.magnitude();
    if (!(len > 1e-12f)) {
        Log::warningf("Physics2D.Raycast: ray from ({}, {}) with zero direction refused", origin.x, origin.y);
        return hit;
    }
    if (distance < 0.0f) {
        Log::warningf("Physics2D.Raycast: ray from ({}, {}) with negative distance {} refused", origin.x, origin.y,
                      distance);
        return hit;
    }
    syncIfStale();
    distance = std::min(distance, Physics2D::MAX_RAY_DISTANCE);
    b2Vec2 dir(direction.x / len, direction.y / len);
    bool hitTriggers =
        triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && settings_.queriesHitTriggers);
    b2Vec2 p1 = toB2(origin);
    const bool pointTest = startsInColliders(start);
    const b2Vec2 p2 = p1 + distance * dir;

    // One walk serves the ray and its start point, when the ray has a length
    // and the world holds no circle: a point inside a box lies at least Box2D's
    // polygon skin (0.01) inside every tree node above it, so rounding in the
    // ray's node test never skips one of them; a point on a circle's rim may sit
    // on its node's edge.
    if (distance > 0.0f && !(p2 == p1) && circleColliders_ == 0) {
        RayAndPointWalk walk(world_->GetContactManager().m_broadPhase, layerMask, hitTriggers, pointTest, p1);
        b2RayCastInput input;
        input.p1 = p1;
        input.p2 = p2;
        input.maxFraction = 1.0f;
        world_->GetContactManager().m_broadPhase.RayCast(&walk, input);
        if (const ColliderState* in = walk.inside()) {
            return rayHitInside(*in, origin, dir);
        }
        return rayHitClosest(walk.closest(), distance);
    }

    // Otherwise a collider holding the start point is not met at all: Box2D
    // reports a shape only where the ray enters it.
    if (pointTest) {
        PointQuery q(p1, layerMask, hitTriggers);
        b2AABB box;
        box.lowerBound = p1 - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = p1 + b2Vec2(1e-4f, 1e-4f);
        world_->QueryAABB(&q, box);
        if (q.hit_) {
            return rayHitInside(*q.hit_, origin, dir);
        }
    }
    if (distance <= 0.0f) return hit;
    ClosestRayCallback cb(layerMask, hitTriggers);
    world_->RayCast(&cb, p1, p2);
    return rayHitClosest(cb, distance);
}

// Ray memos ------------------------------------------------------------------------------

namespace {
/// Recorded moves kept at most (boxes); more in one frame and every memo recasts.
constexpr std::size_t MAX_MOVED_BOXES = 4096;
/// Slack around a memo's ray when testing moved boxes (units): a shape can be
/// hit only inside its own box, and 0.1 unit (a 24th of the player's height,
/// thousands of times float rounding across a 400-unit level) keeps rounding
/// in the shape's frame from letting a hit through the test. Not Box2D's
/// fat-box margin: that only decides which shapes a cast looks at.
constexpr float RAY_MEMO_MARGIN = 0.1f;
/// How far past a hit that moved farther the world is looked over, in the
/// stretches it moved this time (a hit moving on at the same pace stays in it
/// for that many casts).
constexpr float LOOK_AHEAD_STEPS = 8.0f;

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool sameBits(Vector2 a, Vector2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }
}  // namespace

void PhysicsWorld::moveBody(b2Body& body, b2Vec2 position, float angle) {
    if (!recordingMoves_) {
        body.SetTransform(position, angle);
        return;
    }
    const std::size_t first = movedBoxes_.size();
    noteFixtures(body);
    body.SetTransform(position, angle);
    if (movedBoxes_.size() < first) {  // dropped meanwhile: every memo recasts anyway
        noteFixtures(body);
        return;
    }
    // One box per fixture, over where it was and where it is.
    std::size_t i = first;
    for (const b2Fixture* f = body.GetFixtureList(); f && i < movedBoxes_.size(); f = f->GetNext(), ++i)
        movedBoxes_[i].box.Combine(f->GetAABB(0));
}

void PhysicsWorld::noteFixture(const b2Fixture& f, bool gone) {
    if (!recordingMoves_) return;
    if (movedBoxes_.size() >= MAX_MOVED_BOXES) {
        movedBase_ += movedBoxes_.size();
        movedBoxes_.clear();
        movedKeepFrom_ = 0;
        invalidateQueries();
    }
    // Box2D's own box of the fixture covers where it is now (and, after a step, where it was).
    const int layer = stateOf(const_cast<b2Fixture*>(&f))->queryLayer;
    const unsigned bit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    movedBoxes_.push_back({f.GetAABB(0), bit, gone ? nullptr : &f});
}

void PhysicsWorld::noteFixtures(const b2Body& body) {
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) noteFixture(*f);
}

void PhysicsWorld::noteBodyGone(const b2Body& body) {
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) noteFixture(*f, true);
}

PhysicsWorld::MovesAcross PhysicsWorld::movesAcross(RaycastMemo& memo, const b2AABB& ray) const {
    if (memo.epoch != queryEpoch_ || memo.movesSeen < movedBase_) return MovesAcross::Others;
    const unsigned mask = static_cast<unsigned>(memo.layerMask);
    b2AABB wide = ray;
    if (memo.clearValid) {
        b2AABB clear;
        clear.lowerBound = toB2(memo.clearLow);
        clear.upperBound = toB2(memo.clearHigh);
        wide.Combine(clear);
    }
    const void* hitFixture = memo.hitFixture;
    bool spoiled = false;
    MovesAcross found = MovesAcross::None;
    const MovedBox* m = movedBoxes_.data() + (memo.movesSeen - movedBase_);
    for (const MovedBox* last = movedBoxes_.data() + movedBoxes_.size(); m != last; ++m) {
        if (!(mask & m->layerBit) || !b2TestOverlap(m->box, wide)) continue;
        const bool other = !m->fixture || m->fixture != hitFixture;
        if (!b2TestOverlap(m->box, ray)) {
            spoiled = spoiled || other;  // it may have come into the clear stretch
            continue;
        }
        if (other) return MovesAcross::Others;
        found = MovesAcross::HitOnly;
    }
    if (spoiled) memo.clearValid = false;
    return found;
}

namespace {
/// Whether any collider but one that a ray on mask could hit has its box in the query box.
class OtherOnRayQuery : public b2QueryCallback {
public:
    OtherOnRayQuery(const b2Fixture* skip, int mask, bool hitTriggers, const b2AABB& box)
        : skip_(skip), mask_(mask), hitTriggers_(hitTriggers), box_(box) {}
    bool ReportFixture(b2Fixture* f) override {
        if (f == skip_ || !LayerMask(mask_).contains(stateOf(f)->queryLayer)) return true;
        // Box2D reports every fixture whose fat box meets the query; only one
        // whose own box meets it can hold a nearer hit.
        if (!overlapsOwnBox(*f)) return true;
        if (f->IsSensor() && !hitTriggers_) return true;
        found_ = true;
        return false;
    }
    bool found_ = false;

private:
    bool overlapsOwnBox(const b2Fixture& f) const {
        for (int i = 0; i < f.GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(f.GetAABB(i), box_)) return true;
        return false;
    }
    const b2Fixture* skip_;
    int mask_;
    bool hitTriggers_;
    b2AABB box_;
};
}  // namespace

bool PhysicsWorld::recastAgainstHit(RaycastMemo& memo, b2Vec2 p1, b2Vec2 dir, float reach, bool hitTriggers) {
    // The collider hit last time is the only thing that moved across the ray:
    // when it is no farther, nothing else can be nearer (everything else was
    // beyond it and stayed put), so its own cast is the world's answer. When it
    // is farther, so is the answer, unless something else lies on the ray
    // between its old and its new hit point (then a full cast decides).
    const b2Fixture* f = static_cast<const b2Fixture*>(memo.hitFixture);
    const Collider2D* col = memo.hit.collider.get();
    if (!col || col->state()->fixture != f || !f) return false;
    if (memo.hit.distance <= 0.0f) return false;  // it held the start point: the point test decides
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p1 + reach * dir;
    input.maxFraction = 1.0f;
    b2RayCastOutput out;
    if (!f->RayCast(&out, input, 0)) return false;
    if (memo.startInColliders && f->TestPoint(p1)) return false;
    const b2Vec2 point = (1.0f - out.fraction) * input.p1 + out.fraction * input.p2;
    if (!(out.fraction <= memo.hit.fraction)) {
        // Box2D's boxes hold their shapes, so one on that stretch of the ray
        // (or level with the old hit, which it lost to on a tie) shows here.
        const b2Vec2 was = toB2(memo.hit.point);
        b2AABB between;
        between.lowerBound = b2Min(was, point) - b2Vec2(RAY_MEMO_MARGIN, RAY_MEMO_MARGIN);
        between.upperBound = b2Max(was, point) + b2Vec2(RAY_MEMO_MARGIN, RAY_MEMO_MARGIN);
        b2AABB clear;
        clear.lowerBound = toB2(memo.clearLow);
        clear.upperBound = toB2(memo.clearHigh);
        if (!memo.clearValid || !clear.Contains(between)) {
            // A hit that moves on or swings to and fro along the beam (a cut
            // at a moving platform): look past this frame's stretch and over
            // the one cleared before in one query, and over this frame's
            // stretch alone only when that holds something. What is found
            // clear then needs no query while nothing else moves near it.
            b2AABB look = between;
            const b2Vec2 ahead = point + LOOK_AHEAD_STEPS * (point - was);
            look.Combine({b2Min(ahead, point) - b2Vec2(RAY_MEMO_MARGIN, RAY_MEMO_MARGIN),
                          b2Max(ahead, point) + b2Vec2(RAY_MEMO_MARGIN, RAY_MEMO_MARGIN)});
            if (memo.clearValid) look.Combine(clear);
            OtherOnRayQuery q(f, memo.layerMask, hitTriggers, look);
            world_->QueryAABB(&q, look);
            if (q.found_) {
                look = between;
                q = OtherOnRayQuery(f, memo.layerMask, hitTriggers, look);
                world_->QueryAABB(&q, look);
            }
            if (q.found_) return false;
            memo.clearValid = true;
            memo.clearLow = fromB2(look.lowerBound);
            memo.clearHigh = fromB2(look.upperBound);
        }
    }
    const ColliderState* c = stateOf(const_cast<b2Fixture*>(f));
    memo.hit.rigidbody = c->body ? c->body->owner : nullptr;
    memo.hit.point = fromB2(point);
    memo.hit.normal = fromB2(out.normal);
    memo.hit.fraction = out.fraction;
    memo.hit.distance = out.fraction * reach;
    return true;
}

RaycastHit2D PhysicsWorld::raycast(RaycastMemo& memo, Vector2 origin, Vector2 direction, float distance, int layerMask,
                                   QueryTriggers triggers, StartInColliders start) {
    const float len = direction.magnitude();
    if (!finite(origin) || !finite(direction) || std::isnan(distance) || !(len > 1e-12f) || distance < 0.0f) {
        memo.valid = false;
        return raycast(origin, direction, distance, layerMask, triggers, start);  // refuses it with its warning
    }
    const bool startIn = startsInColliders(start);
    // Moves since the last frame reach the world first, exactly as a plain cast would push them.
    syncIfStale();
    memoCastThisFrame_ = true;
    if (!recordingMoves_) {  // nothing recorded since the last memo: all recast from here on
        recordingMoves_ = true;
        invalidateQueries();
    }
    // Past the last hit nothing that moves can change the answer: only the ray up to it counts.
    const float reach = memo.valid && memo.hit ? memo.hit.distance : std::min(distance, Physics2D::MAX_RAY_DISTANCE);
    const b2Vec2 p1 = toB2(origin);
    const b2Vec2 p2 = p1 + reach * b2Vec2(direction.x / len, direction.y / len);
    b2AABB ray;
    ray.lowerBound = b2Min(p1, p2) - b2Vec2(RAY_MEMO_MARGIN, RAY_MEMO_MARGIN);
    ray.upperBound = b2Max(p1, p2) + b2Vec2(RAY_MEMO_MARGIN, RAY_MEMO_MARGIN);
    const bool same = memo.valid && sameBits(memo.origin, origin) && sameBits(memo.direction, direction) &&
                      sameBits(memo.distance, distance) && memo.layerMask == layerMask && memo.triggers == triggers &&
                      memo.hitTriggers == settings_.queriesHitTriggers && memo.startInColliders == startIn;
    if (same) {
        const MovesAcross moves = movesAcross(memo, ray);
        const bool hitTriggers = triggers == QueryTriggers::Collide ||
                                 (triggers == QueryTriggers::UseGlobal && settings_.queriesHitTriggers);
        if (moves == MovesAcross::None ||
            (moves == MovesAcross::HitOnly &&
             recastAgainstHit(memo, p1, b2Vec2(direction.x / len, direction.y / len),
                              std::min(distance, Physics2D::MAX_RAY_DISTANCE), hitTriggers))) {
            memo.movesSeen = movedBase_ + movedBoxes_.size();
            return memo.hit;
        }
    }
    memo.hit = raycast(origin, direction, distance, layerMask, triggers, start);
    memo.hitFixture = memo.hit ? memo.hit.collider->state()->fixture : nullptr;
    memo.clearValid = false;
    memo.valid = true;
    memo.origin = origin;
    memo.direction = direction;
    memo.distance = distance;
    memo.layerMask = layerMask;
    memo.triggers = triggers;
    memo.hitTriggers = settings_.queriesHitTriggers;
    memo.startInColliders = startIn;
    memo.epoch = queryEpoch_;
    memo.movesSeen = movedBase_ + movedBoxes_.size();
    return memo.hit;
}

// Geometry ------------------------------------------------------------------------------

Bounds PhysicsWorld::worldBounds(const ColliderState& c) const {
    const Collider2D& col = *c.owner;
    const Transform& t = col.transform();
    // The simulated pose when the collider sits on a body the game has not moved since.
    if (c.fixture && c.body && c.body->body && c.body->owner->transform().version() == c.body->syncedVersion &&
        t.version() == c.syncedVersion) {
        const b2Transform& xf = c.body->body->GetTransform();
        b2Vec2 center = b2Mul(xf, c.localCenter);
        if (isCircle(c))
            return boundsOfBox(fromB2(center), {1.0f, 0.0f}, {0.0f, 1.0f}, fromB2(c.halfExtents), t.position().z);
        b2Rot r(xf.q.GetAngle() + c.localAngle);
        return boundsOfBox(fromB2(center), {r.c, r.s}, {-r.s, r.c}, fromB2(c.halfExtents), t.position().z);
    }
    Vector3 wc = t.transformPoint(Vector3(col.offset().x, col.offset().y, 0.0f));
    const Vector2 half = fromB2(halfExtentsOf(col, t.lossyScale()));
    if (isCircle(c)) return boundsOfBox({wc.x, wc.y}, {1.0f, 0.0f}, {0.0f, 1.0f}, half, t.position().z);
    return boundsOfBox({wc.x, wc.y}, t.right(), t.up(), half, t.position().z);
}

bool PhysicsWorld::testPoint(const ColliderState& c, Vector2 p) const {
    if (c.fixture) {
        b2Vec2 local = b2MulT(c.fixture->GetBody()->GetTransform(), toB2(p));
        b2Vec2 d = b2MulT(b2Rot(c.localAngle), local - c.localCenter);
        if (isCircle(c)) return d.LengthSquared() <= c.halfExtents.x * c.halfExtents.x;
        return std::fabs(d.x) <= c.halfExtents.x && std::fabs(d.y) <= c.halfExtents.y;
    }
    const Collider2D& col = *c.owner;
    const Transform& t = col.transform();
    const b2Vec2 half = halfExtentsOf(col, t.lossyScale());
    Vector3 wc = t.transformPoint(Vector3(col.offset().x, col.offset().y, 0.0f));
    Vector2 d{p.x - wc.x, p.y - wc.y};
    if (isCircle(c)) return d.sqrMagnitude() <= half.x * half.x;
    Vector2 r = t.right(), u = t.up();
    return std::fabs(Vector2::Dot(d, r)) <= half.x && std::fabs(Vector2::Dot(d, u)) <= half.y;
}

bool PhysicsWorld::isTouching(const ColliderState& a, const ColliderState& b) const {
    const ColliderState* lo = a.serial < b.serial ? &a : &b;
    const ColliderState* hi = a.serial < b.serial ? &b : &a;
    for (const ContactRecord& r : contacts_)
        if (r.a == lo && r.b == hi) return true;
    return false;
}

bool PhysicsWorld::isTouchingLayers(const ColliderState& a, int mask) const {
    for (const ContactRecord& r : contacts_) {
        const ColliderState* other = r.a == &a ? r.b : (r.b == &a ? r.a : nullptr);
        if (other && LayerMask(mask).contains(other->layer)) return true;
    }
    return false;
}
