// The developer console's commands on good and bad input, its admission and
// the frame-rate display's counting.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "../hostile/HostileFile.h"
#include "devconsole/ConsoleAdmission.h"
#include "devconsole/ConsoleCommands.h"
#include "devconsole/FPS.h"
#include "level/HapticVibration.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/CloudKeyValueStore.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/ProgressHooks.h"
#include "progress/SceneController.h"
#include "progress/TextResources.h"
#include "progress/WorldInfo.h"
#include "shell/ConsoleWindow.h"

namespace {

using C = ConsoleCommands;
using S = SceneController;

// Gives each test three small worlds, an in-memory cloud and a count of saves. The console works
// on static state in many classes, so reset() runs both before and after a test: before, so that
// nothing left by an earlier one leaks in, and after, so that no hook still points at a fixture
// that is gone.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        // The folder does not exist, so a test's preferences never reach a real file.
        PlayerPrefs::SetStorageFile("/nonexistent-dir-for-tests/preferences.txt");
        PlayerPrefsWrapper::SetUseWrapper(true);
        // The lambda captures this and is valid only while the fixture lives. The hook for the
        // worlds below has the same limit.
        PlayerPrefsWrapper::OnSave = [this] { ++saves; };
        TextResources::Provide("SceneInfo", "2,55,50,50");
        for (int w = 1; w <= 3; ++w) {
            worlds[w - 1].worldNo = w;
            // Reaching level 14 of one world opens the next one: "Unlock 2-15" below opens world
            // 3, because 15 is at least 14.
            worlds[w - 1].unlocksAt = 14;
            worlds[w - 1].cost = {{10, WorldInfo::LevelCost::One}};
        }
        // World numbers start at 1 and the array at 0, so world 3 is worlds[2]. A number outside 1
        // to 3, such as the 12 of "Unlock 12-3", gives nullptr.
        ProgressHooks::GameController_WorldInfo = [this](int w) -> const WorldInfo* {
            return w >= 1 && w <= 3 ? &worlds[w - 1] : nullptr;
        };
        std::vector<const WorldInfo*> panels = {&worlds[0], &worlds[1], &worlds[2]};
        S::UpdateWorldUnlockCriteria(panels);
        S::WorldTable();
        // The fixture keeps its own share of the store, so a test can look at what the commands
        // wrote there.
        cloud = std::make_shared<MemoryCloudKeyValueStore>();
        CloudKeyValueStore::SetInstance(cloud);
    }
    void TearDown() override { reset(); }
    static void reset() {
        FrameLoop::instance().resetForTests();
        PlayerPrefsWrapper::ResetForTests();
        PlayerPrefs::ResetForTests();
        S::ResetForTests();
        ProgressHooks::Clear();
        TextResources::ClearProvided();
        CloudKeyValueStore::SetInstance(nullptr);
        ConsoleWindow::SlowDownGame = ConsoleWindow::HideJoystick = ConsoleWindow::ShowFPS = false;
        HapticVibration::SelectionValue = 0;
        FPS::IsFPSCountEnabled = true;
        FPS::VAL = 0.0f;
    }
    WorldInfo worlds[3];
    std::shared_ptr<MemoryCloudKeyValueStore> cloud;
    int saves = 0;
};

TEST_F(ConsoleTest, CommandsMatchExactlyAfterTrimming) {
    // A reply of nullopt means that the text was not taken as a command at all, which differs from
    // a command that answers with its usage.
    struct Case { const char* typed; std::optional<std::string> reply; };
    // The rows run in order on the same state, and the checks after the loop read what they leave
    // behind: the second Vibration row wins, so the value ends at -3 and not 12. Case matters and
    // a longer word is no match, while spaces and tabs around the command are dropped.
    for (const Case& c : std::vector<Case>{
             {"  UnlockAll \t", "Unlocked Every Levels!"},
             {"unlockall", std::nullopt},
             {"UnlockAllPlease", std::nullopt},
             {"", std::nullopt},
             {"TestNotification", "Test Notification!"},
             {"ShowFPS", "FPS Turned On!"},
             {"Vibration 12", "Value: 12"},
             {"Vibration -3", "Value: -3"},
             {"UnlockAchievement Stars10", "Achievement Key: Stars10"},
         })
        EXPECT_EQ(C::Run(c.typed), c.reply) << '"' << c.typed << '"';
    EXPECT_TRUE(ConsoleWindow::ShowFPS);
    EXPECT_EQ(HapticVibration::SelectionValue, -3);
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 50);
}

