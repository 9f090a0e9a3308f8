#include "level/HapticVibration.h"

#include "level/InputController.h"

namespace {
bool allowed() { return InputController::CurrentControlSchemeIsTouch && HapticVibration::VibrationEnabled; }
}  // namespace

void HapticVibration::TriggerSelection() {
    if (allowed()) ++SelectionCount;
}
void HapticVibration::TriggerLightImpact() {
    if (allowed()) ++LightImpactCount;
}
void HapticVibration::TriggerHeavyImpact() {
    if (allowed()) ++HeavyImpactCount;
}
void HapticVibration::TriggerSuccess() {
    if (allowed()) ++SuccessCount;
}
