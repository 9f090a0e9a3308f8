#include "level/PlayerEyes.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ShapeMesh.h"
#include "platform/render/SpriteRenderer.h"

namespace {
// Proportions of the face, as fractions of the body's side.
constexpr float EYE_RADIUS = 0.17f;
constexpr float PUPIL_RADIUS = 0.085f;
constexpr float EYE_HEIGHT = 0.14f;      ///< above the body's centre
constexpr float NEAR_EYE_X = 0.30f;      ///< ahead of the centre, towards the facing side
constexpr float FAR_EYE_X = -0.04f;
/// How far a pupil moves from its eye's centre at full gaze (fraction of the side).
constexpr float PUPIL_TRAVEL = 0.07f;
/// Gaze straight ahead while standing: eyes that look where the player will run.
constexpr float RESTING_GAZE_X = 0.6f;
/// Below this speed (units/s) the player counts as standing still along that axis.
constexpr float STILL_SPEED = 0.05f;
}  // namespace

void PlayerEyes::awake() {
    body_ = getComponent<Rigidbody2D>();
    sprite_ = getComponent<SpriteRenderer>();
}

void PlayerEyes::lateUpdate() {
    const Vector2 v = body_ ? body_->velocity() : Vector2{};
    if (std::fabs(v.x) > STILL_SPEED) facing_ = v.x > 0.0f ? 1.0f : -1.0f;
    const float ahead = std::fabs(v.x) > STILL_SPEED ? Mathf::Clamp01(std::fabs(v.x) / fullGazeSpeedX) : 0.0f;
    gaze_.x = RESTING_GAZE_X + (1.0f - RESTING_GAZE_X) * ahead;
    gaze_.y = std::fabs(v.y) > STILL_SPEED ? Mathf::Clamp(v.y / fullGazeSpeedY, -1.0f, 1.0f) : 0.0f;
}

void PlayerEyes::draw(WorldDrawContext& ctx) {
    if (sprite_ && !sprite_->enabled()) return;
    const Vector2 centre = transform().position();
    const float s = bodySize;
    ShapeMesh mesh;
    const float eyeR = EYE_RADIUS * s * ctx.pixelsPerUnit, pupilR = PUPIL_RADIUS * s * ctx.pixelsPerUnit;
    // The gaze is a direction: keep its length at most 1 so diagonal looks stay inside the eye.
    Vector2 g{gaze_.x * facing_, gaze_.y};
    if (g.magnitude() > 1.0f) g = g.normalized();
    for (float x : {NEAR_EYE_X, FAR_EYE_X}) {
        const Vector2 eye = ctx.worldToDevice.apply(centre + Vector2{x * facing_ * s, EYE_HEIGHT * s});
        mesh.addDisc(eye, eyeR, ShapeMesh::segmentsFor(eyeR), white, white);
        const Vector2 look = ctx.worldToDevice.applyVector(g * (PUPIL_TRAVEL * s));
        mesh.addDisc(eye + look, pupilR, ShapeMesh::segmentsFor(pupilR), pupil, pupil);
    }
    mesh.flush(ctx.device);
}
