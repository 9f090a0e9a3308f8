// The star award with its grace above each star time, the stored best and
// stars, and the reveal's timings for one, two and three stars.
#include <gtest/gtest.h>

#include <vector>

#include "app/ProgramState.h"
#include "level/CompletionAward.h"
#include "level/LevelResult.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SceneController.h"
#include "ui/LevelCompletedWindow.h"

namespace {
// Slowest time for two stars; anything slower earns one.
constexpr float SECOND = 6.5f;  // seconds
// Slowest time for three stars, so lower than SECOND.
constexpr float THIRD = 4.3f;
}  // namespace

TEST(StarAward, TimesAroundEachStarTimeEarnTheRightStars) {
    struct Case { float time; int stars; };
    // A star time itself still earns its stars, and so does a time up to half a millisecond over
    // it: 4.3004 gives three, 4.3007 gives two. One star is the floor, however slow the run.
    const Case cases[] = {
        {1.0f, 3},
        {THIRD, 3},
        {THIRD + 0.0004f, 3},   // inside the 0.5 ms grace
        {THIRD + 0.0007f, 2},   // outside it
        {SECOND, 2},
        {SECOND + 0.0004f, 2},
        {SECOND + 0.0008f, 1},
        {60.0f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompletionAward::StarsFor(c.time, SECOND, THIRD), c.stars) << "time " << c.time;
}

class StoredAward : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramState::Reset();
        PlayerPrefsWrapper::SetUseWrapper(true);
        index = SceneController::GetBuildIndex(1, 1);
        // A fatal failure here makes gtest skip the test body, so no test stores results under a
        // negative index.
        ASSERT_GE(index, 0);
    }
    void TearDown() override { ProgramState::Reset(); }
    int index = -1;
};

TEST_F(StoredAward, FirstCompletionStoresTimeAndStarsATieIsNoNewBest) {
    // 5.0 lies between THIRD (4.3) and SECOND (6.5), so it rates two stars.
    const auto first = CompletionAward::Award(index, true, 5.0f, SECOND, THIRD);
    EXPECT_TRUE(first.setNewBestTime);
    EXPECT_EQ(first.receivedStar, 2);
    EXPECT_EQ(first.storedStarsBefore, 0);
    EXPECT_FLOAT_EQ(SceneController::GetBestTimeForLevel(index), 5.0f);
    EXPECT_EQ(SceneController::GetLevelCompletionStat(index), 2);

    const auto tie = CompletionAward::Award(index, true, 5.0f, SECOND, THIRD);
    EXPECT_FALSE(tie.setNewBestTime);
    // The time still rates two stars, but receivedStar is 0 whenever no new best was set here; the
    // stars held so far are in storedStarsBefore.
    EXPECT_EQ(tie.receivedStar, 0);
    EXPECT_EQ(tie.storedStarsBefore, 2);

    const auto slower = CompletionAward::Award(index, true, 7.0f, SECOND, THIRD);
    EXPECT_FALSE(slower.setNewBestTime);
    // After a slower run the result carries the stored best, not the 7.0 just driven.
    EXPECT_FLOAT_EQ(slower.bestTime, 5.0f);
}

TEST_F(StoredAward, ANewBestWithFewerStarsNeverLowersTheStoredStars) {
    // Three stars came from the cloud with a slower time than this run's.
    SceneController::SetLevelCompletionStat(index, 3);
    // Times and stars are stored separately, so a pair like this, three stars at 9.0 when 9.0
    // rates only one, can exist.
    SceneController::SetBestTimeForLevel(index, 9.0f);
    const auto r = CompletionAward::Award(index, true, 8.0f, SECOND, THIRD);
    EXPECT_TRUE(r.setNewBestTime);
    // The result tells what this run earned: 8.0 is over SECOND, so one star. The store keeps the
    // larger of 3 and 1, while the time does drop to 8.0.
    EXPECT_EQ(r.receivedStar, 1);
    EXPECT_EQ(SceneController::GetLevelCompletionStat(index), 3);
    EXPECT_FLOAT_EQ(SceneController::GetBestTimeForLevel(index), 8.0f);
}

