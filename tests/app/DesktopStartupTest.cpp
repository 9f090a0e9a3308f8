// The windowed game's start and end around the save file, driven headless:
// a level completed from a replay stores its best time and stars, quitting
// (the frame loop's shutdown) writes the file with the save still pending from
// the last frame and from the quit and destroy callbacks, and the next start
// reads it back before the first scene. Pass-through mode writes the engine's
// preference file at quit; a memory-only start writes nothing.
#include <unistd.h>
#include <gtest/gtest.h>

#include "AppFixture.h"

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/DesktopStartup.h"
#include "app/ProgramState.h"
#include "app/LevelLaunch.h"
#include "app/LevelScenes.h"
#include "level/CrossPlatformInputManager.h"
#include "level/InputController.h"
#include "level/PlayerController.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/Component.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/ProgressStartup.h"
#include "progress/SaveTool.h"
#include "progress/SceneController.h"
#include "progress/StandaloneDataHelper.h"
#include "shell/PellimoreStatsManager.h"

namespace fs = std::filesystem;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int LEVEL_1_1 = 2;  ///< build index of level 1-1

/// Stores a value from its quit and from its destroy callback, as game objects may.
class SavesWhenQuitting : public Component {
public:
    void onApplicationQuit() override {
        PlayerPrefsWrapper::SetInt("quit_seen", 1);
        PlayerPrefsWrapper::Save();
    }
    void onDestroy() override {
        PlayerPrefsWrapper::SetInt("destroy_seen", 1);
        PlayerPrefsWrapper::Save();
    }
};

class DesktopStartupTest : public AppFixture {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pellimore-desktop-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        freshProgram();
    }
    void TearDown() override {
        freshProgram();
        DataDirectory::Set("");
        fs::remove_all(dir);
    }
    std::string savePath() const { return (dir / "PellimoreSave.local").string(); }
    /// The save file as `pellimore save dump` shows it.
    nlohmann::json dump() const {
        std::ostringstream out, err;
        EXPECT_EQ(SaveTool::Dump(savePath(), out, err), 0) << err.str();
        return nlohmann::json::parse(out.str(), nullptr, false);
    }
    /// Plays level 1-1 from its reference replay and on until the completed panel stored the run.
    static void completeLevel11() {
        std::string error;
        ASSERT_TRUE(LevelLaunch::openLevel("1-1", error)) << error;
        ReplayParseResult replay = parseReplayFile(LevelScenes::replayPath(1, 1));
        ASSERT_TRUE(replay.replay) << replay.error->text();
        const auto input = LevelLaunch::replayInput(*replay.replay);
        const long long frames = replay.replay->totalFrames() + 2 * 60;  // the panel opens 1 s after the end
        for (long long n = 1; n <= frames; ++n) {
            input(n);
            FrameLoop::instance().runFrame(FRAME);
        }
        ASSERT_TRUE(PlayerController::EndPointReached);
    }
    fs::path dir;
};

}  // namespace

TEST_F(DesktopStartupTest, CompletedLevelIsKeptAcrossRuns) {
    LogCapture log;
    DesktopStartup::begin({dir.string()});
    EXPECT_EQ(DataDirectory::Get(), dir.string());
    EXPECT_TRUE(Helper::IsStandAlone());
    EXPECT_TRUE(log.contains("LoadLocalData: No local data found."));
    completeLevel11();
    const float best = SceneController::GetBestTimeForLevel(LEVEL_1_1);
    const int stars = SceneController::GetLevelCompletionStat(LEVEL_1_1);
    ASSERT_GT(best, 0.0f);
    ASSERT_GE(stars, 1);
    DesktopStartup::end();

    ASSERT_TRUE(fs::exists(savePath()));
    const nlohmann::json saved = dump();
    ASSERT_FALSE(saved.is_discarded());
    EXPECT_EQ(saved["ints"]["ls_2"], stars);
    EXPECT_TRUE(saved["floats"].contains("bt_2"));
    EXPECT_EQ(saved["ints"]["luw_1"], 2);  // 1-2 opened

    // The next run: the values are there before any frame, and the first-run
    // reset does not wipe them.
    freshProgram();
    log.clear();
    DesktopStartup::begin({dir.string()});
    EXPECT_TRUE(log.contains("LoadLocalData: Read data of size"));
    EXPECT_FLOAT_EQ(SceneController::GetBestTimeForLevel(LEVEL_1_1), best);
    EXPECT_EQ(SceneController::GetLevelCompletionStat(LEVEL_1_1), stars);
    FrameLoop::instance().runFrames(3, FRAME);
    EXPECT_FLOAT_EQ(SceneController::GetBestTimeForLevel(LEVEL_1_1), best);
    EXPECT_EQ(SceneController::GetLevelUnlockedInWorld(1), 2);
    DesktopStartup::end();
    EXPECT_FLOAT_EQ(dump()["floats"]["bt_2"].get<float>(), best);
}

TEST_F(DesktopStartupTest, QuittingWritesTheSavesOfTheLastFrameAndOfTheQuitCallbacks) {
    LogCapture log;
    DesktopStartup::begin({dir.string()});
    GameObject::Create("Probe")->addComponent<SavesWhenQuitting>();
    FrameLoop::instance().runFrames(2, FRAME);
    // Saved during the last frame: no later frame would write it.
    PlayerPrefsWrapper::SetInt("ls_7", 2);
    PlayerPrefsWrapper::Save();
    DesktopStartup::end();

    const nlohmann::json saved = dump();
    EXPECT_EQ(saved["ints"]["ls_7"], 2);
    EXPECT_EQ(saved["ints"]["quit_seen"], 1);
    EXPECT_EQ(saved["ints"]["destroy_seen"], 1);
    EXPECT_FALSE(log.contains(LogKind::Error, "Exception"));
}

TEST_F(DesktopStartupTest, PassThroughModeWritesThePreferenceFileAtQuit) {
    const std::string prefsFile = (dir / "preferences.txt").string();
    fs::create_directories(dir);
    PlayerPrefs::SetStorageFile(prefsFile);
    ProgressStartup::StartPassThrough();
    ProgressStartup::CreatePersistentObject();
    FrameLoop::instance().runFrames(2, FRAME);
    PlayerPrefsWrapper::SetInt("ls_3", 1);  // no Save: quitting must keep it
    DesktopStartup::end();

    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetStorageFile(prefsFile);
    EXPECT_EQ(PlayerPrefs::GetInt("ls_3", 0), 1);
    EXPECT_FALSE(fs::exists(savePath()));
}

TEST_F(DesktopStartupTest, MemoryOnlyStartTouchesNoFile) {
    DesktopStartup::Options options;
    options.dataDirectory = dir.string();
    options.useSaveFile = false;
    DesktopStartup::begin(options);
    PlayerPrefsWrapper::SetInt("ls_3", 1);
    PlayerPrefsWrapper::Save();
    FrameLoop::instance().runFrames(3, FRAME);
    DesktopStartup::end();
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("ls_3", 0), 1);
    EXPECT_FALSE(fs::exists(dir));
}
