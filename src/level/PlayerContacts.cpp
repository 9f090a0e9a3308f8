// What the player's body touching something does: ground and wall contacts,
// riding moving platforms and walls, death by hazards and the end point.
#include <cmath>

#include "level/HapticVibration.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/EventListeners.h"
#include "shell/PellimoreStatsManager.h"

namespace {
const char* const STOP_HUGGING_CALL = "stoppedWallHugging";
/// Points closer than this count as equal (units).
constexpr float SAME_POINT = 0.00001f;
/// Vertical speed (units/s) up to which a player in a lasting contact counts as
/// resting on it: the rise the ground test itself treats as leaving the ground.
constexpr float RESTING_SPEED = 0.1f;

bool samePoint(Vector3 a, Vector3 b) { return Vector2::Distance(Vector2(a), Vector2(b)) < SAME_POINT; }
}  // namespace

bool PlayerController::wallTest(Collider2D* wall) const {
    if (!wall) return false;
    const Bounds c = wall->bounds();
    const Bounds b = colliderBounds();
    const float ix = InputController::InputValue.x;
    const bool pushesTowards = (ix > 0.0f && c.center.x > b.center.x) || (ix < 0.0f && c.center.x < b.center.x);
    return c.extents.y > b.extents.y && c.min().y < b.max().y && c.max().y > b.min().y && pushesTowards;
}

void PlayerController::onCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject) return;
    const int layer = collision.gameObject->layer();
    if (layer == LevelController::LAYER_ENVIRONMENT) {
        checkIsGrounded(collision.collider);
        if (isGrounded) return;
        if (!wallTest(collision.collider)) return;
        cancelInvoke(STOP_HUGGING_CALL);
        const Vector2 point = collision.contacts.empty() ? Vector2(trans->position()) : collision.contacts.front().point;
        startedWallHugging(collision.collider, point);
    } else if (layer == LevelController::LAYER_OBSTACLE || layer == LevelController::LAYER_LASER) {
        die(&collision);
    } else if (layer == LevelController::LAYER_ENDPOINT) {
        reachedEndPoint(collision);
    }
}

void PlayerController::onCollisionStay2D(const Collision2D& collision) {
    if (!collision.gameObject || collision.gameObject->layer() != LevelController::LAYER_ENVIRONMENT) return;
    if (isGrounded || isHuggingWall) return;
    // Settled onto a body it already touches without a new contact (a lift that
    // pushed it up and stopped): resting there is standing, so Jump works.
    if (velocity().y <= RESTING_SPEED) {
        checkIsGrounded(collision.collider);
        if (isGrounded) return;
    }
    // A wall the player starts pushing against while already touching it.
    if (!wallTest(collision.collider)) return;
    cancelInvoke(STOP_HUGGING_CALL);
    const Vector2 point = collision.contacts.empty() ? Vector2(trans->position()) : collision.contacts.front().point;
    startedWallHugging(collision.collider, point);
}

void PlayerController::onCollisionExit2D(const Collision2D& collision) {
    if (!collision.gameObject || collision.gameObject->layer() != LevelController::LAYER_ENVIRONMENT) return;
    checkIsGrounded(nullptr);
    Collider2D* wall = huggedCollider.get();
    if (!isHuggingWall || !wall || collision.gameObject != &wall->gameObject()) return;
    const Bounds c = wall->bounds();
    const Bounds b = colliderBounds();
    if (c.min().y > b.max().y || c.max().y < b.min().y) {
        stoppedWallHugging();  // slid off its end
    } else {
        Ref<PlayerController> self(this);
        invoke(STOP_HUGGING_CALL, [self] {
            if (self) self->stoppedWallHugging();
        }, WALL_CONTACT_LOST_GRACE);
    }
}

// ---------------------------------------------------------------- death and the end

bool PlayerController::TimePassedAfterDeath(float secondPassed) { return Time::time() - DeadAt > secondPassed; }