TEST_F(StoredAward, HeadlessResultsKeepTheLargerStarCountToo) {
    SceneController::SetLevelCompletionStat(index, 3);
    SceneController::SetBestTimeForLevel(index, 9.0f);
    // Record takes the star count ready-made as its last argument and returns whether the time is
    // a new best.
    EXPECT_TRUE(LevelResult::Record(index, 1, 1, 8.0f, 1));
    EXPECT_EQ(SceneController::GetLevelCompletionStat(index), 3);
    EXPECT_FLOAT_EQ(SceneController::GetBestTimeForLevel(index), 8.0f);
    EXPECT_FALSE(LevelResult::Record(index, 1, 1, 8.0f, 3));  // a tie
    EXPECT_EQ(SceneController::GetLevelCompletionStat(index), 3);
}

TEST(Reveal, FirstCompletionTimingsForOneTwoAndThreeStars) {
    using R = LevelCompletedWindow::Reveal;
    using S = LevelCompletedWindow::RevealStep;
    // The first star comes at 1.5 s. After it the waits are 0.5, 0.4 and 0.5 s, and the buttons
    // take the slot after the last star: 2.9 s for three stars, 2.4 for two, 2.0 for one.
    const std::vector<S> three{{0.5f, R::BestText}, {1.5f, R::MiddleStar}, {2.0f, R::LeftStar},
                               {2.4f, R::RightStar}, {2.9f, R::Buttons}};
    // The steps are not sorted by time: the pop of the next star's time is listed before the
    // buttons yet comes 0.5 s after them. Code that plays the schedule cannot stop at the first
    // step that is not due.
    const std::vector<S> two{{0.5f, R::BestText}, {1.5f, R::MiddleStar}, {2.0f, R::LeftStar},
                             {2.9f, R::PopThirdStarTime}, {2.4f, R::Buttons}};
    const std::vector<S> one{{0.5f, R::BestText}, {1.5f, R::MiddleStar}, {2.5f, R::PopSecondStarTime},
                             {2.0f, R::Buttons}};
    auto near = [](const std::vector<S>& got, const std::vector<S>& want) {
        // A failed ASSERT leaves only this lambda, so the remaining schedules are still compared.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].what, want[i].what) << i;
            EXPECT_NEAR(got[i].at, want[i].at, 1e-5f) << i;
        }
    };
    // The arguments are whether a new best was set, the stars stored before, and the stars this
    // run earned.
    near(LevelCompletedWindow::RevealSchedule(true, 0, 3), three);
    near(LevelCompletedWindow::RevealSchedule(true, 0, 2), two);
    near(LevelCompletedWindow::RevealSchedule(true, 0, 1), one);
}

TEST(Reveal, StarsAlreadyShownAreNotRevealedAgainAndNoNewBestOnlyPops) {
    using R = LevelCompletedWindow::Reveal;
    // Two stored, a new best with three: only the right star comes, straight after the best text.
    const auto s = LevelCompletedWindow::RevealSchedule(true, 2, 3);
    // The best text, one star and the buttons. The two stored stars take no time: the right star
    // moves up to the first slot at 1.5 s and the buttons follow at 2.0.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].what, R::RightStar);
    EXPECT_NEAR(s[1].at, 1.5f, 1e-5f);
    EXPECT_NEAR(s[2].at, 2.0f, 1e-5f);  // the buttons
    // No new best: the next star's time pops at 1.5 s; nothing when all three are earned.
    const auto oneStored = LevelCompletedWindow::RevealSchedule(false, 1, 0);
    // Without a new best there is neither a best text nor a buttons step in the schedule.
    ASSERT_EQ(oneStored.size(), 1u);
    EXPECT_EQ(oneStored[0].what, R::PopSecondStarTime);
    EXPECT_NEAR(oneStored[0].at, 1.5f, 1e-5f);
    EXPECT_EQ(LevelCompletedWindow::RevealSchedule(false, 2, 0)[0].what, R::PopThirdStarTime);
    EXPECT_TRUE(LevelCompletedWindow::RevealSchedule(false, 3, 0).empty());
}
