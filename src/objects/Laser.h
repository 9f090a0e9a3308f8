#pragma once
// A beam from its object along the object's local up axis: a bright core and a
// glow (two lines), a box collider over the beam on the layer "Laser" (the part
// that kills), and, when asked, a cut at the first obstacle in its way.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics2D.h"

class BoxCollider2D;
class LineRenderer;
class LookAtObject;
class GameObject;
struct ClassSchema;

class Laser : public Component {
public:
    /// Texture offset wraps from above this to −this.
    static constexpr float TEXTURE_OFFSET_WRAP = 100.0f;
    /// The aiming part of a laser turns with this gain.
    static constexpr float AIM_TURN_SPEED = 4.0f;

    float length = 0.0f;  ///< beam length, local units
    Ref<LineRenderer> innerLR, outerLR, indicatorLR;
    BoxCollider2D* boxColl = nullptr;
    Ref<GameObject> laserHolderEnd;  ///< moved to the beam's end; optional
    /// Texture offset added per second (the flow of the beam); 1.2 is the old
    /// 0.02 a frame at 60 frames per second, now the same at any frame rate.
    float textureOffsetIncrementVal = 1.2f;
    bool hitObstacle = false;
    float lengthForHitObstacle = 100.0f;  ///< longest beam when cut at obstacles (units)
    Ref<LookAtObject> angleRestriction;

    float textureOffset() const { return texOffset; }
    float currentLength() const { return drawnLength; }

    void awake() override;
    void update() override;
    void lateUpdate() override;
    /// The collider takes the drawn length before the next physics step (a
    /// resize between two beams' ray casts would make every cast re-sync the world).
    void fixedUpdate() override;
    void onEnable() override;
    /// Re-measures and redraws the beam (nothing unless hitObstacle).
    void updateLengthBasedOnHitObstacle();
    void updateLength(float len);

    static ClassSchema levelClass();

private:
    float texOffset = 0.0f;
    float drawnLength = 0.0f;
    bool lengthDrawnOnce = false;
    bool colliderStale = false;
    /// The cut test, recast only when something on the mask moved across the beam.
    RaycastMemo obstacleRay;
    void applyColliderLength();
};

/// Keeps a laser's length up to date while the laser is off, so the warning
/// line ends where the beam will.
class LaserIndicatorObject : public Component {
public:
    Ref<Laser> laser;
    void lateUpdate() override;
};
