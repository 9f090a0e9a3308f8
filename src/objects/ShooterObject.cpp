/*
 * Runs a turret that fires pooled projectiles on a repeating timer, and builds it from its level
 * map settings. Each timer tick calls shoot(), which tests whether firing is allowed and starts a
 * short charge; _shoot() then launches a projectile, and resetTrackingLineProperties() ends the
 * charge if there is an aim line. A second timer looks for the player and can restart the first.
 * The timers share isInsideHitArea, lastSawPlayerAt and lastShotAt. The second half makes the
 * turret, its aim line and its pools, and describes the settings and operations a map may use.
 */
#include "objects/ShooterObject.h"

#include <cmath>

#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "levelfiles/LevelBuild.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "level/LevelLook.h"
#include "level/LevelSetup.h"
#include "objects/LookAtObject.h"
#include "objects/ObjectBuild.h"
#include "objects/ObjectLooks.h"
#include "objects/PoolManager.h"
#include "objects/ShootingObject.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace {
// These names are the keys by which timers are cancelled, so scheduling and cancelling must use
// the same constant. Only the shoot and sight timers are cancelled here; a charge that has begun
// runs on through firing and the line reset.
const char* const SHOOT_CALL = "shoot";
const char* const FIRE_CALL = "_shoot";
const char* const SIGHT_CALL = "checkIfPlayerIsSeen";
const char* const RESET_LINE_CALL = "resetTrackingLineProperties";

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}
}  // namespace

// Needs trackingLine, angleRestriction and the settings to be in place already. The colours are
// read from the line here because the charge and the fade later overwrite them and must be able to
// return to the original.
void ShooterObject::awake() {
    isInsideHitArea = false;
    if (LineRenderer* line = trackingLine.get()) {
        trackingLineColor = line->startColor();
        trackingLineOffColor = withAlpha(trackingLineColor, 0.0f);
        drawTrackingLine(true);
    }
    if (angleRestriction) angleRestriction->turnSpeed = AIM_TURN_SPEED;
    // This must come before startShooting(), which hands the current intervalDelay to the timer; a
    // later change would not reach a timer already running.
    if (shootIfPlayerIsSeen) {
        speed = SEEING_SPEED;
        intervalDelay = SEEING_INTERVAL;
    }
    startShooting(initialDelay);
    // A turret with a hit area starts outside it and waits for OnEnterHitArea(). One without
    // counts as inside for good, so shoot() needs a single test for both kinds.
    if (hitAreaEnabled)
        OnExitHitArea();
    else
        isInsideHitArea = true;
    if (shootIfPlayerIsSeen && isInsideHitArea) startSightTest();
}

// Starts the attempts afresh: with firstAfter 1 and intervalDelay 1 they come 1, 2, 3 seconds from
// now. Cancelling first keeps a restart from leaving two timers running. The callback holds a Ref,
// not a bare this, and does nothing once the turret is gone.
void ShooterObject::startShooting(float firstAfter) {
    cancelInvoke(SHOOT_CALL);
    Ref<ShooterObject> self(this);
    invokeRepeating(SHOOT_CALL, [self] {
        if (self) self->shoot();
    }, firstAfter, intervalDelay);
}

void ShooterObject::startSightTest() {
    cancelInvoke(SIGHT_CALL);
    Ref<ShooterObject> self(this);
    invokeRepeating(SIGHT_CALL, [self] {
        if (self) self->checkIfPlayerIsSeen();
    }, PLAYER_CHECK_INTERVAL, PLAYER_CHECK_INTERVAL);
}

