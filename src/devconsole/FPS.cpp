/*
 * Sums one rate per frame and publishes the mean in VAL and on the label once the interval has run
 * out. The static calls reach the display through Instance, which start sets. ShowFPS also
 * switches counting back on after TurnOffFPSCalculation stopped it, while HideFPS leaves it
 * running.
 */
#include "devconsole/FPS.h"

#include <fmt/format.h>

#include "platform/core/Time.h"
#include "progress/PlayerPrefsWrapper.h"
#include "shell/ConsoleWindow.h"

void FPS::start() {
    Instance = this;
    timeleft = updateInterval;
    if (!ConsoleWindow::ShowFPS) HideFPS();
}

void FPS::onDestroy() {
    if (Instance == this) Instance.reset();
}

void FPS::update() {
    if (!IsFPSCountEnabled) return;
    const float dt = Time::unscaledDeltaTime();
    if (!(dt > 0.0f)) return;  // no real time passed: no rate to take
    timeleft -= dt;
    // Rates are averaged, not time: frames of 0.01 s and 0.03 s give (100 + 33.3) / 2 = 66.7, not
    // 2 / 0.04 = 50.
    accum += 1.0f / dt;
    frames += 1;
    if (timeleft > 0.0f || !Instance) return;
    VAL = accum / static_cast<float>(frames);
    if (fpsLabel && fpsLabel->gameObject().activeInHierarchy()) {
        fpsLabel->text = fmt::format("FPS: {:.2f}", VAL);
        fpsLabel->color = Color::white();
    }
    timeleft = updateInterval;
    accum = 0.0f;
    frames = 0;
}

void FPS::ShowFPS() {
    IsFPSCountEnabled = true;
    if (Instance && Instance->fpsHolder) Instance->fpsHolder->setActive(true);
}

void FPS::HideFPS() {
    if (Instance && Instance->fpsHolder) Instance->fpsHolder->setActive(false);
}

void FPS::TurnOnFPS() {
    PlayerPrefsWrapper::SetInt(FPS_VISIBLE, 1);
    if (Instance) Instance->gameObject().setActive(true);
}

// Counting goes on while the label is visible, as its text would otherwise freeze.
void FPS::TurnOffFPSCalculation() {
    if (Instance && !(Instance->fpsLabel && Instance->fpsLabel->gameObject().activeInHierarchy()))
        IsFPSCountEnabled = false;
}
