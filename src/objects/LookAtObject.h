#pragma once
// Turns its object about z towards a target (the player unless told),
// optionally only within a sector. The aiming part of lasers and shooters.
//
// The turn: s = sine of the signed angle from the object's right axis to the
// target; the angle changes by s × turnSpeed × (frame delta × 60) degrees, so
// at 60 frames per second it turns turnSpeed × s degrees a frame, fastest when
// the target is square to its aim and not at all straight ahead or behind.
// The sector and the turn both use world angles, so a turned parent cannot
// make the clamp and the sight test disagree.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class GameObject;
struct ClassSchema;

class LookAtObject : public Component {
public:
    /// Frames per second the turn gain is given for.
    static constexpr float GAIN_FRAME_RATE = 60.0f;

    Ref<GameObject> lookAt;          ///< what to look at; the player when unset at creation
    float turnSpeed = 10.0f;         ///< turning gain (degrees per frame at full sine)
    bool allowRestriction = false;   ///< keep the angle inside the sector
    float startAngle = 0.0f;         ///< first edge of the sector, degrees anticlockwise from +x
    float range = 360.0f;            ///< width of the sector, degrees anticlockwise from startAngle

    void awake() override;
    void update() override;
    /// One turn step with this frame's delta.
    void turn();
    /// Whether a world direction lies strictly inside the sector.
    bool isWithinLimit(Vector2 globalNormDir) const;

    /// The angle after a turn step, before it is set (tests): current world angle,
    /// sine to the target, delta seconds.
    float nextAngle(float current, float sine, float delta) const;

    static ClassSchema levelClass();
};
