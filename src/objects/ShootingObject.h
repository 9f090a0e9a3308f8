#pragma once
// A projectile: it flies straight or homes in on the player, bursts into a
// hit particle on its first contact and goes back to its pool. Homing turns by
// turnSpeed × sin(angle to the player) degrees per physics step, whatever the
// step's length.
#include "objects/PoolManager.h"

class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;

class ShootingObject : public PoolableObject {
public:
    enum class OutAudio { Missile = 0, Blade = 1 };
    static constexpr const char* OUT_AUDIO_NAMES[] = {"Missile", "Blade"};
    /// Seconds a straight-flying projectile lives.
    static constexpr float HIDE_AFTER = 4.0f;
    /// Seconds a homing projectile lives when it never hits anything: without a
    /// cap one circling a player out of reach would fly for the rest of the level.
    static constexpr float HOMING_HIDE_AFTER = 10.0f;

    Ref<Rigidbody2D> rigid;
    Ref<GameObject> particleBurst;
    bool hasTrail = true;
    Ref<TrailRenderer> trail;
    Ref<SpriteRenderer> sr;
    Ref<Collider2D> coll2d;
    /// It has hit something (named so apart from the engine's own isDestroyed()).
    bool isDestroyedByHit = false;
    bool isHoming = false;
    float speed = 0.0f;
    float turnSpeed = 0.0f;
    OutAudio outAudio = OutAudio::Missile;
    Ref<GameObject> playerTrans;

    void setSpeedAndTurn(float speed, float turnSpeed);
    void setAsNotHoming() { isHoming = false; }
    void hide();

    void onBeingVisible() override;
    void fixedUpdate() override;
    /// A contact stops the projectile once it flies into the other body: one it
    /// was fired out of (a block next to the turret) and flies away from is
    /// not a hit, until it turns back into it.
    void onCollisionEnter2D(const Collision2D& collision) override;
    void onCollisionStay2D(const Collision2D& collision) override;

    /// Hit particles shown so far in this run (all projectiles).
    static int HitParticlesShown;

private:
    bool fliesInto(const Collision2D& collision) const;
    void hitBy(const Collision2D& collision);
};

/// The short flash a projectile leaves where it hits; back to its pool after it fades.
class HitParticle : public PoolableObject {
public:
    static constexpr float LIFETIME = 0.3f;  ///< seconds
    void onBeingVisible() override;
    void update() override;

private:
    float shownAt_ = 0.0f;
};
