// Platform hooks: merge-type registration and the resolution watch.
#include "ProgressFixture.h"

namespace {

using P = PlayerPrefsWrapper;

class ConsoleHelperTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // The text has to be in place before a test calls OnGameStart, because the merge types are
        // registered there.
        TextResources::Provide("SceneInfo", "2,55,50,50");
    }
};

TEST_F(ConsoleHelperTest, RegistersMergeTypesFromTheCatalogue) {
    // The capture must exist before OnGameStart, which logs the starting line during the call.
    LogCapture log;
    ConsoleHelper::OnGameStart();
    EXPECT_TRUE(log.contains("Starting. Language="));
    // The pairs luw_4 and luw_5, ls_165 and ls_166, bt_165 and bt_166 mark the last registered
    // index and the first one past it, which comes back as Override. ls keeps the largest value
    // and bt the smallest.
    const std::vector<std::pair<std::string, P::MergeType>> cases = {
        {"s_music", P::IgnoreWhenImportingFromNetworkElseOverride},
        {"s_recording", P::IgnoreWhenImportingFromNetworkElseOverride},
        {ConsoleHelper::LANGUAGE_SERVICE_KEY, P::IgnoreWhenImportingFromNetworkElseOverride},
        // Kept per device: a network import leaves them, a local import replaces them.
        {"s_language", P::IgnoreWhenImportingFromNetworkElseOverride},
        {"s_resolution", P::IgnoreWhenImportingFromNetworkElseOverride},
        {"s_full_screen", P::IgnoreWhenImportingFromNetworkElseOverride},
        {"last_played_world", P::TakeNewest},
        {"first_time", P::TakeOldest},
        {"first_opened_at_2", P::TakeOldest},
        {"DeathByMissile", P::TakeLargest},
        {"luw_0", P::TakeLargest}, {"luw_4", P::TakeLargest}, {"luw_5", P::Override},
        {"ls_0", P::TakeLargest}, {"ls_165", P::TakeLargest}, {"ls_166", P::Override},
        {"bt_0", P::TakeSmallest}, {"bt_165", P::TakeSmallest}, {"bt_166", P::Override},
        {"thsb_0", P::Override},
    };
    for (const auto& [key, type] : cases) EXPECT_EQ(P::GetMergeType(key), type) << key;
}

TEST_F(ConsoleHelperTest, WidthChangeRaisesResolutionChangeOnce) {
    Helper::ScreenMetrics screen{1920, 1080, 96.0f};
    // The source reads the local by reference, so changing screen is enough to simulate a resize;
    // it must not be called once the test has returned.
    Helper::SetScreenSource([&] { return screen; });
    int changes = 0;
    ConsoleHelper::OnResolutionChange = [&] { ++changes; };
    ConsoleHelper::OnGameStart();
    // The width is the same as at the start, so the first update must not count as a change.
    ConsoleHelper::OnUpdate();
    EXPECT_EQ(changes, 0);
    screen.height = 900;
    ConsoleHelper::OnUpdate();
    EXPECT_EQ(changes, 0) << "height alone is not watched";
    screen.width = 1280;
    ConsoleHelper::OnUpdate();
    // The first of the two updates stored 1280 as the previous width, so this one finds no
    // difference and raises nothing.
    ConsoleHelper::OnUpdate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ConsoleHelper::previousWidth, 1280);
}

TEST_F(ConsoleHelperTest, SystemLanguageFromTheLocale) {
    const char* saved = std::getenv("LC_ALL");
    // Copied into a string at once, because the later setenv calls may invalidate the pointer that
    // getenv returned.
    const std::string keep = saved ? saved : "";
    // The region matters for Chinese, where it picks the script. An encoding suffix is ignored,
    // "C" counts as English and an unlisted language gives "Unknown".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"fr_FR.UTF-8", "French"}, {"pt_BR", "Portuguese"}, {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_CN", "ChineseSimplified"}, {"C", "English"}, {"xx_YY", "Unknown"},
    };
    for (auto [locale, name] : cases) {
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(ConsoleHelper::GetSystemLanguage(), name) << locale;
    }
    // A variable that was absent is removed again, since setting it to an empty text would leave
    // it defined for later tests.
    if (saved) setenv("LC_ALL", keep.c_str(), 1);
    else unsetenv("LC_ALL");
}

TEST_F(ConsoleHelperTest, AchievementsForwardAndEmptyCallbacksAreSafe) {
    // -1 stands for "not called", so the 7 below can only have come through the hook.
    int got = -1;
    ProgressHooks::AchievementManager_OnAchievementUnlocked = [&](int a) { got = a; };
    ConsoleHelper::OnAchievementUnlocked(7);
    EXPECT_EQ(got, 7);
    ConsoleHelper::Raise(ConsoleHelper::OnForcePause);  // empty: nothing happens
    EXPECT_TRUE(ConsoleHelper::ShouldAllowExitingGame());
    EXPECT_FALSE(ConsoleHelper::HaltBeforeGoingToStageSelectFromTitle());
}

}  // namespace