TEST_F(ConsoleTest, UnlockParsesTheWholeWorldAndValidatesRanges) {
    EXPECT_EQ(C::Run("Unlock 2-15"), "Unlocked Level 2-15");
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 15);
    // A world that is still closed reads 0 and an opened one starts at level 1, so 1 here shows
    // that world 3 was opened as a side effect.
    EXPECT_EQ(S::GetLevelUnlockedInWorld(3), 1) << "level 14 reached world 3's unlock level";
    EXPECT_EQ(cloud->GetLong("luw_2"), 15);
    // Each row breaks one rule: a world that does not exist, a level one past the last (50), a
    // negative level, a letter for the world, no level, no dash, text after the number, and a
    // number too large for a 32-bit int. Reading just one digit of "12" would wrongly find an
    // existing world.
    for (const char* bad : {"Unlock 12-3", "Unlock 2-51", "Unlock 2--1", "Unlock x-3", "Unlock 2-", "Unlock 2",
                            "Unlock 1-3abc", "Unlock 99999999999-1"}) {
        const auto reply = C::Run(bad);
        // The reply is dereferenced next, so an empty one has to end the test here.
        ASSERT_TRUE(reply) << bad;
        EXPECT_TRUE(reply->starts_with("Usage: Unlock W-L")) << bad << " -> " << *reply;
    }
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 15) << "a refused command changes nothing";
    EXPECT_EQ(C::Run("Vibration three"), "Usage: Vibration N (N a whole number)");
    EXPECT_EQ(HapticVibration::SelectionValue, 0);
    EXPECT_EQ(C::Run("UnlockAchievement   "), std::nullopt) << "trimmed, it is no longer the prefix";
    // The argument is trimmed on its own, so the spaces and the tab between the command and x do
    // not become part of the key.
    EXPECT_EQ(C::Run("UnlockAchievement  \t x"), "Achievement Key: x");
}

TEST_F(ConsoleTest, TogglesReplyWithTheirNewState) {
    EXPECT_EQ(C::Run("ToggleSlowDown"), "Game will slow down!");
    EXPECT_EQ(C::Run("ToggleSlowDown"), "Game will not slow down!");
    EXPECT_FALSE(ConsoleWindow::SlowDownGame) << "two in a row restore normal speed";
    EXPECT_EQ(C::Run("ToggleJoystick"), "Joystick will be hidden!");
    EXPECT_TRUE(ConsoleWindow::HideJoystick);
    EXPECT_EQ(C::Run("ToggleTestAds"), "Test Ads Turned On!");
    EXPECT_EQ(C::Run("ToggleAds"), "Ads Turned Off!") << "real ads are on by default";
    // The toggles above may have saved too; counting from zero ties the single save to ToggleFace.
    saves = 0;
    EXPECT_EQ(C::Run("ToggleFace"), "Face will be shown!");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("show_face", 0), 1);
    EXPECT_EQ(saves, 1) << "the face setting is saved";
    EXPECT_EQ(C::Run("ToggleFace"), "Face will be hidden!");
}

// The local and the cloud store are cleared independently. Level 5 keeps its 3 stars locally after
// ClearCloud has removed its cloud key, and loses them only with ClearLocal.
TEST_F(ConsoleTest, ClearCommandsResetTheirStore) {
    S::SetLevelCompletionStat(5, 3);
    S::SetLevelUnlockedInWorld(1, 9, true, false);
    EXPECT_EQ(C::Run("ClearCloud"), "Cleared Cloud!");
    EXPECT_EQ(S::GetLevelCompletionStat(5), 3);
    EXPECT_FALSE(cloud->has("ls_5"));
    EXPECT_EQ(C::Run("ClearLocal"), "Cleared Local!");
    EXPECT_EQ(S::GetLevelCompletionStat(5), 0);
    // World 1 falls back to 1 and not to 0, so the first world stays open after a clear.
    EXPECT_EQ(S::GetLevelUnlockedInWorld(1), 1);
}

