#include "level/HapticVibration.h"

#include <vector>

#include "level/InputController.h"
#include "platform/input/Haptics.h"
#include "shell/SettingsWindow.h"

namespace {
// The phone's vibrator, milliseconds.
constexpr long long DEATH_BUZZ = 20;
/// Pause, buzz, pause, buzz, pause, buzz: three short buzzes.
const std::vector<long long> SUCCESS_PATTERN{0, 30, 30, 70, 70, 50};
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

/// The phone's vibrator in touch play, the pad's motors otherwise.
HapticsDevice* device(bool& touch) {
    touch = InputController::CurrentControlSchemeIsTouch;
    return vibrationOn() ? Haptics::device() : nullptr;
}

void rumble(const Rumble& r) {
    bool touch = false;
    if (HapticsDevice* d = device(touch); d && !touch) d->rumblePads(r.low, r.high, r.milliseconds);
}
}  // namespace

void HapticVibration::TriggerSelection() {
    if (vibrationOn() && InputController::CurrentControlSchemeIsTouch) ++SelectionCount;
}

void HapticVibration::TriggerLightImpact() {
    if (!vibrationOn()) return;
    if (InputController::CurrentControlSchemeIsTouch) ++LightImpactCount;
    rumble(LIGHT_RUMBLE);
}

void HapticVibration::TriggerHeavyImpact() {
    bool touch = false;
    HapticsDevice* d = device(touch);
    if (!vibrationOn()) return;
    if (touch) {
        ++HeavyImpactCount;
        if (d) d->vibrate(DEATH_BUZZ);
    } else {
        rumble(DEATH_RUMBLE);
    }
}

void HapticVibration::TriggerSuccess() {
    bool touch = false;
    HapticsDevice* d = device(touch);
    if (!vibrationOn()) return;
    if (touch) {
        ++SuccessCount;
        if (d) d->vibrate(SUCCESS_PATTERN, NO_REPEAT);
    } else {
        rumble(MEDIUM_RUMBLE);
    }
}
