#pragma once
// Internal to the physics layer: the Box2D world behind Physics2D, and the
// per-component state that ties colliders and bodies to it. Never include this
// from game code (it pulls in Box2D).
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"

struct BodyState {
    explicit BodyState(Rigidbody2D& o) : owner(&o) {}
    Rigidbody2D* owner;
    b2Body* body = nullptr;            ///< present while enabled and simulated
    bool enabled = false;              ///< between onEnable and onDisable
    unsigned syncedVersion = 0;        ///< transform version the body last matched
    std::vector<ColliderState*> colliders;  ///< attached, in attach order

    // Values kept while there is no Box2D body.
    b2Vec2 velocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;  ///< rad/s

    // Interpolation: poses after the last two steps.
    b2Vec2 prevPos{0.0f, 0.0f}, curPos{0.0f, 0.0f};
    float prevAngle = 0.0f, curAngle = 0.0f;

    // Moves for the next step.
    bool hasMoveTarget = false;
    b2Vec2 moveTarget{0.0f, 0.0f};
    bool hasRotationTarget = false;
    float rotationTarget = 0.0f;  ///< rad
    // Velocity the game set, restored after a step driven by a move.
    bool drivenThisStep = false;
    bool drivenByTransform = false;
    bool wasDrivenByTransform = false;  ///< the last step followed the transform
    b2Vec2 userVelocity{0.0f, 0.0f};
    float userAngularVelocity = 0.0f;
    b2Vec2 stepVelocity{0.0f, 0.0f};  ///< Rigidbody2D::stepVelocity
};

/// What a collider's box in its body's frame takes from the transforms, kept
/// for the transforms' versions it was worked out at.
struct FrameCache {
    bool valid = false;
    const Transform* transform = nullptr;  ///< the collider's
    const Transform* frame = nullptr;      ///< the body's, or the collider's own
    unsigned version = 0, frameVersion = 0;
    Vector3 position;      ///< frame's world position
    float angle = 0.0f;    ///< frame's z turn, rad
    Vector3 scale;         ///< collider's lossy scale
    Vector2 right;         ///< collider's world x axis
    b2Rot rotation{0.0f};  ///< of angle
    float turn = 0.0f;     ///< collider's x axis against the frame's, rad in (-pi, pi]
};

struct ColliderState final : Transform::Watcher {
    explicit ColliderState(Collider2D& o);
    /// Queues this collider for the next sync (it watches its transform while in the world).
    void transformChanged() override;
    Collider2D* owner;
    // What every step's sync reads of every collider, side by side: the scan over
    // a level's hundreds of still colliders then touches one cache line each.
    const Transform* transform = nullptr;  ///< the owner's, set when it joins
    unsigned syncedVersion = 0;
    bool shapeDirty = true;
    bool queued = false;               ///< in the world's list of colliders to sync
    std::size_t index = 0;             ///< place in the world's list of colliders, while enabled
    std::uint64_t serial;              ///< creation order; orders contacts
    bool enabled = false;              ///< between onEnable and onDisable
    unsigned generation = 0;           ///< bumped whenever the collider leaves the simulation
    BodyState* body = nullptr;         ///< attached body, or nullptr (static)
    b2Body* ownBody = nullptr;         ///< static body of a collider without a Rigidbody2D
    b2Fixture* fixture = nullptr;      ///< present while in the simulation
    const Transform* syncedParent = nullptr;
    bool seamlessTop = false;  ///< BoxCollider2D::setSeamlessTop
    int layer = 0;       ///< layer the contacts use (updated at the step)
    int queryLayer = 0;  ///< layer ray casts use (updated at once)
    const PhysicsMaterial2D* material = nullptr;
    unsigned materialVersion = 0;
    // Box (or circle) in the frame of the Box2D body it sits on.
    b2Vec2 localCenter{0.0f, 0.0f};
    float localAngle = 0.0f;           ///< 0 for a circle
    b2Vec2 halfExtents{0.5f, 0.5f};    ///< a circle: its radius, twice
    bool shapeUsable = false;  ///< scaled size large enough to simulate
    // For a collider on its body's own root object: what besides the body's
    // pose shapes the box. Unchanged = the box in the body frame is too.
    bool poseCacheValid = false;
    Vector3 cachedScale;
    float cachedMirrorX = 0.0f, cachedMirrorY = 0.0f;
    // For a collider with a body of its own, no parent and no offset: the box in
    // its own frame depends only on scale and rotation, so a move alone (a
    // moving blade) keeps it exactly.
    bool ownBoxCacheValid = false;
    Vector3 ownCachedScale;
    Vector3 ownCachedEuler;
    bool warnedNotFinite = false;
    FrameCache frameCache;
};