// Sight needs the player inside the aiming sector, if there is one, and nothing nearer on the
// tested layers. The ray is as long as the distance to the player and its first hit must be the
// player's own object, so a wall in between blocks it.
void ShooterObject::checkIfPlayerIsSeen() {
    PlayerController* player = PlayerController::Instance;
    if (!player) return;
    const Vector2 from(transform().position());
    const Vector2 v = Vector2(player->transform().position()) - from;
    if (angleRestriction && !angleRestriction->isWithinLimit(v)) return;
    const LevelController* level = LevelController::Instance;
    const int mask = level ? static_cast<int>(level->playerSeenLayerMask) : Physics2D::AllLayers;
    // At zero distance there is no direction to cast along, so this check ends without a sighting.
    if (v.magnitude() <= 0.0f) return;
    const RaycastHit2D hit = Physics2D::Raycast(from, v.normalized(), v.magnitude(), mask);
    if (!hit || hit.gameObject() != &player->gameObject()) return;
    // A turret that has been idle longer than its interval fires on sight instead of waiting for
    // the next tick. With an interval of 1.3 and the last shot at 5.0 s, a sighting at 6.0 s
    // leaves the timer alone, while one at 7.0 s restarts it with no delay.
    if (Time::time() > lastShotAt + intervalDelay) startShooting(0.0f);
    lastSawPlayerAt = Time::time();
}

// One attempt to fire. A refused attempt simply returns and the timer keeps running, so shooting
// resumes at a later tick once the conditions hold. They are tested only here: after the charge
// starts, _shoot() does not ask again.
void ShooterObject::shoot() {
    const float now = Time::time();
    if (!isInsideHitArea) return;
    // The sighting stays good for a while after the player is lost. With a window of one second, a
    // player last seen at 10.0 s still draws fire at 10.9 s but not at 11.1 s.
    if (shootIfPlayerIsSeen && now > lastSawPlayerAt + DISABLE_AFTER_NOT_SEEEN) return;
    if (PlayerController::IsDead || PlayerController::EndPointReached) return;
    if (LineRenderer* line = trackingLine.get()) {
        line->setWidthMultiplier(CHARGE_WIDTH);
        line->setStartColor(withAlpha(trackingLineColor, CHARGE_ALPHA));
        line->setEndColor(withAlpha(trackingLineColor, CHARGE_ALPHA));
        // Aiming stops during the charge so that the shot follows the line the player was shown.
        // It is done only when there is a line, because resetTrackingLineProperties(), which turns
        // aiming on again, is scheduled only then.
        if (angleRestriction) angleRestriction->setEnabled(false);
    }
    Ref<ShooterObject> self(this);
    invoke(FIRE_CALL, [self] {
        if (self) self->_shoot();
    }, PRE_CHARGE_UP_TIME);
}

void ShooterObject::_shoot() {
    PoolManager* pool = poolManager.get();
    // Without a pool, or if the pool gives no ShootingObject, nothing is launched, yet the shot
    // time and the line reset below still go ahead, so the turret does not stay frozen in its
    // charge.
    auto* shot = pool ? dynamic_cast<ShootingObject*>(pool->retrieveObject()) : nullptr;
    if (shot) {
        so = shot;
        Transform& t = shot->transform();
        t.setRotationZ(transform().rotationZ());
        t.setLocalScale({scale, scale, scale});
        t.setPosition(transform().position());
        // The body gets the same pose as the transform, so that a reused projectile does not keep
        // the position or rotation of its last flight. The velocity follows t.right(), which is
        // the aim direction only because the rotation was set above.
        if (Rigidbody2D* body = shot->rigid.get()) {
            body->setPosition(Vector2(transform().position()));
            body->setRotation(transform().rotationZ());
            body->setVelocity(t.right() * speed);
        }
        shot->setSpeedAndTurn(speed, turnSpeed);
        // Activation comes last, when pose, velocity, speed and homing are all set; pooled
        // projectiles are created inactive.
        shot->gameObject().setActive(true);
    }
    lastShotAt = Time::time();
    if (trackingLine) {
        Ref<ShooterObject> self(this);
        invoke(RESET_LINE_CALL, [self] {
            if (self) self->resetTrackingLineProperties();
        }, POST_CHARGE_UP_TIME);
    }
}

