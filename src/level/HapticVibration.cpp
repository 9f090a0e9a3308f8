#include "level/HapticVibration.h"

#include <cstdint>
#include <vector>

#include "level/AndroidVibrator.h"
#include "level/InputController.h"
#include "platform/input/Haptics.h"
#include "progress/Helper.h"
#include "shell/SettingsWindow.h"

namespace {
/// A death: one short, firm buzz (ms).
constexpr std::int64_t HEAVY_IMPACT_MS = 20;
/// Reaching the end point: three rising buzzes of 30, 70 and 50 ms after pauses of 0, 30 and 70 ms.
const std::vector<std::int64_t> SUCCESS_PATTERN = {0, 30, 30, 70, 70, 50};
/// The pattern plays once.
constexpr int NO_REPEAT = -1;

/// A pad's rumble: heavy and light motor strengths (0 … 1) and milliseconds.
struct Rumble {
    float low, high;
    int milliseconds;
};
constexpr Rumble LIGHT_RUMBLE{0.15f, 0.35f, 60};
constexpr Rumble MEDIUM_RUMBLE{0.45f, 0.6f, 150};
constexpr Rumble DEATH_RUMBLE{0.9f, 0.8f, 250};

bool vibrationOn() {
    return HapticVibration::VibrationEnabled && SettingsWindow::GetVibration() == SettingsWindow::Value::On;
}
bool touch() { return InputController::CurrentControlSchemeIsTouch; }

void rumble(const Rumble& r) {
    if (PadRumble* pads = Haptics::pads()) pads->rumblePads(r.low, r.high, r.milliseconds);
}
}  // namespace

void HapticVibration::TriggerSelection() {
    if (vibrationOn() && touch()) ++SelectionCount;
}

void HapticVibration::TriggerLightImpact() {
    if (!vibrationOn()) return;
    if (touch()) ++LightImpactCount;
    else rumble(LIGHT_RUMBLE);
}

void HapticVibration::TriggerHeavyImpact() {
    if (!vibrationOn()) return;
    if (!touch()) {
        rumble(DEATH_RUMBLE);
        return;
    }
    ++HeavyImpactCount;
    if (Helper::IsAndroid()) AndroidVibrator::Vibrate(HEAVY_IMPACT_MS);
}

void HapticVibration::TriggerSuccess() {
    if (!vibrationOn()) return;
    if (!touch()) {
        rumble(MEDIUM_RUMBLE);
        return;
    }
    ++SuccessCount;
    if (Helper::IsAndroid()) AndroidVibrator::Vibrate(SUCCESS_PATTERN, NO_REPEAT);
}
