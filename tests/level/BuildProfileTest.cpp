// The build profile chosen at start (--profile desktop|phone|tv) steers the
// platform predicates, and with them the phone's vibrator patterns.
#include <gtest/gtest.h>

#include <memory>

#include "level/HapticVibration.h"
#include "level/InputController.h"
#include "platform/services/Vibrator.h"
#include "progress/Helper.h"

namespace {

// Starts each test with a recording vibrator, touch control and vibration on, so that the profile
// a test picks is the only thing left to decide whether the phone buzzes.
class BuildProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        vibrator = std::make_shared<RecordingVibrator>();
        Vibrator::SetInstance(vibrator);
        InputController::CurrentControlSchemeIsTouch = true;
        HapticVibration::VibrationEnabled = true;
    }
    void TearDown() override {
        // Vibrator, Helper, InputController and HapticVibration hold static state that outlives
        // the fixture, so each is put back for the tests that follow.
        Vibrator::SetInstance(nullptr);
        Helper::ResetForTests();
        InputController::ResetStatics();
        HapticVibration::VibrationEnabled = true;
        // The trigger counts add up over calls, and the desktop test expects exactly 1.
        HapticVibration::ResetCounts();
    }
    static void use(const char* name) {
        // Named returns an empty optional for an unknown name. The assert then leaves this helper
        // before the dereference, but only the helper: the calling test runs on with the profile
        // it had.
        auto profile = Helper::BuildProfile::Named(name);
        ASSERT_TRUE(profile) << name;
        Helper::SetBuildProfile(*profile);
    }
    std::shared_ptr<RecordingVibrator> vibrator;
};

TEST_F(BuildProfileTest, EachProfileAnswersThePlatformPredicates) {
    // The television counts as an Android, touch and mobile device as well, so IsAndroidTV is the
    // only one of these predicates that tells it from the phone.
    struct Case { const char* name; bool android, standAlone, touch, mobile, tv; };
    for (const Case& c : std::vector<Case>{{"desktop", false, true, false, false, false},
                                           {"phone", true, false, true, true, false},
                                           {"tv", true, false, true, true, true}}) {
        use(c.name);
        EXPECT_EQ(Helper::IsAndroid(), c.android) << c.name;
        EXPECT_EQ(Helper::IsStandAlone(), c.standAlone) << c.name;
        EXPECT_EQ(Helper::IsTouchDevice(), c.touch) << c.name;
        EXPECT_EQ(Helper::IsMobilePlatform(), c.mobile) << c.name;
        EXPECT_EQ(Helper::IsAndroidTV(), c.tv) << c.name << ": the television check is asked again for a new profile";
        EXPECT_TRUE(Helper::IsLandscape()) << c.name;
    }
    EXPECT_EQ(Helper::BuildProfile::Named("console"), std::nullopt);
    EXPECT_EQ(Helper::BuildProfile::Named("Phone"), std::nullopt) << "names are exact";
}

TEST_F(BuildProfileTest, PhoneVibratesOnDeathAndCompletionOnly) {
    use("phone");
    HapticVibration::TriggerHeavyImpact();
    HapticVibration::TriggerSuccess();
    HapticVibration::TriggerSelection();
    HapticVibration::TriggerLightImpact();
    // Each pattern alternates waiting and buzzing in milliseconds, beginning with a wait. {0, 30,
    // 30, 70, 70, 50} starts at once, buzzes 30, rests 30, buzzes 70, rests 70 and buzzes 50.
    // Comparing the whole list also shows that selection and light impact asked for nothing.
    EXPECT_EQ(vibrator->requests,
              (std::vector<std::vector<std::int64_t>>{{0, 20}, {0, 30, 30, 70, 70, 50}}))
        << "a 20 ms buzz for a death, three buzzes of 30, 70 and 50 ms for the end point";
}

TEST_F(BuildProfileTest, NoVibrationOnDesktopWithAGamepadOrSwitchedOff) {
    use("desktop");
    HapticVibration::TriggerHeavyImpact();
    EXPECT_TRUE(vibrator->requests.empty()) << "the desktop has no vibrator";
    // The trigger is counted even when no vibration comes of it.
    EXPECT_EQ(HapticVibration::HeavyImpactCount, 1);
    use("phone");
    // From here the phone profile would allow a buzz, so first the control scheme and then the
    // switch is the one thing that holds it back.
    InputController::CurrentControlSchemeIsTouch = false;
    HapticVibration::TriggerSuccess();
    InputController::CurrentControlSchemeIsTouch = true;
    HapticVibration::VibrationEnabled = false;
    HapticVibration::TriggerHeavyImpact();
    // The request list is not cleared in between, so this covers both phone cases.
    EXPECT_TRUE(vibrator->requests.empty());
}

}  // namespace