void ShooterObject::resetTrackingLineProperties() {
    LineRenderer* line = trackingLine.get();
    if (!line) return;
    line->setWidthMultiplier(REST_WIDTH);
    line->setStartColor(trackingLineColor);
    line->setEndColor(trackingLineColor);
    if (angleRestriction) angleRestriction->setEnabled(true);
}

// Angles are compared with the one last drawn, not with the last frame, so slow turning adds up
// until it passes the small threshold. Past that, a redraw waits for the interval to run out
// unless the turn exceeds the jump threshold, which saves a ray cast on most small movements.
bool ShooterObject::lineRedrawDue(float angleDiff, float now) const {
    const float d = std::fabs(angleDiff);
    return d > LINE_UPDATE_ANGLE_DIFF && (now > lastUpdatedLineAt + LINE_UPDATE_INTERVAL || d > LINE_UPDATE_ANGLE_JUMP);
}

void ShooterObject::drawTrackingLine(bool forced) {
    LineRenderer* line = trackingLine.get();
    if ((hitAreaEnabled && !isInsideHitArea) || !line) return;
    const float angle = transform().rotationZ();
    if (!forced && !lineRedrawDue(lastAngleAtLineDrawn - angle, Time::time())) return;
    const LevelController* level = LevelController::Instance;
    // With no level the mask is empty, so the ray hits nothing and the line gets its full length.
    const int mask = level ? static_cast<int>(level->laserHitLayerMask) : 0;
    const Vector2 from(line->transform().position());
    // A turret set into a block aims out of it: the block it starts in does not end the line.
    const RaycastHit2D hit = Physics2D::Raycast(from, transform().right(), TRACKING_LINE_LENGTH, mask,
                                                QueryTriggers::UseGlobal, StartInColliders::Ignore);
    const float length = hit ? Vector2::Distance(from, hit.point) : TRACKING_LINE_LENGTH;
    if (line->positionCount() < 2) line->setPositionCount(2);
    line->setPosition(0, {0.0f, 0.0f, 0.0f});
    // The points are in the line object's own space, where +x is the aim direction, so only the
    // length has to be worked out and the line turns with the turret between redraws.
    line->setPosition(1, {length, 0.0f, 0.0f});
    lastUpdatedLineAt = Time::time();
    lastAngleAtLineDrawn = angle;
    ++lineRedraws;
}

void ShooterObject::lateUpdate() { drawTrackingLine(false); }

// Shooting itself needs no restart, since its timer runs on outside the area and the flag alone
// lets the next attempt through. Only the sight test was cancelled on leaving.
void ShooterObject::OnEnterHitArea() {
    isInsideHitArea = true;
    if (shootIfPlayerIsSeen) startSightTest();
}

// Also called from awake() to put a turret with a hit area into its waiting state. The flag stops
// further attempts; a turret that fires on sight also drops its sight test and fades its line out.
void ShooterObject::OnExitHitArea() {
    isInsideHitArea = false;
    if (!shootIfPlayerIsSeen) return;
    cancelInvoke(SIGHT_CALL);
    LineRenderer* line = trackingLine.get();
    if (!line) return;
    Ref<LineRenderer> ref(line);
    const Color on = trackingLineColor;
    const Color off = trackingLineOffColor;
    // The getter and setter share this progress value, which has to outlive the function because
    // the tween runs on after it returns. The colours are copied for the same reason, and the Ref
    // ends the effect if the line is destroyed midway.
    auto t = std::make_shared<float>(0.0f);
    Tweens::To([t] { return *t; },
               [t, ref, on, off](float v) {
                   *t = v;
                   if (!ref) return;
                   ref->setStartColor(Color::Lerp(on, off, v));
                   ref->setEndColor(Color::Lerp(on, off, v));
               },
               1.0f, FADE_TIME)
        .setEase(Ease::InOutBack)
        .setTarget(static_cast<const Object*>(line));
}

// ---------------------------------------------------------------- map class

