#pragma once
// The 2D physics world as the game calls it: ray casts, gravity, layer
// collisions and settings. The world plugs itself into FrameLoop::instance()
// when the first body or collider is enabled; each fixed step it syncs moved
// transforms, advances the simulation, writes back the bodies' poses, then
// calls onCollisionEnter2D/Stay2D/Exit2D and onTriggerEnter2D/Stay2D/Exit2D on
// every component of both objects (and of the body's object when a collider
// sits on a child of it). Collision2D::gameObject is the other collider's object.
// Contact normals point from the other collider towards the receiving one.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody2D.h"

/// Whether a query reports triggers.
enum class QueryTriggers { UseGlobal = 0, Ignore = 1, Collide = 2 };
/// Whether a ray meets a collider that holds (or whose border holds) its start
/// point: Hit at distance 0, or Ignore that collider altogether (an emitter
/// mounted on a box sees past its mount).
enum class StartInColliders { UseGlobal = 0, Ignore = 1, Hit = 2 };

/// First thing a ray met. Empty (false) when nothing was hit. The references
/// read as null once their target is destroyed.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Ref<Rigidbody2D> rigidbody;  ///< the collider's body, or null for a static collider
    Vector2 point;               ///< world position of the hit
    Vector2 normal;              ///< unit surface normal at the hit (against a ray starting inside: −direction)
    float distance = 0.0f;       ///< from the origin to point, units
    float fraction = 0.0f;       ///< distance / the ray's length

    explicit operator bool() const { return static_cast<bool>(collider); }
    /// The collider's object, or nullptr.
    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

/// One caller's repeated ray (a beam cast every frame) and its last answer.
/// Physics2D::Raycast with a memo answers from it when the ray is bit for bit
/// the same and no collider on its mask was created, moved, resized or removed
/// across the ray since: the distance and point are then the ones a fresh cast
/// gives. Between colliders at exactly equal distances the one named may differ.
struct RaycastMemo {
    bool valid = false;
    Vector2 origin, direction;
    float distance = 0.0f;
    int layerMask = 0;
    QueryTriggers triggers = QueryTriggers::UseGlobal;
    bool hitTriggers = false;       ///< the world's trigger setting then
    bool startInColliders = false;  ///< whether the cast met a collider holding its start
    std::uint64_t epoch = 0;                             ///< world change count it was cast at
    std::uint64_t movesSeen = 0;                         ///< collider moves recorded when it was cast
    RaycastHit2D hit;
    const void* hitFixture = nullptr;  ///< the physics world's handle of hit's collider then
    /// A box (world units) along the ray past the hit that no collider but the
    /// hit one could be found in since movesSeen: a hit that moves farther
    /// within it needs no look for others on the way.
    bool clearValid = false;
    Vector2 clearLow, clearHigh;
};

class Physics2D {
public:
    static constexpr int AllLayers = -1;
    /// Ray length used when none is given (units).
    static constexpr float MAX_RAY_DISTANCE = 100000.0f;

    /// Closest collider on layerMask along the ray from origin in direction
    /// (any length, not zero) within distance units. Triggers count only when
    /// asked (or when queriesHitTriggers() and triggers = UseGlobal). A ray that
    /// starts inside a collider hits it at distance 0 while
    /// queriesStartInColliders() (the default) unless start says otherwise. Equal distances: the same
    /// collider wins every run. A zero,
    /// NaN or infinite direction, a NaN origin or a negative distance is refused
    /// with a warning and hits nothing.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = INFINITY,
                                int layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal,
                                StartInColliders start = StartInColliders::UseGlobal);

    /// The same ray as above, answered from memo when nothing it could meet changed.
    static RaycastHit2D Raycast(RaycastMemo& memo, Vector2 origin, Vector2 direction, float distance,
                                int layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal,
                                StartInColliders start = StartInColliders::UseGlobal);

    /// World gravity, units/s².
    static Vector2 gravity();
    static void setGravity(Vector2 g);
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
    static bool queriesStartInColliders();
    static void setQueriesStartInColliders(bool hit);

    /// Layer collisions (symmetric); take effect at the next step.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Mask of the layers that layer collides with.
    static int GetLayerCollisionMask(int layer);

    /// Reads the project settings file and applies it (gravity, layers,
    /// matrix, solver iterations, and the fixed step into Time). On failure logs
    /// an error naming the file, keeps the current settings and returns false.
    static bool LoadSettings(const std::string& path);
    /// The project's settings file inside the assets folder.
    static constexpr const char* SETTINGS_FILE = "project/physics.json";
    static void ApplySettings(const PhysicsSettings& settings);
    /// Current settings (gravity and matrix as changed since).
    static const PhysicsSettings& settings();

    /// Pushes every pending transform change to the world now (kinematic
    /// bodies still travel at the next step).
    static void SyncTransforms();
    /// One step of dt seconds with its callbacks, as the frame loop does it
    /// (tools and benchmarks that run without the loop).
    static void Simulate(float dt);
};
