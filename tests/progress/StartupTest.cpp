// A desktop start with an existing save: the first-run check runs before the
// file is read and must not cost the player anything.
#include "ProgressFixture.h"
#include "progress/ProgressStartup.h"
#include "progress/SaveSnapshot.h"

namespace {

using P = PlayerPrefsWrapper;

class StartupTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        TextResources::Provide("SceneInfo", "2,55,50,50");
        DataDirectory::Set((dir / "data").string());
    }
};

TEST_F(StartupTest, DesktopStartKeepsTheSavedProgress) {
    // A save from last week: 20 levels of world 1 open, stars, a best time, music off.
    SaveSnapshot old;
    const std::int64_t lastWeek = NOW - 7LL * 24 * 3600 * DateTicks::TICKS_PER_SECOND;
    old.times = {{"first_time", lastWeek}, {"luw_1", lastWeek}, {"ls_5", lastWeek}, {"bt_5", lastWeek}, {"s_music", lastWeek}};
    old.ints = {{"first_time", 1}, {"luw_1", 20}, {"ls_5", 3}, {"s_music", 1}};
    old.floats = {{"bt_5", Decimal::FromFloat(14.75f)}};
    std::filesystem::create_directories(dir / "data");
    writeFile(dir / "data" / "PellimoreSave.local", old.encode());

    ProgressStartup::StartDesktop();
    ProgressStartup::CreatePersistentObject();  // the first-run check sees an empty store
    ASSERT_NE(SceneController::Instance, nullptr);
    ASSERT_NE(Helper::Instance, nullptr);
    EXPECT_EQ(SceneController::GetLevelUnlockedInWorld(1), 1);

    frame();  // loads and merges the file
    frame();  // writes the merged store
    EXPECT_EQ(SceneController::GetLevelUnlockedInWorld(1), 20);
    EXPECT_EQ(SceneController::GetLevelCompletionStat(5), 3);
    EXPECT_EQ(SceneController::GetBestTimeForLevel(5), 14.75f);
    EXPECT_EQ(P::GetInt("s_music"), 1);
    EXPECT_EQ(P::GetTime("first_time", 0, P::AllRecordTimes()), lastWeek) << "the older first-run mark wins";

    SaveSnapshot file;
    ASSERT_TRUE(SaveSnapshotReader::Read(readFile(dir / "data" / "PellimoreSave.local"), file).complete);
    EXPECT_EQ(file.ints.size(), 4u);
    EXPECT_EQ(file.floats.size(), 1u);
}

TEST_F(StartupTest, VeryFirstDesktopStartWritesAFreshSave) {
    ProgressStartup::StartDesktop();
    ProgressStartup::CreatePersistentObject();
    frame();
    frame();
    ASSERT_TRUE(StandaloneDataHelper::WaitForWrites()) << "the writer thread's save";
    P::ResetForTests();
    P::SetUseWrapper(true);
    ASSERT_TRUE(P::SetBinary(readFile(dir / "data" / "PellimoreSave.local")));
    EXPECT_EQ(P::GetInt("first_time"), 1);
    EXPECT_EQ(P::GetInt("luw_1"), 1);
}

TEST_F(StartupTest, PassThroughStartKeepsValuesInThePreferenceFile) {
    ProgressStartup::StartPassThrough();
    ProgressStartup::CreatePersistentObject();
    SceneController::SetLevelCompletionStat(5, 2);  // saves the engine's preferences
    EXPECT_TRUE(P::AllInts().empty());
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetStorageFile((dir / "preferences.txt").string());
    EXPECT_EQ(PlayerPrefs::GetInt("ls_5"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("first_time"), 1);
}

}  // namespace
