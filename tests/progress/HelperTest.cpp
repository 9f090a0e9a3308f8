// Shared utilities: formatting, languages, screen predicates, delayed calls.
#include "ProgressFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

using HelperTest = ProgressTest;

TEST_F(HelperTest, FormattedTime) {
    struct Case { float seconds; bool forceMinute; const char* text; };
    // Rounding to whole milliseconds comes before the split into minutes, so 59.9996 s becomes
    // 60000 ms and reads 01:00:000, not 00:60:000. Without forceMinute the minutes appear only
    // when they are not zero after the hours are dropped, hence 00:250 for 3600.25 s.
    const std::vector<Case> cases = {
        {12.3456f, false, "12:346"}, {5.0f, true, "00:05:000"}, {75.5f, false, "01:15:500"},
        {3600.25f, false, "00:250"},  // whole hours are dropped
        {0.0625f, false, "00:062"},   // 62.5 ms rounds to the even count
        {0.0f, false, "00:000"},      {59.9996f, false, "01:00:000"}, {125.0f, true, "02:05:000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Helper::GetFormattedTime(c.seconds, c.forceMinute), c.text) << c.seconds;

    // The run time as the player sees it on the timer and the panels: always "mm:ss:fff".
    const std::vector<std::pair<float, const char*>> runTimes = {
        {0.0f, "00:00:000"},       {0.1875f, "00:00:188"},  // 187.5 ms: a half rounds to the even count
        {0.0625f, "00:00:062"},    {18.481f, "00:18:481"},  {59.999f, "00:59:999"},
        {59.9995f, "01:00:000"},   // the carry reaches the minutes
        {60.0f, "01:00:000"},      {61.001f, "01:01:001"},  {599.5f, "09:59:500"},
        {3599.999f, "59:59:999"},  {3599.9995f, "00:00:000"},  // rounds up to one hour; hours are dropped
        {3661.5f, "01:01:500"},
    };
    for (const auto& [seconds, text] : runTimes) EXPECT_EQ(Helper::GetFormattedTime(seconds, true), text) << seconds;
    LogCapture log;
    // NaN has no digits to show, so it reads as zero and leaves a warning in the log; the capture
    // has to be open before the call.
    EXPECT_EQ(Helper::GetFormattedTime(std::numeric_limits<float>::quiet_NaN(), false), "00:000");
    EXPECT_TRUE(log.contains(LogKind::Warning, "GetFormattedTime"));
}

TEST_F(HelperTest, TranslationWithPositionalParameters) {
    // Terms other than "Attempt" come back unchanged, so in the last check the placeholder sits in
    // the term itself and is still filled.
    Helper::SetTermLookup([](const std::string& term) {
        return term == "Attempt" ? std::string("{P0} of {P1}, again {P0}; {P2} stays") : term;
    });
    // Both uses of {P0} are replaced, while {P2} has no parameter at index 2 and stays as written.
    EXPECT_EQ(Helper::GetTranslationWithParams("Attempt", {"3", "World 2"}), "3 of World 2, again 3; {P2} stays");
    EXPECT_EQ(Helper::GetTranslationWithParams("Unknown {P0}", {"x"}), "Unknown x");
}

TEST_F(HelperTest, LanguageNamesByExactCode) {
    // A code must match whole and in the same case: "pt" does not find "pt-BR" and "EN" does not
    // find "en". No match gives an empty name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en", "English"}, {"fr", "Français"}, {"pt-BR", "Português"}, {"zh-CN", "简体中文"}, {"zh-TW", "繁体中文"},
        {"ja", "日本語"},   {"th", "ภาษาไทย"},   {"tr", "Türkçe"},      {"nb", "norsk"},
        {"pt", ""},        {"EN", ""},         {"zh", ""},            {"", ""},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(Helper::GetLanguageNameInNativeTerm(code), name) << code;
    EXPECT_EQ(Helper::Languages().size(), 21u);
}

TEST_F(HelperTest, ApproximatelyEqualIsStrict) {
    // 1.0, 1.5 and 0.5 are exact in binary, so the difference equals the tolerance without
    // rounding, and equality must not count as near.
    EXPECT_FALSE(Helper::ApproximatelyEqual(1.0f, 1.5f, 0.5f));
    EXPECT_TRUE(Helper::ApproximatelyEqual(12.3454f, 12.3457f, 0.0005f));
}

TEST_F(HelperTest, ScreenPredicates) {
    // The sides have a ratio of 2, which counts as narrow; the 1600 by 1000 screen further down
    // has 1.6 and does not.
    Helper::SetScreenSource([] { return Helper::ScreenMetrics{2160, 1080, 400.0f}; });
    EXPECT_TRUE(Helper::IsSmallTouchDevice());
    EXPECT_TRUE(Helper::IsNarrowDisplay());
    EXPECT_TRUE(Helper::IsBigTablet());
    EXPECT_FALSE(Helper::IsIphoneX());
    // The screen stays the same, so only the profile can have turned the touch answer to false.
    Helper::SetBuildProfile(Helper::BuildProfile::Desktop());
    EXPECT_FALSE(Helper::IsSmallTouchDevice()) << "not a touch device";
    EXPECT_TRUE(Helper::IsStandAlone());
    EXPECT_FALSE(Helper::IsAndroid());
    Helper::SetScreenSource([] { return Helper::ScreenMetrics{1600, 1000, 0.0f}; });
    EXPECT_FALSE(Helper::IsNarrowDisplay());
    EXPECT_FALSE(Helper::IsBigTablet()) << "unknown density";
}

TEST_F(HelperTest, AndroidTvAskedOnce) {
    int asked = 0;
    // The query counts its own calls, which shows that the second question is answered from the
    // kept result.
    Helper::SetAndroidTvQuery([&] { ++asked; return true; });
    EXPECT_TRUE(Helper::IsAndroidTV());
    EXPECT_TRUE(Helper::IsAndroidTV());
    EXPECT_EQ(asked, 1);
}

class HelperDelayedCallTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        GameObject* go = GameObject::Create("Helper");
        GameObject::DontDestroyOnLoad(go);
        go->addComponent<Helper>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests below can use
        // Instance without checking it.
        ASSERT_NE(Helper::Instance, nullptr);
    }
};