class PhysicsWorld : public EngineSystem, public GameObject::Observer {
public:
    static PhysicsWorld& instance();

    // Frame loop.
    int systemOrder() const override { return 0; }
    void fixedStep(float dt) override { step(dt); }
    void beforeRender() override;
    void onComponentDestroyed(Component& c) override;
    // Object changes.
    void onLayerChanged(GameObject& obj) override;
    /// A collider's material pointer changed.
    void materialChanged() { materialsDirty_ = true; }

    void step(float dt);
    /// forStep: also turn kinematic transform moves into velocities over dt.
    void syncTransforms(bool forStep, float dt);
    void syncIfStale();

    // Membership.
    void addBody(BodyState& b);
    void removeBody(BodyState& b);
    void addCollider(ColliderState& c);
    void removeCollider(ColliderState& c);
    /// Rebuilds the fixture of c (new attachment, trigger flag, ...).
    void refreshCollider(ColliderState& c);
    /// Size or offset changed: rebuild the shape now.
    void colliderShapeChanged(ColliderState& c) {
        queueSync(c);
        syncCollider(c);
    }
    /// c's transform or shape changed: the next sync looks at it.
    void queueSync(ColliderState& c);
    void applyMass(BodyState& b);
    void applyBodySettings(BodyState& b);

    RaycastHit2D raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, QueryTriggers triggers,
                         StartInColliders start);
    RaycastHit2D raycast(RaycastMemo& memo, Vector2 origin, Vector2 direction, float distance, int layerMask,
                         QueryTriggers triggers, StartInColliders start);
    /// Whether a ray asked with start meets a collider that holds its start point.
    bool startsInColliders(StartInColliders start) const;
    /// SetTransform with the collider moves recorded for ray memos.
    void moveBody(b2Body& body, b2Vec2 position, float angle);
    /// A change ray memos cannot tell from boxes (layer, trigger flag, settings): all recast.
    void invalidateQueries() { ++queryEpoch_; }

    // Settings.
    PhysicsSettings& settings() { return settings_; }
    void applySettings(const PhysicsSettings& s);
    void refilterAll();

    // Geometry.
    Bounds worldBounds(const ColliderState& c) const;
    bool testPoint(const ColliderState& c, Vector2 p) const;
    bool isTouching(const ColliderState& a, const ColliderState& b) const;
    bool isTouchingLayers(const ColliderState& a, int mask) const;

    b2World& world() { return *world_; }