TEST_F(ConsoleTest, OnlyTheAdmissionSecretEnablesTheConsoleAndItIsNeverLogged) {
    const std::string setting = ConsoleAdmission::MakeSetting("correct horse");
    EXPECT_EQ(setting.find("correct horse"), std::string::npos);
    EXPECT_NE(ConsoleAdmission::MakeSetting("correct horse"), setting) << "a fresh salt each time";
    LogCapture log;
    // Starts as true to prove that Enter writes it and does not trust it: the first call refuses
    // "UnlockAll" although the caller's flag says admitted.
    bool admitted = true;
    EXPECT_EQ(C::Enter("UnlockAll", setting, admitted), "");
    EXPECT_FALSE(admitted);
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 0) << "no command runs before admission";
    // Even the right secret is refused when there is no setting to check it against.
    C::Enter("correct horse", std::nullopt, admitted);
    EXPECT_FALSE(admitted) << "without a setting nobody is admitted";
    C::Enter("  correct horse ", setting, admitted);
    EXPECT_TRUE(admitted);
    EXPECT_TRUE(C::IsConsoleEnabled());
    EXPECT_FALSE(log.contains("correct horse"));
    // The same text that was refused above now runs as a command, because the console remembers
    // the admission.
    EXPECT_EQ(C::Enter("UnlockAll", setting, admitted), "Unlocked Every Levels!");
    EXPECT_TRUE(log.contains("Command: UnlockAll"));
    // The secret is the right one in each row, so the refusal comes from the setting alone: a zero
    // after the scheme's name, another scheme, an empty text, and a real setting with its last two
    // characters cut off.
    for (const std::string& broken : {std::string("pbkdf2-sha256$0$00$00"), std::string("md5$1$aa$bb"), std::string(""),
                                      setting.substr(0, setting.size() - 2)})
        EXPECT_FALSE(ConsoleAdmission::Admits(broken, "correct horse")) << broken;

    // The process id keeps runs at the same time out of each other's folder.
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("pellimore-console-admission-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string error;
    // The folder has just been removed, so writing the setting has to create it as well.
    ASSERT_TRUE(ConsoleAdmission::WriteSetting(dir.string(), setting, error)) << error;
    EXPECT_EQ(ConsoleAdmission::ReadSetting(dir.string()), setting);
    // The mask leaves one bit, the right of other users to read the file, and that bit must be
    // off.
    EXPECT_EQ(std::filesystem::status(dir / ConsoleAdmission::FILE_NAME).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
    std::filesystem::remove_all(dir);
}

TEST_F(ConsoleTest, FrameRateUsesTheRealDeltaAndSkipsEmptyFrames) {
    GameObject* go = GameObject::Create("FPS");
    FPS* fps = go->addComponent<FPS>();
    GameObject* holder = GameObject::Create("Holder");
    fps->fpsHolder = holder;
    Text* label = GameObject::Create("Label")->addComponent<Text>();
    fps->fpsLabel = label;
    ConsoleWindow::ShowFPS = true;
    Time::setTimeScale(0.0f);  // a paused game still reads its real rate
    // 31 frames of 1/60 s make about 0.517 s of real time, and frames divided by seconds gives 60
    // at this steady pace. The tolerance allows for the rounding of the summed floats. With the
    // time scale at 0 the scaled delta would be 0, so a rate near 60 can only come from the real
    // one.
    for (int i = 0; i < 31; ++i) FrameLoop::instance().runFrame(1.0f / 60.0f);
    EXPECT_NEAR(FPS::VAL, 60.0f, 0.01f);
    EXPECT_EQ(label->text, "FPS: 60.00");
    EXPECT_TRUE(holder->activeSelf());
}

// console.json sits in the player's data directory, where anything may be put.
TEST(ConsoleAdmissionFileTest, ABadSettingFileAdmitsNobodyAndSaysWhy) {
    // The first three rows are things that should not be read as a file, the last three are texts
    // of the wrong shape: cut-off JSON, an admission that is not a string, and a list where an
    // object is expected, even though it holds a setting-like string.
    const HostileFile::Case cases[] = {
        {"a FIFO nobody writes", HostileFile::Kind::Fifo, ""},
        {"a directory", HostileFile::Kind::Directory, ""},
        {"far over the size limit", HostileFile::Kind::Oversize, ""},
        {"not JSON", HostileFile::Kind::Text, "{\"admission\":"},
        {"admission is a number", HostileFile::Kind::Text, "{\"admission\":5}"},
        {"a list", HostileFile::Kind::Text, "[\"pbkdf2-sha256$1$00$00\"]"},
    };
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("pellimore-console-hostile-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // make() first removes what the previous row left and creates the folder, so the rows need
        // no cleaning up between them. The limit of 2u << 20 makes the oversize file 2,097,153
        // bytes long.
        HostileFile::make((dir / ConsoleAdmission::FILE_NAME).string(), c, 2u << 20);
        // A new capture for each row, so a warning from an earlier row cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ(ConsoleAdmission::ReadSetting(dir.string()), std::nullopt);
        EXPECT_TRUE(log.contains(LogKind::Warning, ConsoleAdmission::FILE_NAME));
        EXPECT_TRUE(log.contains("admits nobody"));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