TEST_F(HelperDelayedCallTest, FrameDelays) {
    int calls = 0;
    Helper::DelayedFuncFrame([&] { ++calls; }, 0);
    EXPECT_EQ(calls, 1) << "frameDelay 0 runs before returning";
    calls = 0;
    // The delay counts end-of-frame points after the call: the first frame brings it from 2 to 1,
    // the second runs the function, and the third shows that it runs once only.
    Helper::DelayedFuncFrame([&] { ++calls; }, 2);
    EXPECT_EQ(calls, 0);
    frame();  // first end-of-frame point
    EXPECT_EQ(calls, 0);
    frame();  // second
    EXPECT_EQ(calls, 1);
    frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(HelperDelayedCallTest, RealSecondsRunWhileGameTimeIsFrozen) {
    // With the time scale at 0 game time stands still, so a delay measured in game time would
    // never run out.
    Time::setTimeScale(0.0f);
    int calls = 0;
    Helper::DelayedFunc([&] { ++calls; }, 0.5f);
    // At 60 frames a second, half a second is 30 frames. Checking after 29 and after 32 leaves a
    // little slack for rounding in the summed frame times.
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(calls, 1);
    // This differs from DelayedFuncFrame with 0, which runs its function before returning.
    Helper::DelayedFunc([&] { ++calls; }, 0.0f);
    EXPECT_EQ(calls, 1) << "a zero delay still waits";
    frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(HelperDelayedCallTest, CallsDieWithTheComponent) {
    int calls = 0;
    Helper::DelayedFunc([&] { ++calls; }, 0.1f);
    // The pending call belongs to the component, so destroying its object before the 0.1 s are
    // over must drop the call.
    GameObject::Destroy(&Helper::Instance->gameObject());
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Helper::Instance, nullptr);
    LogCapture log;
    // Instance is null by now, so there is nothing to run the delay on and the request ends in a
    // warning.
    Helper::DelayedFunc([&] { ++calls; }, 0.1f);
    EXPECT_TRUE(log.contains(LogKind::Warning, "no Helper component"));
}

}  // namespace
