#pragma once
// A turret: it fires projectiles from its pool at a fixed interval, or only
// while it can see the player; a tracking line along its aim, cut at the
// first obstacle, thickens and fades in the 0.3 s before each shot while its
// aim freezes, and is restored 0.4 s after it. It can be limited to a hit area
// (OnEnterHitArea / OnExitHitArea, bound to a relay's events).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class LineRenderer;
class LookAtObject;
class PoolManager;
class ShootingObject;
struct ClassSchema;

class ShooterObject : public Component {
public:
    static constexpr float DISABLE_AFTER_NOT_SEEEN = 1.0f;  ///< s
    static constexpr float PLAYER_CHECK_INTERVAL = 0.5f;    ///< s
    static constexpr float TRACKING_LINE_LENGTH = 200.0f;   ///< units
    static constexpr float LINE_UPDATE_INTERVAL = 0.2f;     ///< s
    static constexpr float LINE_UPDATE_ANGLE_DIFF = 0.3f;   ///< degrees
    /// A turn larger than this redraws the line at once (degrees).
    static constexpr float LINE_UPDATE_ANGLE_JUMP = 3.0f;
    static constexpr float PRE_CHARGE_UP_TIME = 0.3f;       ///< s
    static constexpr float POST_CHARGE_UP_TIME = 0.4f;      ///< s
    /// A seeing turret's projectile speed (units/s) and shot interval (s).
    static constexpr float SEEING_SPEED = 100.0f;
    static constexpr float SEEING_INTERVAL = 1.3f;
    /// The aiming part of a turret turns with this gain.
    static constexpr float AIM_TURN_SPEED = 20.0f;
    /// Tracking line while charging and at rest: width multipliers and the charging alpha.
    static constexpr float CHARGE_WIDTH = 0.5f;
    static constexpr float REST_WIDTH = 0.3f;
    static constexpr float CHARGE_ALPHA = 0.2f;
    /// The line fades out over this long when the player leaves the hit area (s).
    static constexpr float FADE_TIME = 1.0f;

    float speed = 100.0f;
    float turnSpeed = 30.0f;
    float initialDelay = 1.0f;
    float intervalDelay = 1.0f;
    float scale = 1.0f;
    bool shootIfPlayerIsSeen = false;
    Ref<LookAtObject> angleRestriction;
    Ref<LineRenderer> trackingLine;
    bool hitAreaEnabled = false;
    Ref<PoolManager> poolManager;

    // State.
    Ref<ShootingObject> so;
    float lastShotAt = 0.0f;
    float lastSawPlayerAt = -9999.0f;
    bool isInsideHitArea = false;
    Color trackingLineColor;
    Color trackingLineOffColor;
    float lastUpdatedLineAt = 0.0f;
    float lastAngleAtLineDrawn = 0.0f;
    /// Tracking line redraws so far (tests).
    int lineRedraws = 0;

    void awake() override;
    void lateUpdate() override;
    void OnEnterHitArea();
    void OnExitHitArea();
    void shoot();
    void _shoot();
    void checkIfPlayerIsSeen();
    void resetTrackingLineProperties();
    void drawTrackingLine(bool forced);
    /// Whether an unforced redraw is due for a turn of angleDiff degrees at time now.
    bool lineRedrawDue(float angleDiff, float now) const;

    static ClassSchema levelClass();

private:
    void startShooting(float firstAfter);
    void startSightTest();
};
