// Achievements follow from the stored stars: tiers per world, star
// milestones, all stars of a world, and the failsafe after sign-in.
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "../hostile/HostileFile.h"
#include "ShellFixture.h"
#include "platform/services/LocalGameServices.h"

namespace {

using Names = std::vector<std::string>;

// Starts every test signed in, so that earned achievements reach services->reports; tests of
// offline play switch it off again.
class AchievementTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        services->signedIn = true;
    }
};

// Each call reports all milestones at or below the total, not just the one newly reached. 24 gives
// Stars10 alone, 25 adds Stars25, and a total beyond the highest milestone gives the same list as
// 465.
TEST_F(AchievementTest, StarMilestonesReportEveryReachedOneHighestFirst) {
    struct Case { int total; Names expected; };
    for (const Case& c : std::vector<Case>{
             {9, {}},
             {10, {"Stars10"}},
             {24, {"Stars10"}},
             {25, {"Stars25", "Stars10"}},
             {199, {"Stars100", "Stars50", "Stars25", "Stars10"}},
             {465, {"Stars465", "Stars400", "Stars300", "Stars200", "Stars100", "Stars50", "Stars25", "Stars10"}},
             {9999, {"Stars465", "Stars400", "Stars300", "Stars200", "Stars100", "Stars50", "Stars25", "Stars10"}},
         }) {
        // Reports pile up across calls, so each case starts from an empty list.
        services->reports.clear();
        AchievementManager::StarsEarned(c.total);
        EXPECT_EQ(services->reports, c.expected) << c.total << " stars";
    }
}

TEST_F(AchievementTest, StarTotalsComeFromTheStoredLevelResults) {
    complete(1, 1, 8, 3);   // 24 stars
    complete(2, 1, 1, 1);   // 25
    // This overwrites one of the eight levels above that already had three stars. Capped at 3 it
    // leaves the total at 8 × 3 + 1 = 25; taken as it stands it would add 96.
    PlayerPrefsWrapper::SetInt("ls_4", 99);  // a damaged stored value counts as three stars
    EXPECT_EQ(AchievementManager::GetTotalStarsEarned(), 25);
    EXPECT_EQ(AchievementManager::GetStarsEarnedInWorld(2), 1);
    EXPECT_EQ(AchievementManager::GetTotalLevelCompleted(), 9);
    // The argument is 0, yet the milestones for 25 are reported: the total is read from the stored
    // results, not from what is passed.
    PellimoreStatsManager::StarEarnedIncreased(0);
    EXPECT_EQ(services->reports, (Names{"Stars25", "Stars10"}));
}

TEST_F(AchievementTest, TierNeedsEveryLevelOfItCompleted) {
    complete(1, 11, 20);
    // Takes one level out of the middle of the tier. Finishing its last level, 20, must then not
    // be enough.
    PlayerPrefsWrapper::DeleteKey("ls_" + std::to_string(SceneController::GetBuildIndex(1, 17)));
    AchievementManager::LevelCompleted(1, 20);
    EXPECT_TRUE(services->reports.empty()) << "level 17 of tier 11-20 was never completed";
    complete(1, 17, 17);
    // The missing level completes the tier, so any level of it can trigger the report, not just
    // the last.
    AchievementManager::LevelCompleted(1, 17);
    EXPECT_EQ(services->reports, (Names{"World1Tier2"}));

    struct Case { int world, first, last, level; const char* expected; };
    // The level passed picks the tier and may be anywhere in it: 50 lies inside 41 to 55, while 21
    // and the second 50 are the first and last levels of their tiers.
    for (const Case& c : std::vector<Case>{{1, 41, 55, 50, "World1Tier5"}, {2, 1, 10, 3, "World2Tier1"},
                                           {2, 36, 50, 50, "World2Tier4"}, {3, 21, 35, 21, "World3Tier3"}}) {
        services->reports.clear();
        complete(c.world, c.first, c.last);
        EventListeners::LevelCompleted(c.world, c.level);  // as the level-completed window sends it
        EXPECT_EQ(services->reports, (Names{c.expected})) << c.world << "-" << c.level;
    }
}

