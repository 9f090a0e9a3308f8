#include "level/HapticVibration.h"

#include "level/AndroidVibrator.h"
#include "level/InputController.h"
#include "progress/Helper.h"

namespace {
/// A death: one short, firm buzz (ms).
constexpr std::int64_t HEAVY_IMPACT_MS = 20;
/// Reaching the end point: three rising buzzes of 30, 70 and 50 ms after pauses of 0, 30 and 70 ms.
const std::vector<std::int64_t> SUCCESS_PATTERN = {0, 30, 30, 70, 70, 50};
/// The pattern plays once.
constexpr int NO_REPEAT = -1;

bool allowed() { return InputController::CurrentControlSchemeIsTouch && HapticVibration::VibrationEnabled; }
}  // namespace

void HapticVibration::TriggerSelection() {
    if (allowed()) ++SelectionCount;
}
void HapticVibration::TriggerLightImpact() {
    if (allowed()) ++LightImpactCount;
}
void HapticVibration::TriggerHeavyImpact() {
    if (!allowed()) return;
    ++HeavyImpactCount;
    if (Helper::IsAndroid()) AndroidVibrator::Vibrate(HEAVY_IMPACT_MS);
}
void HapticVibration::TriggerSuccess() {
    if (!allowed()) return;
    ++SuccessCount;
    if (Helper::IsAndroid()) AndroidVibrator::Vibrate(SUCCESS_PATTERN, NO_REPEAT);
}