private:
    PhysicsWorld();
    void ensureRegistered();
    void freshWorld();
    void maybeUnregister();

    struct ContactRecord {
        ColliderState* a;  ///< lower serial
        ColliderState* b;
        bool trigger;
        bool announced;  ///< begin/enter delivered
        b2Contact* contact;  ///< valid only while the step's events are built
        // a's and b's serials, the record's sort key: sorting and merging a
        // step's contacts then reads no collider.
        std::uint64_t serialA, serialB;
    };
    enum class EventKind { Begin, Stay, End };
    static constexpr std::size_t NO_RECORD = ~std::size_t{0};
    /// Everything a callback needs, copied out of Box2D before any callback
    /// runs: a callback may change the world and free the b2Contact.
    struct Event {
        EventKind kind;
        bool trigger;
        ColliderState* a;
        ColliderState* b;
        unsigned genA, genB;
        int pointCount = 0;
        b2Vec2 points[b2_maxManifoldPoints] = {};
        b2Vec2 normalToA{0.0f, 0.0f};  ///< from b towards a
        /// Where the pair's record stood in contacts_ when the step's events were
        /// made (begin and stay); callbacks may move it, so it is checked before use.
        std::size_t record = NO_RECORD;
    };

    BodyState* findBodyFor(const Collider2D& c) const;
    void createFixture(ColliderState& c);
    void destroyFixture(ColliderState& c);
    bool computeLocalBox(ColliderState& c, b2Vec2& center, float& angle, b2Vec2& half, bool& usable);
    void syncBody(BodyState& b, bool forStep, float dt);
    void syncCollider(ColliderState& c);
    /// Syncs the queued colliders that need it, in the order of colliders_.
    void syncQueued();
    /// Drops the queued colliders that no longer need a sync.
    void pruneQueue();
    void unqueueSync(ColliderState& c);
    void syncLayer(ColliderState& c);
    void syncMaterial(ColliderState& c);
    void writeBackPoses();
    void recordVersions(BodyState& b);
    void collectContacts();
    void dispatch(std::vector<Event>& events);
    void deliver(const Event& e);
    void deliverSide(ColliderState& self, ColliderState& other, const Event& e, Collision2D* col);
    void endContactsOf(ColliderState& c);
    ContactRecord* findRecord(const ColliderState* a, const ColliderState* b);
    b2Filter filterFor(int layer) const;
    /// Records where f is now, for ray memos.
    /// gone: about to be destroyed.
    void noteFixture(const b2Fixture& f, bool gone = false);
    void noteFixtures(const b2Body& body);
    void noteBodyGone(const b2Body& body);
    enum class MovesAcross { None, HitOnly, Others };
    /// What moved across the memo's ray since it was cast; another collider
    /// that moved near its clear box (RaycastMemo::clearValid) spoils that box.
    MovesAcross movesAcross(RaycastMemo& memo, const b2AABB& ray) const;
    bool recastAgainstHit(RaycastMemo& memo, b2Vec2 p1, b2Vec2 dir, float reach, bool hitTriggers);

    std::unique_ptr<b2World> world_;
    PhysicsSettings settings_;
    bool registered_ = false;
    bool stepping_ = false;
    long long lastSyncFrame_ = -1;
    std::vector<BodyState*> bodies_;        ///< in the order they joined
    std::vector<ColliderState*> colliders_; ///< in the order they joined
    /// Colliders whose transform or shape may have changed since their last sync
    /// (every one that has, maybe more); sorted by index unless toSyncUnsorted_.
    std::vector<ColliderState*> toSync_;
    bool toSyncUnsorted_ = false;
    /// Counts changes of toSync_ and of colliders' places (syncQueued's walk can
    /// step to the next entry without a search while it stays the same).
    unsigned long long toSyncEdits_ = 0;
    std::vector<ContactRecord> contacts_;   ///< sorted by (a->serial, b->serial)
    std::vector<ContactRecord> scratch_;
    std::vector<Event> events_;
    bool layersDirty_ = false;
    bool materialsDirty_ = false;
    unsigned lastMaterialEdits_ = 0;
    /// Collision2D objects reused per nesting depth of callbacks.
    std::vector<std::unique_ptr<Collision2D>> collisionPool_;
    int deliverDepth_ = 0;
    // Ray memos: boxes (world, at the time) of colliders created, moved,
    // resized or removed, kept for at least one frame; movedBase_ counts those
    // already dropped. queryEpoch_ counts changes boxes do not describe.
    struct MovedBox {
        b2AABB box;
        unsigned layerBit;  ///< the fixture's query layer as a mask bit (0: no layer a mask holds)
        const b2Fixture* fixture;  ///< null once destroyed
    };
    std::vector<MovedBox> movedBoxes_;
    std::uint64_t movedBase_ = 0;
    std::size_t movedKeepFrom_ = 0;
    std::uint64_t queryEpoch_ = 1;
    /// Circle colliders in the world: ray casts test their start point in a walk of its own.
    int circleColliders_ = 0;
    /// Moves are recorded only while memos are in use (a cast in the last frame).
    bool recordingMoves_ = false;
    bool memoCastThisFrame_ = false;
    std::vector<b2Transform> preStepPoses_;
    std::vector<b2AABB> preStepBoxes_;
};

/// Warns once per call site style: "<Type> on '<object>': <problem>".
void physicsWarning(const Component& c, const char* type, const std::string& problem);
