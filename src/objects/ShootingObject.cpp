/*
 * Flies a pooled projectile, ends its flight at the first real hit and runs the fading flash left
 * there. onBeingVisible readies the reused object and schedules hide, fixedUpdate drives and
 * steers it, and both contact callbacks go through hitBy, which shows a flash and schedules hide
 * again without delay. isDestroyedByHit links these steps: a hit sets it, steering and later
 * contacts stop on it, and the next onBeingVisible clears it.
 */
#include "objects/ShootingObject.h"

#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace {
const char* const HIDE_CALL = "hide";
}

int ShootingObject::HitParticlesShown = 0;

// Call this before the projectile becomes visible, because onBeingVisible picks the lifetime from
// isHoming. A turn of exactly 0 means straight flight.
void ShootingObject::setSpeedAndTurn(float s, float t) {
    speed = s;
    turnSpeed = t;
    isHoming = t != 0.0f;
    if (PlayerController::Instance) playerTrans = &PlayerController::Instance->gameObject();
}

void ShootingObject::onBeingVisible() {
    // Undoes what hitBy switched off in the previous flight, since the same object is used again.
    isDestroyedByHit = false;
    if (sr) sr->setEnabled(true);
    if (coll2d) coll2d->setEnabled(true);
    // The old points go first, so the trail does not reappear with the last flight's streak.
    if (hasTrail && trail) {
        trail->clear();
        trail->setEnabled(true);
    }
    Ref<ShootingObject> self(this);
    invoke(HIDE_CALL, [self] {
        if (self) self->hide();
    }, isHoming ? HOMING_HIDE_AFTER : HIDE_AFTER);
    AudioService::instance().playSound(outAudio == OutAudio::Blade ? "Blade Shoot" : "Missile Shoot");
}

void ShootingObject::fixedUpdate() {
    Rigidbody2D* body = rigid.get();
    if (!body) return;
    body->setVelocity(transform().right() * speed);
    GameObject* player = playerTrans.get();
    if (!isHoming || isDestroyedByHit || !player) return;
    const Vector2 r = transform().right();
    // d points from the player to the projectile, so c is the sine of the angle from the heading
    // to directly away from the player. Heading (1, 0) with the player straight above gives d =
    // (0, -1) and c = -1, so e.z grows by turnSpeed and the nose turns up. A player exactly behind
    // gives c = 0 and no turn.
    const Vector2 d = (Vector2(transform().position()) - Vector2(player->transform().position())).normalized();
    const float c = r.x * d.y - r.y * d.x;
    Vector3 e = transform().localEulerAngles();
    e.z -= c * turnSpeed;
    transform().setLocalEulerAngles(e);
}

bool ShootingObject::fliesInto(const Collision2D& collision) const {
    // Without a contact point there is no normal to judge by, so the touch counts as a hit.
    if (collision.contacts.empty()) return true;
    // The flight it is given (the solver may already have taken the speed
    // into the other body away), against the other body's own motion.
    Vector2 closing = transform().right() * speed;
    // A body catching up from behind also hits: at speed 100 along the normal against a body doing
    // 120 the same way, closing is -20 along it.
    if (const Rigidbody2D* other = collision.rigidbody) closing = closing - other->velocity();
    // The normal points from the other body towards this one: heading along
    // it is leaving; grazing (square to it) still counts as a hit.
    return Vector2::Dot(closing, collision.contacts.front().normal) <= 0.0f;
}

void ShootingObject::onCollisionEnter2D(const Collision2D& collision) { hitBy(collision); }

void ShootingObject::onCollisionStay2D(const Collision2D& collision) { hitBy(collision); }

void ShootingObject::hitBy(const Collision2D& collision) {
    if (isDestroyedByHit) return;  // a second contact of the same step shows no second burst
    if (!fliesInto(collision)) return;
    // Drops the pending lifetime call; the one scheduled at the end takes its place.
    cancelInvoke(HIDE_CALL);
    if (Rigidbody2D* body = rigid.get()) {
        body->setVelocity({0.0f, 0.0f});
        body->setAngularVelocity(0.0f);
    }
    isDestroyedByHit = true;
    if (sr) sr->setEnabled(false);
    if (trail) trail->setEnabled(false);
    LevelController* level = LevelController::Instance;
    // The flash is optional: without a contact point, a level, a pool or a free particle the
    // projectile still ends normally.
    if (!collision.contacts.empty() && level && level->poolHitParticle) {
        if (auto* pool = level->poolHitParticle->getComponent<PoolManager>()) {
            if (PoolableObject* p = pool->retrieveObject()) {
                // Placed before it is activated, so it never shows at its previous spot.
                p->transform().setPosition({collision.contacts.front().point.x, collision.contacts.front().point.y, 0.0f});
                p->gameObject().setActive(true);
                ++HitParticlesShown;
            }
        }
    }
    Ref<ShootingObject> self(this);
    invoke(HIDE_CALL, [self] {
        if (self) self->hide();
    }, 0.0f);
}

void ShootingObject::hide() {
    gameObject().setActive(false);
    if (GameObject* burst = particleBurst.get()) burst->setActive(false);
    if (trail) trail->clear();
}

void HitParticle::onBeingVisible() { shownAt_ = Time::time(); }

void HitParticle::update() {
    const float age = Time::time() - shownAt_;
    if (auto* s = getComponent<SpriteRenderer>()) {
        Color c = s->color();
        // Fades linearly with age: 0.15 s into the 0.3 s lifetime alpha is 0.5.
        c.a = 1.0f - age / LIFETIME;
        s->setColor(c);
    }
    if (age >= LIFETIME) gameObject().setActive(false);
}
