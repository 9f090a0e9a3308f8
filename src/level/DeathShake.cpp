/*
 * Polls the death flag each late frame: while the player lives, the shake is rearmed; the first
 * dead frame stamps the start time, and the following ones write a fading offset until the
 * duration is over.
 */
#include "level/DeathShake.h"

#include <cmath>

#include "level/PlayerController.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace {
// Two unrelated frequencies (Hz) give a jitter rather than a sway.
constexpr float SHAKE_HZ_X = 47.0f;
constexpr float SHAKE_HZ_Y = 39.0f;
}  // namespace

Vector2 DeathShake::offsetAt(float t) const {
    if (t < 0.0f || t >= DURATION) return {};
    const float fade = 1.0f - t / DURATION;
    const float a = AMPLITUDE_IN_PLAYER_HEIGHTS * playerHeight * fade;
    return {a * std::sin(2.0f * Mathf::PI * SHAKE_HZ_X * t), a * std::cos(2.0f * Mathf::PI * SHAKE_HZ_Y * t)};
}

void DeathShake::lateUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    if (!PlayerController::IsDead) {
        startedAt_ = -1.0f;
        finished_ = false;
        return;
    }
    if (finished_) return;
    const float now = Time::unscaledTime();
    if (startedAt_ < 0.0f) startedAt_ = now;
    const float t = now - startedAt_;
    cam->setDrawOffset(offsetAt(t));
    // offsetAt already returned zero for this t, so the picture is back in place before later
    // frames stop writing to it.
    if (t >= DURATION) finished_ = true;
}

void DeathShake::onDestroy() {
    if (Camera* cam = Camera::main()) cam->setDrawOffset({});
}