TEST_F(AchievementTest, UnknownWorldOrTierReportsNothing) {
    // worlds is indexed from 0, so entry 1 is world 2. The list holds the last level of each tier,
    // which makes 41 to 50 the fifth.
    worlds[1] = world(2, {10, 20, 30, 40, 50});  // a fifth tier that world 2 has no achievement for
    complete(2, 41, 50);
    AchievementManager::LevelCompleted(2, 45);
    EXPECT_TRUE(services->reports.empty()) << "not World1Tier1";
    // Worlds and tiers count from 1. A pair without an achievement gives nullopt, which the caller
    // has to check before reporting.
    EXPECT_EQ(AchievementManager::TierAchievement(4, 1), std::nullopt);
    EXPECT_EQ(AchievementManager::TierAchievement(1, 0), std::nullopt);
    EXPECT_EQ(AchievementManager::TierAchievement(3, 4), AchievementType::World3Tier4);
}

TEST_F(AchievementTest, AllStarsNeedExactlyThreePerLevelOfTheWorld) {
    complete(2, 1, 50, 3);
    // Lowers the last level to two stars: 49 × 3 + 2 = 149, one short.
    PlayerPrefsWrapper::SetInt("ls_" + std::to_string(SceneController::GetBuildIndex(2, 50)), 2);
    PellimoreStatsManager::StarEarnedIncreasedInWorld(0, 2);
    EXPECT_TRUE(services->reports.empty()) << "149 of 150 stars";
    complete(2, 50, 50, 3);
    PellimoreStatsManager::StarEarnedIncreasedInWorld(0, 2);
    EXPECT_EQ(services->reports, (Names{"AllWorld2Stars"}));
    services->reports.clear();
    // 150 stars would be enough for a world of 50 levels, so it is the world number 4 that stops
    // the report.
    AchievementManager::StarsEarnedInWorld(150, 4);
    EXPECT_TRUE(services->reports.empty()) << "only worlds 1 to 3";
}

TEST_F(AchievementTest, FailsafeAfterSignInReportsWhatWasEarnedOffline) {
    services->signedIn = false;
    // Ten levels with three stars pass the milestones 10 and 25 and also complete the first tier.
    complete(1, 1, 10, 3);  // tier 1 of world 1 with 30 stars
    LogCapture log;
    // While signed out nothing is reported, and the log gives the reason for each achievement held
    // back. The stars stay stored, which is what the failsafe works from later.
    PellimoreStatsManager::StarEarnedIncreased(0);
    EXPECT_TRUE(services->reports.empty());
    EXPECT_TRUE(log.contains("Achievement Not Completed: Stars25, Reason: not signed in"));

    services->listWorks = false;
    // Signing in works here but loading the list fails. The failsafe waits for the list, so there
    // are still no reports and AchievementLoaded stays false.
    AchievementManager::AuthenticateUser();
    EXPECT_TRUE(log.contains("Couldn't load achievement description list with error = offline"));
    EXPECT_FALSE(AchievementManager::AchievementLoaded);
    EXPECT_TRUE(services->reports.empty());

    services->listWorks = true;
    // A second call tries the list again; once it is loaded the failsafe goes through the stored
    // results.
    AchievementManager::AuthenticateUser();
    EXPECT_TRUE(AchievementManager::AchievementLoaded);
    EXPECT_TRUE(log.contains("Executing failsafe"));
    // 24 is 8 star milestones, 5 + 4 + 4 tiers and 3 awards for all stars of a world. Adding an
    // achievement changes this number.
    EXPECT_TRUE(log.contains("Successfully loaded achievement description list. Count=24."));
    // The milestones come first, highest first, and the tiers after them.
    EXPECT_EQ(services->reports, (Names{"Stars25", "Stars10", "World1Tier1"}));
}

TEST_F(AchievementTest, SignInFailureIsLoggedAndChangesNothing) {
    services->signedIn = false;
    services->signInWorks = false;
    LogCapture log;
    AchievementManager::AuthenticateUser();
    EXPECT_TRUE(log.contains("Trying to Authenticate"));
    EXPECT_TRUE(log.contains("Sign-In Failed with error no account"));
    EXPECT_FALSE(AchievementManager::IsLoggedIn());
    EXPECT_FALSE(AchievementManager::AchievementLoaded);
}

