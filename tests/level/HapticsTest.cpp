// Which haptics each feedback kind gives: the phone's vibrator in touch play
// on the phone build, the pads' rumble with a gamepad, nothing with vibration
// switched off.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "level/HapticVibration.h"
#include "level/InputController.h"
#include "platform/input/Haptics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Vibrator.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "shell/SettingsWindow.h"

namespace {
// Puts recorders in place of both outputs, the phone's vibrator and the pads' rumble, so a test
// can see which one a trigger reached and that the other stayed quiet.
class Haptic : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefsWrapper::ResetForTests();
        PlayerPrefs::ResetForTests();
        Helper::SetBuildProfile(Helper::BuildProfile::Phone());
        vibrator = std::make_shared<RecordingVibrator>();
        Vibrator::SetInstance(vibrator);
        // Haptics is given the address of a fixture member, so TearDown must take it away before
        // the fixture is destroyed.
        Haptics::setPads(&pads);
        HapticVibration::VibrationEnabled = true;
    }
    void TearDown() override {
        Haptics::setPads(nullptr);
        Vibrator::SetInstance(nullptr);
        Helper::ResetForTests();
        InputController::CurrentControlSchemeIsTouch = true;
        PlayerPrefsWrapper::ResetForTests();
        PlayerPrefs::ResetForTests();
    }
    // Fires the four kinds in a fixed order. The tests pick recorded calls by index, so a change
    // of order here changes what those indexes mean.
    static void everyKind() {
        HapticVibration::TriggerSelection();
        HapticVibration::TriggerLightImpact();
        HapticVibration::TriggerHeavyImpact();
        HapticVibration::TriggerSuccess();
    }
    std::shared_ptr<RecordingVibrator> vibrator;
    RecordingRumble pads;
};
}  // namespace

TEST_F(Haptic, TouchPlayBuzzesOnceForADeathAndThreeTimesAtTheEnd) {
    InputController::CurrentControlSchemeIsTouch = true;
    everyKind();
    // An ASSERT, because the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(vibrator->requests.size(), 2u);  // selection and light give nothing on the phone
    EXPECT_EQ(vibrator->requests[0], (std::vector<std::int64_t>{0, 20}));
    EXPECT_EQ(vibrator->requests[1], (std::vector<std::int64_t>{0, 30, 30, 70, 70, 50}));
    EXPECT_TRUE(pads.calls.empty());
}

TEST_F(Haptic, PadRumblesLightMediumAndStrong) {
    InputController::CurrentControlSchemeIsTouch = false;
    everyKind();
    // Selection leaves no call, so the indexes 0, 1 and 2 stand for light, heavy and success.
    ASSERT_EQ(pads.calls.size(), 3u);  // light (stars), death, success; nothing for a jump
    const auto& light = pads.calls[0];
    const auto& death = pads.calls[1];
    const auto& success = pads.calls[2];
    // Only the order of strength is fixed, light below success below death, so the figures can be
    // tuned without touching this test.
    EXPECT_LT(light.low, success.low);
    EXPECT_LT(success.low, death.low);
    EXPECT_LT(light.milliseconds, death.milliseconds);
    EXPECT_TRUE(vibrator->requests.empty());
}

TEST_F(Haptic, NothingWithVibrationSwitchedOff) {
    // Goes through the stored setting, while SetUp left VibrationEnabled true, so the preference
    // alone has to silence both outputs.
    PlayerPrefsWrapper::SetInt(SettingsWindow::SETTINGS_VIBRATION, static_cast<int>(SettingsWindow::Value::Off));
    // Touch play would reach the vibrator and pad play the rumble, so both schemes are needed to
    // show that each is silent.
    for (bool touch : {true, false}) {
        InputController::CurrentControlSchemeIsTouch = touch;
        everyKind();
    }
    EXPECT_TRUE(pads.calls.empty());
    EXPECT_TRUE(vibrator->requests.empty());
}