namespace {

/// Turret and projectile sizes (units) and looks.
constexpr float TURRET_SIZE = 2.0f;
constexpr float BARREL_LENGTH = 1.6f;
constexpr float BARREL_WIDTH = 0.6f;
constexpr float MISSILE_LENGTH = 1.2f;
constexpr float MISSILE_WIDTH = 0.6f;
constexpr float BLADE_SIZE = 1.4f;
/// The tracking line before its width multiplier: 0.42 units at rest (× 0.3), 0.7 while charging (× 0.5).
constexpr float TRACKING_WIDTH = 1.4f;
// At 100 units/s, 0.4 seconds of smoke makes a trail 40 units long.
constexpr float SMOKE_TIME = 0.4f;  ///< seconds a smoke trail lingers
constexpr Color SMOKE{0.85f, 0.85f, 0.9f, 0.6f};
constexpr float HIT_SIZE = 1.6f;
constexpr Color HIT{1.0f, 0.9f, 0.4f, 1.0f};
/// Projectiles and hit flashes made when a level starts.
constexpr int HIT_POOL_SIZE = 4;

// Makes one inactive projectile for the pool, built to point along local +x because _shoot() sends
// it along its right axis. Gravity and physics rotation are off, so neither bends the flight that
// _shoot() sets.
GameObject* makeProjectile(ShootingObject::OutAudio kind) {
    GameObject* obj = GameObject::Create(kind == ShootingObject::OutAudio::Blade ? "Blade Shot" : "Missile");
    obj->setActive(false);
    obj->setLayer(LayerMask::NameToLayer("Obstacle"));
    obj->setTag(kind == ShootingObject::OutAudio::Blade ? "Blade" : "Missile");
    auto* body = obj->addComponent<Rigidbody2D>();
    body->setGravityScale(0.0f);
    body->setFreezeRotation(true);
    // A fast projectile could otherwise skip past thin colliders: at 100 units/s, a physics step
    // of 0.02 s would cover 2 units, more than the missile's length of 1.2.
    body->setCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    auto* shot = obj->addComponent<ShootingObject>();
    shot->outAudio = kind;
    shot->rigid = body;
    if (kind == ShootingObject::OutAudio::Blade) {
        LevelSetup::addHazardCollider(*obj, "Blade", {BLADE_SIZE, BLADE_SIZE});
        // Picks up the collider that addHazardCollider() has just put on the object, so it must
        // follow that call.
        shot->coll2d = obj->getComponent<Collider2D>();
        LevelLook::dressHazard(*obj, "Blade", {BLADE_SIZE, BLADE_SIZE});
        shot->hasTrail = false;
    } else {
        shot->coll2d = obj->addComponent<BoxCollider2D>(Vector2{MISSILE_LENGTH, MISSILE_WIDTH});
        GameObject* smoke = GameObject::Create("Smoke");
        smoke->transform().setParent(&obj->transform(), false);
        // Half the length behind the centre, at x = -0.6, which is the tail of the missile.
        smoke->transform().setLocalPosition({-MISSILE_LENGTH * 0.5f, 0.0f, 0.0f});
        auto* trail = smoke->addComponent<TrailRenderer>();
        trail->setTime(SMOKE_TIME);
        trail->setStartWidth(MISSILE_WIDTH);
        trail->setEndWidth(0.0f);
        trail->setStartColor(SMOKE);
        trail->setEndColor(withAlpha(SMOKE, 0.0f));
        shot->trail = trail;
        GameObject* look = GameObject::Create("Look");
        look->transform().setParent(&obj->transform(), false);
        look->transform().setLocalEulerAngles({0.0f, 0.0f, -90.0f});  // the triangle's point along +x
        auto* s = look->addComponent<SpriteRenderer>();
        s->setShape(SpriteShape::Triangle);
        // The size applies before the quarter turn above: 0.6 wide and 1.2 high becomes 1.2 along
        // x and 0.6 along y, matching the box collider.
        s->setSize({MISSILE_WIDTH, MISSILE_LENGTH});
        s->setColor(ObjectLooks::HAZARD);
        shot->sr = s;
    }
    return obj;
}

GameObject* makeHitParticle() {
    GameObject* obj = GameObject::Create("Hit");
    obj->setActive(false);
    obj->addComponent<HitParticle>();
    auto* s = obj->addComponent<SpriteRenderer>();
    s->setShape(SpriteShape::Circle);
    s->setSize({HIT_SIZE, HIT_SIZE});
    s->setColor(HIT);
    return obj;
}

/// The level's pool of hit flashes, made by the first turret.
void ensureHitPool() {
    LevelController* level = LevelController::Instance;
    if (!level || level->poolHitParticle) return;
    GameObject* obj = GameObject::Create("Hit Particles");
    auto* pool = obj->addComponent<PoolManager>();
    pool->makeCopy = makeHitParticle;
    pool->initializedObject = HIT_POOL_SIZE;
    // The level keeps the pool's game object, not the component. It also marks the pool as made,
    // so later turrets return early above.
    level->poolHitParticle = obj;
}

// Assembles a turret while it is inactive. ShooterObject::awake() reads the line, the aim
// component and the settings, so all of them must be attached before the object is activated.
GameObject* build(const LevelObject& o, LevelBuild& build) {
    GameObject* obj = ObjectBuild::createInactive(o);
    obj->transform().setRotationZ(o.getFloat("angle"));
    GameObject* look = GameObject::Create("Look");
    look->transform().setParent(&obj->transform(), false);
    auto* base = look->addComponent<SpriteRenderer>();
    base->setShape(SpriteShape::Circle);
    base->setSize({TURRET_SIZE, TURRET_SIZE});
    base->setColor({0.3f, 0.3f, 0.38f, 1.0f});
    GameObject* barrel = GameObject::Create("Barrel");
    barrel->transform().setParent(&look->transform(), false);
    barrel->transform().setLocalPosition({BARREL_LENGTH * 0.5f, 0.0f, 0.0f});
    auto* b = barrel->addComponent<SpriteRenderer>();
    b->setSize({BARREL_LENGTH, BARREL_WIDTH});
    b->setColor(ObjectLooks::HAZARD);

    auto* shooter = obj->addComponent<ShooterObject>();
    shooter->speed = o.getFloat("speed");
    shooter->turnSpeed = o.getFloat("turnSpeed");
    shooter->initialDelay = o.getFloat("initialDelay");
    shooter->intervalDelay = o.getFloat("intervalDelay");
    shooter->scale = o.getFloat("scale");
    shooter->shootIfPlayerIsSeen = o.getBool("shootIfPlayerIsSeen");
    shooter->hitAreaEnabled = o.getBool("hitAreaEnabled");

    if (o.getBool("trackingLine")) {
        GameObject* lineObj = GameObject::Create("Tracking Line");
        lineObj->transform().setParent(&obj->transform(), false);
        auto* line = lineObj->addComponent<LineRenderer>();
        // Needed because drawTrackingLine() gives its points in local space.
        line->setUseWorldSpace(false);
        line->setStartWidth(TRACKING_WIDTH);
        line->setEndWidth(TRACKING_WIDTH);
        line->setWidthMultiplier(ShooterObject::REST_WIDTH);
        // This becomes the resting colour: awake() reads it back from the line, and each charge
        // returns to it.
        const Color c = withAlpha(ObjectLooks::LASER_GLOW, ObjectLooks::INDICATOR_ALPHA);
        line->setStartColor(c);
        line->setEndColor(c);
        line->setPositionCount(2);
        shooter->trackingLine = line;
    }
    // Without aiming, angleRestriction stays null: the turret keeps its starting angle and sight
    // is not limited to a sector.
    if (o.getBool("aims")) {
        auto* aim = obj->addComponent<LookAtObject>();
        aim->allowRestriction = o.getBool("allowRestriction");
        aim->startAngle = o.getFloat("startAngle");
        aim->range = o.getFloat("range");
        shooter->angleRestriction = aim;
        // The target may come later in the map than this turret, so it is looked up in a deferred
        // step. That step holds a reference to the build and a plain pointer to the aim component,
        // and both must still exist when it runs. Id 0 means no target was chosen.
        if (const int id = o.getInt("target"); id != 0) build.later([&build, aim, id] { aim->lookAt = build.objectOf(id); });
    }
    ensureHitPool();
    // The pool sits on an object of its own, not parented to the turret here, so it does not turn
    // with it.
    GameObject* poolObj = GameObject::Create(ObjectBuild::objectName(o) + " Projectiles");
    auto* pool = poolObj->addComponent<PoolManager>();
    // The map's choice is stored as a number and cast straight to the enum, so OUT_AUDIO_NAMES
    // must list its names in the order of the OutAudio values.
    const auto kind = static_cast<ShootingObject::OutAudio>(o.getInt("projectile"));
    pool->makeCopy = [kind] { return makeProjectile(kind); };
    pool->initializedObject = o.getInt("poolSize");
    shooter->poolManager = pool;
    return obj;
}

}  // namespace

