/*
 * Forwards the game's physics calls to the single PhysicsWorld and its settings. The query
 * switches are only written to the settings, while gravity and layer collisions must also be
 * pushed into the running simulation. A whole set of settings goes through ApplySettings, whether
 * read from a file or passed in.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/Log.h"
#include "platform/physics/internal/PhysicsWorld.h"

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                QueryTriggers triggers, StartInColliders start) {
    return PhysicsWorld::instance().raycast(origin, direction, distance, layerMask, triggers, start);
}

RaycastHit2D Physics2D::Raycast(RaycastMemo& memo, Vector2 origin, Vector2 direction, float distance, int layerMask,
                                QueryTriggers triggers, StartInColliders start) {
    return PhysicsWorld::instance().raycast(memo, origin, direction, distance, layerMask, triggers, start);
}

Vector2 Physics2D::gravity() { return PhysicsWorld::instance().settings().gravity; }

void Physics2D::setGravity(Vector2 g) {
    // A NaN let in here would spread to the velocity and position of the bodies gravity acts on.
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
        Log::warningf("Physics2D: gravity ({}, {}) refused (not finite)", g.x, g.y);
        return;
    }
    PhysicsWorld& w = PhysicsWorld::instance();
    // Gravity is held twice: gravity() reads the settings, while the simulation uses Box2D's own
    // copy, so both must change together.
    w.settings().gravity = g;
    w.world().SetGravity(b2Vec2(g.x, g.y));
}

bool Physics2D::queriesHitTriggers() { return PhysicsWorld::instance().settings().queriesHitTriggers; }
void Physics2D::setQueriesHitTriggers(bool hit) { PhysicsWorld::instance().settings().queriesHitTriggers = hit; }
bool Physics2D::queriesStartInColliders() { return PhysicsWorld::instance().settings().queriesStartInColliders; }
void Physics2D::setQueriesStartInColliders(bool hit) {
    PhysicsWorld::instance().settings().queriesStartInColliders = hit;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld& w = PhysicsWorld::instance();
    // The matrix records which layers do collide, the opposite of ignore, hence the negation here
    // and in GetIgnoreLayerCollision.
    w.settings().setCollision(layerA, layerB, !ignore);
    // Colliders already in the world were filtered by the old matrix and need judging again.
    w.refilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsWorld::instance().settings().collides(layerA, layerB);
}

int Physics2D::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer >= PhysicsSettings::LAYER_COUNT) return 0;
    // Bit n stands for layer n, so a layer that collides with all 32 gives -1, the same value as
    // AllLayers.
    return static_cast<int>(PhysicsWorld::instance().settings().collisionMatrix[layer]);
}

bool Physics2D::LoadSettings(const std::string& path) {
    std::optional<PhysicsSettings> s = PhysicsSettings::LoadFile(path);
    // Nothing has been applied at this point, so a failed load leaves the current settings whole.
    if (!s) return false;
    ApplySettings(*s);
    return true;
}

void Physics2D::ApplySettings(const PhysicsSettings& settings) { PhysicsWorld::instance().applySettings(settings); }

const PhysicsSettings& Physics2D::settings() { return PhysicsWorld::instance().settings(); }

void Physics2D::SyncTransforms() { PhysicsWorld::instance().syncTransforms(false, 0.0f); }

void Physics2D::Simulate(float dt) { PhysicsWorld::instance().step(dt); }
