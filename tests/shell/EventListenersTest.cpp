// The fan-out calls each event's receivers in its fixed order, whatever order
// the subsystems filled their slots in, and skips empty slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerPrefsWrapper.h"
#include "shell/EventListeners.h"
#include "shell/PellimoreStatsManager.h"

namespace {

// Collects what the receivers report in one shared list, so a test compares the whole call order
// in a single check. The slots are static and outlive a test, while the recorders capture the
// fixture or its list; clearing on both sides keeps a test from seeing another's receivers and
// from leaving behind one that points to a destroyed fixture. The statistics test at the end works
// without this fixture and goes through the stored totals instead.
class EventListenersTest : public ::testing::Test {
protected:
    std::vector<std::string> calls;
    void SetUp() override { EventListeners::clearReceivers(); }
    void TearDown() override { EventListeners::clearReceivers(); }
    EventListeners::Action record(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
};

TEST_F(EventListenersTest, InitialCloudSyncReachesMergeThenSettingsThenStatistics) {
    auto& r = EventListeners::receivers();
    // Filled in the opposite order on purpose.
    r.PellimoreStatsManager_InitialCloudSync = record("statistics");
    r.SettingsWindow_InitialCloudSync = record("settings");
    r.SceneController_InitialCloudSync = record("merge");
    EventListeners::InitialCloudSync();
    EXPECT_EQ(calls, (std::vector<std::string>{"merge", "settings", "statistics"}));
}

TEST_F(EventListenersTest, PlayerActiveStateReachesShadowSessionTutorialInOrder) {
    auto& r = EventListeners::receivers();
    // The tutorial slot is filled before the shadow slot, so the expected order cannot come from
    // the order of filling.
    r.TutorialController_PlayerActiveStateChanged = [this](bool v) { calls.push_back(std::string("tutorial ") + (v ? "1" : "0")); };
    r.PlayerShadow_PlayerActiveStateChanged = [this](bool v) { calls.push_back(std::string("shadow ") + (v ? "1" : "0")); };
    EventListeners::PlayerActiveStateChanged(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"shadow 1", "tutorial 1"}));  // the empty session slot is skipped
}

TEST_F(EventListenersTest, LanguageChangeUpdatesSettingsPauseMenuAndLevelSelectInOrder) {
    auto& r = EventListeners::receivers();
    r.LevelByBlock_OnLanguageChanged = [this](const std::string& l) { calls.push_back("level select " + l); };
    r.MenuController_OnLanguageChanged = [this](const std::string& l) { calls.push_back("menu " + l); };
    r.PauseWindow_OnLanguageChanged = [this](const std::string& l) { calls.push_back("pause " + l); };
    r.SettingsWindow_OnLanguageChanged = [this](const std::string& l) { calls.push_back("settings " + l); };
    EventListeners::OnLanguageChanged("Thai");
    EXPECT_EQ(calls, (std::vector<std::string>{"settings Thai", "pause Thai", "menu Thai", "level select Thai"}));
}

TEST_F(EventListenersTest, EventsWithoutReceiversDoNothing) {
    // No slot is filled after SetUp, and calling an empty std::function would throw
    // std::bad_function_call, so each event has to check its slots first. The null argument does
    // no harm here because no receiver gets to look at it.
    EventListeners::WallJump(nullptr);
    EventListeners::GamepadConnected();
    EventListeners::GamepadDisconnected();
    EventListeners::PlayerDied();
    EventListeners::LevelCompleted(1, 2);
    EXPECT_TRUE(calls.empty());
}

TEST(PellimoreStatsManagerTest, CountsStartFromTheStoredTotalsAndAreStoredUnderTheirNames) {
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetStorageFile("/nonexistent-dir-for-tests/preferences.txt");
    PlayerPrefsWrapper::ResetForTests();
    PellimoreStatsManager::ResetForTests();
    // Has to be stored before the first jump is counted: a counter that began at zero would store
    // 1 over the 41 instead of 42.
    PlayerPrefsWrapper::SetInt("TotalJumps", 41);
    PellimoreStatsManager::JumpCountIncreased();
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("TotalJumps", 0), 42);
    PellimoreStatsManager::DeathBySaw();
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("DeathBySaw", 0), 1);
    // A cloud sync raised the stored value: the counter follows it.
    PlayerPrefsWrapper::SetInt("TotalJumps", 100);
    // The test fills no slot itself, so the manager's own receiver has to be in place by now. A
    // counter that kept its earlier 42 would store 43 next and overwrite the larger total.
    EventListeners::InitialCloudSync();
    PellimoreStatsManager::JumpCountIncreased();
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("TotalJumps", 0), 101);
    PlayerPrefs::ResetForTests();
}

}  // namespace
