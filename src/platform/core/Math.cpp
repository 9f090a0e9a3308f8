/*
 * Moves a value towards a target like a critically damped spring, one time step per call, with the
 * caller keeping the velocity in between. The scalar and Vector3 versions take the same steps:
 * limit the distance, integrate with an approximate decay, then stop at the target if the step
 * went past it. The Vector2 version borrows the Vector3 one.
 */
#include "platform/core/Math.h"

namespace {
// Smallest smoothing time accepted, in seconds (a zero time would divide by zero).
constexpr float MIN_SMOOTH_TIME = 0.0001f;

// Decay factor of the critically damped spring over one step: a cheap,
// accurate approximation of exp(-omega * dt).
float dampingFactor(float omega, float deltaTime) {
    // With omega 20 and a step of 0.1, x is 2 and the result 1 / 6.8 = 0.147, against exp(-2) =
    // 0.135.
    float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    // Written as a negation so that a NaN step returns here too; velocity is left as it was.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(MIN_SMOOTH_TIME, smoothTime);
    float omega = 2.0f / smoothTime;
    float exp = dampingFactor(omega, deltaTime);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // With maxSpeed 10 and smoothTime 0.5 at most 5 units of distance pull on the value; the
    // infinite default sets no limit.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // output equals the target by now, so this sets the velocity to 0 and the next step starts
        // from rest.
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

Vector3 Mathf::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                          float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(MIN_SMOOTH_TIME, smoothTime);
    float omega = 2.0f / smoothTime;
    float exp = dampingFactor(omega, deltaTime);
    Vector3 change = current - target;
    Vector3 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float sqrLen = change.x * change.x + change.y * change.y + change.z * change.z;
    // Shortens the whole vector instead of clamping each axis, which keeps its direction.
    if (sqrLen > maxChange * maxChange) change = change / std::sqrt(sqrLen) * maxChange;
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never overshoot the target.
    Vector3 toTarget = originalTarget - current;
    Vector3 past = output - originalTarget;
    // A positive dot product means the step ended beyond the target along the line of travel; a
    // purely sideways offset gives 0 and is left alone.
    if (toTarget.x * past.x + toTarget.y * past.y + toTarget.z * past.z > 0.0f) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

Vector2 Mathf::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                          float maxSpeed) {
    // z is 0 in all the inputs and stays 0, so the trip through Vector3 loses nothing.
    Vector3 v3 = velocity;
    Vector3 out = SmoothDamp(Vector3(current), Vector3(target), v3, smoothTime, deltaTime, maxSpeed);
    velocity = v3;
    return out;
}
