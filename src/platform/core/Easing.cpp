// The standard easing curves (Penner's set). Each maps t in [0, 1] to a
// progress that starts at 0 and ends at 1; Back and Elastic overshoot.
#include <cmath>

#include "platform/core/Tween.h"

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float BACK_OVERSHOOT = 1.70158f;                     // ~10% overshoot
// About 2.595. Each half of the in-out curve covers half the distance, so it must overshoot by
// about 20% of its own share to reach the same 10% of the whole.
constexpr float BACK_OVERSHOOT_IN_OUT = BACK_OVERSHOOT * 1.525f;
constexpr float ELASTIC_PERIOD = 2.0f * PI / 3.0f;              // radians per unit of t
// Multiplied by 20t this gives one oscillation per 4.5 / 20 = 0.225 of t; ELASTIC_PERIOD with 10t
// gives one per 0.3.
constexpr float ELASTIC_PERIOD_IN_OUT = 2.0f * PI / 4.5f;

// Four parabolas of equal steepness that meet at 1. As 7.5625 is 2.75 squared, the first reaches 1
// at t = 1 / 2.75; the others are shifted to their own low points at 0.75, 0.9375 and 0.984375.
// For t = 0.5 the second applies: 7.5625 * 0.04545² + 0.75 = 0.7656.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inPow(float t, int power) { return std::pow(t, static_cast<float>(power)); }
float outPow(float t, int power) { return 1.0f - std::pow(1.0f - t, static_cast<float>(power)); }
float inOutPow(float t, int power) {
    // The factor 2^(power - 1) makes the first half end at 0.5: for power 3, 4 * 0.125. The second
    // half mirrors it, so t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(power - 1)) * std::pow(t, static_cast<float>(power))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(power)) / 2.0f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Both ends are returned exactly because some formulas miss them: InExpo at 0 would give
    // 2^-10, about 0.001. The limits also keep the square roots of the Circ curves from going
    // negative.
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * PI / 2.0f);
        case Ease::OutSine: return std::sin(t * PI / 2.0f);
        case Ease::InOutSine: return -(std::cos(PI * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return inPow(t, 2);
        case Ease::OutQuad: return outPow(t, 2);
        case Ease::InOutQuad: return inOutPow(t, 2);
        case Ease::InCubic: return inPow(t, 3);
        case Ease::OutCubic: return outPow(t, 3);
        case Ease::InOutCubic: return inOutPow(t, 3);
        case Ease::InQuart: return inPow(t, 4);
        case Ease::OutQuart: return outPow(t, 4);
        case Ease::InOutQuart: return inOutPow(t, 4);
        case Ease::InQuint: return inPow(t, 5);
        case Ease::OutQuint: return outPow(t, 5);
        case Ease::InOutQuint: return inOutPow(t, 5);
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        // Below zero until t = 1.70158 / 2.70158, about 0.63, so the value first moves away from
        // its target.
        case Ease::InBack: return (BACK_OVERSHOOT + 1.0f) * t * t * t - BACK_OVERSHOOT * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (BACK_OVERSHOOT + 1.0f) * u * u * u + BACK_OVERSHOOT * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = BACK_OVERSHOOT_IN_OUT;
            return t < 0.5f ? (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
        }
        case Ease::InElastic:
            // The offset 10.75 puts the sine at -1 for t = 1, as -0.75 * 2π/3 = -π/2, so the curve
            // arrives at 1.
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * ELASTIC_PERIOD);
        case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * ELASTIC_PERIOD) + 1.0f;
        case Ease::InOutElastic:
            // At t = 0.5 the sine is -1, since -1.125 * 2π/4.5 = -π/2, and both branches give 0.5;
            // changing 11.125 would break the join.
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * ELASTIC_PERIOD_IN_OUT)) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * ELASTIC_PERIOD_IN_OUT)) / 2.0f + 1.0f;
        case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce:
            // Each half runs the full bounce at double speed: t = 0.25 gives (1 - 0.7656) / 2 =
            // 0.117.
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached when ease matches no case above; progress is then linear.
    return t;
}
