// Which haptics each feedback kind gives: the phone's vibrator in touch play,
// the pad's rumble with a gamepad, nothing with vibration switched off.
#include <gtest/gtest.h>

#include <vector>

#include "level/HapticVibration.h"
#include "level/InputController.h"
#include "platform/input/Haptics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerPrefsWrapper.h"
#include "shell/SettingsWindow.h"

namespace {
class Haptic : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefsWrapper::ResetForTests();
        PlayerPrefs::ResetForTests();
        Haptics::setDevice(&device);
        HapticVibration::VibrationEnabled = true;
    }
    void TearDown() override {
        Haptics::setDevice(nullptr);
        InputController::CurrentControlSchemeIsTouch = true;
        PlayerPrefsWrapper::ResetForTests();
        PlayerPrefs::ResetForTests();
    }
    static void everyKind() {
        HapticVibration::TriggerSelection();
        HapticVibration::TriggerLightImpact();
        HapticVibration::TriggerHeavyImpact();
        HapticVibration::TriggerSuccess();
    }
    RecordingHaptics device;
};
}  // namespace

TEST_F(Haptic, TouchPlayBuzzesOnceForADeathAndThreeTimesAtTheEnd) {
    InputController::CurrentControlSchemeIsTouch = true;
    everyKind();
    ASSERT_EQ(device.calls.size(), 2u);  // selection and light give nothing on the phone
    EXPECT_EQ(device.calls[0].kind, "vibrate");
    EXPECT_EQ(device.calls[0].pattern, std::vector<long long>{20});
    EXPECT_EQ(device.calls[1].kind, "pattern");
    EXPECT_EQ(device.calls[1].pattern, (std::vector<long long>{0, 30, 30, 70, 70, 50}));
    EXPECT_EQ(device.calls[1].repeat, -1);
}

TEST_F(Haptic, PadRumblesLightMediumAndStrong) {
    InputController::CurrentControlSchemeIsTouch = false;
    everyKind();
    ASSERT_EQ(device.calls.size(), 3u);  // light (stars), death, success; nothing for a jump
    for (const auto& c : device.calls) EXPECT_EQ(c.kind, "rumble");
    const auto& light = device.calls[0];
    const auto& death = device.calls[1];
    const auto& success = device.calls[2];
    EXPECT_LT(light.low, success.low);
    EXPECT_LT(success.low, death.low);
    EXPECT_LT(light.milliseconds, death.milliseconds);
}

TEST_F(Haptic, NothingWithVibrationSwitchedOff) {
    PlayerPrefsWrapper::SetInt(SettingsWindow::SETTINGS_VIBRATION, static_cast<int>(SettingsWindow::Value::Off));
    for (bool touch : {true, false}) {
        InputController::CurrentControlSchemeIsTouch = touch;
        everyKind();
    }
    EXPECT_TRUE(device.calls.empty());
}