TEST_F(AchievementTest, AchievementsButtonIgnoresASecondPressWithinTwoSeconds) {
    services->signedIn = false;
    auto advance = [](float seconds) {
        // 0.25 is exact in binary, so the sum has no rounding drift and one second is exactly four
        // frames.
        for (float t = 0; t < seconds; t += 0.25f) FrameLoop::instance().runFrame(0.25f);
    };
    advance(1.0f);
    // Signed out, the press goes into signing in and opens no window, but it still starts the two
    // second wait.
    AchievementManager::ShowAchievementWindow();  // signs in (and loads the list)
    EXPECT_TRUE(AchievementManager::IsLoggedIn());
    EXPECT_FALSE(AchievementManager::OpenedAchievementWindowBefore);
    advance(1.0f);
    AchievementManager::ShowAchievementWindow();
    EXPECT_EQ(services->screensShown, 0) << "within 2 s of the last accepted press";
    // Now 2.5 s after the accepted press but 1.5 s after the ignored one. The window opens, so an
    // ignored press must not restart the wait.
    advance(1.5f);
    AchievementManager::ShowAchievementWindow();
    EXPECT_EQ(services->screensShown, 1);
    EXPECT_TRUE(AchievementManager::OpenedAchievementWindowBefore);
    // No time has passed since the last press, so the count stays at 1.
    AchievementManager::ShowAchievementWindow();
    EXPECT_EQ(services->screensShown, 1);
}

TEST(LocalGameServicesTest, EarnedAchievementsAreKeptInTheDataDirectory) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("pellimore-local-achievements-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string file = (dir / LocalGameServices::FILE_NAME).string();
    {
        LocalGameServices local(AllAchievementNames(), file);
        // Starts as true, so the false expected next also proves that the callback was called.
        bool ok = true;
        local.ReportProgress("Stars10", 100, [&](bool r, const std::string&) { ok = r; });
        EXPECT_FALSE(ok) << "nothing is earned before sign-in";
        // An empty callback is allowed here.
        local.Authenticate({});
        local.ReportProgress("Stars10", 100, [&](bool r, const std::string&) { ok = r; });
        EXPECT_TRUE(ok);
        // ok is still true from the accepted report, so an unknown name has to call back with
        // false.
        local.ReportProgress("NoSuchThing", 100, [&](bool r, const std::string&) { ok = r; });
        EXPECT_FALSE(ok);
    }
    // The first object is gone by now, so what this one knows can only come from the file.
    LocalGameServices again(AllAchievementNames(), file);
    EXPECT_TRUE(again.IsEarned("Stars10"));
    EXPECT_FALSE(again.IsEarned("Stars25"));

    {
        std::ofstream(file) << "{ broken";
    }
    LogCapture log;
    LocalGameServices damaged(AllAchievementNames(), file);
    // A file that cannot be parsed counts as nothing earned. It is kept under a second name ending
    // in .unreadable, so its content is not lost.
    EXPECT_FALSE(damaged.IsEarned("Stars10"));
    EXPECT_TRUE(log.contains(LogKind::Warning, "cannot be read"));
    EXPECT_TRUE(std::filesystem::exists(file + ".unreadable"));
    std::filesystem::remove_all(dir);
}

TEST(LocalGameServicesTest, ABadAchievementsFileStartsWithNoneEarnedAndSaysWhy) {
    // The last two cases are valid JSON with a value of the wrong type. Both name Stars10, so a
    // reader that skipped the type check could take it as earned.
    const HostileFile::Case cases[] = {
        {"a FIFO nobody writes", HostileFile::Kind::Fifo, ""},
        {"a directory", HostileFile::Kind::Directory, ""},
        {"far over the size limit", HostileFile::Kind::Oversize, ""},
        {"format is a number", HostileFile::Kind::Text, "{\"format\":1,\"earned\":[\"Stars10\"]}"},
        {"earned is a text", HostileFile::Kind::Text,
         "{\"format\":\"pellimore achievements 1\",\"earned\":\"Stars10\"}"},
    };
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("pellimore-achievements-hostile-" + std::to_string(::getpid()));
    const std::string file = (dir / LocalGameServices::FILE_NAME).string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 2u << 20 is 2 MiB, the size handed over for the oversize case.
        HostileFile::make(file, c, 2u << 20);
        LogCapture log;
        LocalGameServices local(AllAchievementNames(), file);
        EXPECT_FALSE(local.IsEarned("Stars10"));
        // The warning must contain the full path, whatever is wrong with the file.
        EXPECT_TRUE(log.contains(LogKind::Warning, file));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