// Describes the class to the level loader. The setting names must match the strings that build()
// reads. For a turret that fires on sight, awake() replaces the speed and intervalDelay given
// here.
ClassSchema ShooterObject::levelClass() {
    ClassSchema c{"ShooterObject", ShapeRule::RectangleOrPoint, 0, -1,
                  "a turret firing missiles or blades at the player (cause missile or blade)",
                  {floatSetting("angle", "0", "starting aim, degrees anticlockwise from +x"),
                   choiceSetting("projectile", nameTable(ShootingObject::OUT_AUDIO_NAMES), "what it fires"),
                   floatSetting("speed", "100", "projectile speed (units/s); 100 when shootIfPlayerIsSeen", 0.0f, 110.0f),
                   floatSetting("turnSpeed", "30", "homing gain: degrees per physics step at full sine; 0 flies straight",
                                -360.0f, 360.0f),
                   floatSetting("initialDelay", "1", "seconds before the first shot attempt", 0.0f),
                   floatSetting("intervalDelay", "1", "seconds between shot attempts; 1.3 when shootIfPlayerIsSeen", 0.05f),
                   floatSetting("scale", "1", "size of each projectile, times its drawn size", 0.01f, 10.0f),
                   flagSetting("shootIfPlayerIsSeen", "fire only while it saw the player within the last second"),
                   flagSetting("hitAreaEnabled", "active only between ShooterObject.OnEnterHitArea and OnExitHitArea"),
                   flagSetting("trackingLine", "draw the aim line that warns before each shot", true),
                   flagSetting("aims", "turn towards its target", true),
                   objectSetting("target", "what it aims at; the player when none"),
                   flagSetting("allowRestriction", "aim and see only inside a sector"),
                   floatSetting("startAngle", "0", "first edge of the sector, degrees anticlockwise from +x", -360.0f,
                                360.0f),
                   floatSetting("range", "360", "width of the sector (degrees)", 0.0f, 360.0f),
                   intSetting("poolSize", "10", "projectiles made when the level starts (more are made on demand)",
                              0.0f, 100.0f)}};
    c.stage = BuildStage::Objects;
    c.build = ::build;
    c.parentable = true;
    // Lets map events switch the turret on and off by name. An object without a ShooterObject is
    // passed over.
    c.operations.push_back({"OnEnterHitArea", "the player entered its hit area: it may shoot", [](GameObject& g) {
                                if (auto* s = g.getComponent<ShooterObject>()) s->OnEnterHitArea();
                            }});
    c.operations.push_back({"OnExitHitArea", "the player left its hit area: it stops", [](GameObject& g) {
                                if (auto* s = g.getComponent<ShooterObject>()) s->OnExitHitArea();
                            }});
    return c;
}