void PlayerController::die(const Collision2D* coll) {
    // A second lethal contact in the same step would count the death twice.
    if (IsDead || EndPointReached) return;
    IsDead = true;
    DeadAt = Time::time();
    setPlayerActive(false);
    if (destroyedParticle) destroyedParticle->setActive(true);

    DeathCause = "other";
    if (!coll) {
        DeathCause = "fall";
        playSound("Fall Death");
        PellimoreStatsManager::DeathByFall();
    } else if (GameObject* other = coll->gameObject) {
        if (other->compareTag("Spike")) {
            DeathCause = "spike";
            playSound("Death Spike");
            PellimoreStatsManager::DeathBySpike();
        } else if (other->compareTag("Blade")) {
            DeathCause = "blade";
            playSound("Death Blade");
            PellimoreStatsManager::DeathBySaw();
        } else if (other->compareTag("Laser")) {
            DeathCause = "laser";
            playSound("Death Laser");
            PellimoreStatsManager::DeathByLaser();
        } else if (other->compareTag("Missile")) {
            DeathCause = "missile";
            playSound("Missile Hit");
            PellimoreStatsManager::DeathByMissile();
        }
    }
    HapticVibration::TriggerHeavyImpact();
    EventListeners::PlayerDied();
}

void PlayerController::reachedEndPoint(const Collision2D& coll) {
    if (IsDead || EndPointReached) return;
    Log::message("Reached Endpoint");
    EndPointReached = true;
    setPlayerActive(false);
    if (boxColl) boxColl->setEnabled(false);
    if (teleportOutParticle) teleportOutParticle->setActive(true);
    if (coll.gameObject) coll.gameObject->setActive(false);
    playSound("End Reached");
    HapticVibration::TriggerSuccess();
    EventListeners::LevelCompleted();
}

// ---------------------------------------------------------------- riding platforms and walls

void PlayerController::carryWithPlatform() {
    // Only while standing on it: once the player leaves it (a jump, a walk off
    // its end) it moves on its own, so a returning platform cannot drag it off a wall.
    Rigidbody2D* platform = isGrounded ? standingOnRigid.get() : nullptr;
    if (platform) {
        const Vector3 p = platform->transform().position();
        Collider2D* coll = standingOnColl.get();
        const Vector3 m = coll ? coll->bounds().max() : p;
        if (samePoint(m, standingOnLastMaxBounds) && samePoint(p, standingOnLastPos)) return;

        Vector3 offset = p - standingOnLastPos;
        offset.z = 0.0f;
        if (samePoint(offset, Vector3())) {
            // Turned or resized in place: follow its top-right corner.
            offset = m - standingOnLastMaxBounds;
            offset.z = 0.0f;
        }
        // A rising platform the player touches already lifts it through the contact
        // in the physics step; lifting it here too would throw it off the top.
        if (offset.y > 0.0f && coll && boxColl && boxColl->isTouching(*coll)) offset.y = 0.0f;
        const Vector2 body = rigid ? rigid->position() : Vector2(trans->position());
        offset = offset - (Vector3(Vector2(trans->position())) - Vector3(body));

        const float ix = InputController::InputValue.x;
        if (ix != 0.0f && ((ix > 0.0f && offset.x < 0.0f) || (ix < 0.0f && offset.x > 0.0f)))
            offset = offset + Vector3(velocity() * Time::deltaTime());

        shiftBody(Vector2(offset));
        standingOnLastPosOffset = offset;
        standingOnLastPos = p;
        standingOnLastMaxBounds = m;
        return;
    }
    if (isHuggingWall) {
        Collider2D* wall = huggedCollider.get();
        if (!wall) return;
        const Bounds now = wall->bounds();
        if (!samePoint(now.center, huggingWallBounds.center)) {
            // A moving wall carries the hugging player sideways only.
            shiftBody({now.center.x - huggingWallBounds.center.x, 0.0f});
            huggingWallBounds = now;
        }
    }
}
