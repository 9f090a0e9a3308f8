// The achievements window as a player meets it: opened from the pause
// window's Achievements button, every row reached with the arrow keys and
// scrolled into view, the earned state read from the data directory's
// achievements file, back to the pause window with Esc, and opened again
// while the level is still paused.
#include <gtest/gtest.h>

#include "ServicesUiFixture.h"

#include "level/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "shell/AchievementManager.h"
#include "shell/AchievementType.h"
#include "shell/GameController.h"
#include "ui/AchievementsWindow.h"
#include "ui/PauseWindow.h"

namespace {

class AchievementsScreen : public ServicesUiFixture {
protected:
    std::vector<std::pair<std::string, std::string>> dataFiles() override {
        return {{"achievements.json",
                 R"({"format": "pellimore achievements 1", "earned": ["Stars10", "AllWorld2Stars"]})"}};
    }
    static PauseWindow* pause() { return dynamic_cast<PauseWindow*>(LevelController::Instance->pauseWindowLandscape.get()); }
    static AchievementsWindow& window() { return *AchievementsWindow::Instance; }
    /// Esc, then Right twice to Achievements and Return, as a keyboard player does.
    void openFromPause() {
        key(KeyCode::Escape);
        frames(FRAMES_PER_SECOND / 2);
        ASSERT_TRUE(pause()->isVisible());
        key(KeyCode::RightArrow);
        key(KeyCode::RightArrow);
        ASSERT_EQ(selected(), &pause()->btnAchievements->gameObject());
        key(KeyCode::Return);
        frames(FRAMES_PER_SECOND / 2);
    }
    static bool inView(const AchievementsWindow::Row& r) {
        const Rect row = r.button->gameObject().getComponent<RectTransform>()->canvasRect();
        const Rect view = window().scroll->gameObject().getComponent<RectTransform>()->canvasRect();
        constexpr float EPS = 0.5f;  // canvas units
        return row.yMin() >= view.yMin() - EPS && row.yMax() <= view.yMax() + EPS;
    }
};

}  // namespace

TEST_F(AchievementsScreen, EveryRowIsReachedByKeysAndShowsTheStoredState) {
    open("1-1");
    openFromPause();
    ASSERT_TRUE(AchievementsWindow::IsOpen());
    AchievementsWindow& w = window();
    ASSERT_EQ(w.rows.size(), static_cast<std::size_t>(ACHIEVEMENT_TYPE_COUNT));
    EXPECT_EQ(w.txtCount->text, "2 of 24 earned");
    for (const AchievementsWindow::Row& r : w.rows) {
        const bool stored = r.id == "Stars10" || r.id == "AllWorld2Stars";
        EXPECT_EQ(r.txtState->text, stored ? "Earned" : "Not earned") << r.id;
        EXPECT_FALSE(r.txtName->text.empty()) << r.id;
    }
    // The names and what earns them come from the achievement and the world's tiers.
    EXPECT_EQ(w.rows[0].txtName->text, "World 1, Tier 1");
    EXPECT_EQ(w.rows[static_cast<int>(AchievementType::Stars465)].txtName->text, "465 Stars");
    EXPECT_EQ(w.rows[static_cast<int>(AchievementType::AllWorld3Stars)].txtName->text, "Every Star of World 3");

    // Down through every row: each one takes the focus and is wholly in view; then Close.
    EXPECT_EQ(selected(), &w.rows[0].button->gameObject());
    EXPECT_TRUE(inView(w.rows[0]));
    for (std::size_t i = 1; i < w.rows.size(); ++i) {
        key(KeyCode::DownArrow);
        ASSERT_EQ(selected(), &w.rows[i].button->gameObject()) << "row " << i;
        frames(1);
        EXPECT_TRUE(inView(w.rows[i])) << "row " << i << " " << w.rows[i].id;
    }
    EXPECT_FALSE(inView(w.rows[0]));  // the list really scrolled
    key(KeyCode::DownArrow);
    EXPECT_EQ(selected(), &w.btnClose->gameObject());
    key(KeyCode::UpArrow);
    key(KeyCode::UpArrow);
    EXPECT_EQ(selected(), &w.rows[w.rows.size() - 2].button->gameObject());

    // Esc closes only the achievements: the level stays paused, focus goes back to the button.
    key(KeyCode::Escape);
    frames(FRAMES_PER_SECOND / 2);
    EXPECT_FALSE(AchievementsWindow::IsOpen());
    EXPECT_TRUE(pause()->isVisible());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(GameController::BackButtonCallbackCount(), 1);
    EXPECT_EQ(selected(), &pause()->btnAchievements->gameObject());
}

TEST_F(AchievementsScreen, OpensAgainWhilePausedAndShowsWhatWasEarnedMeanwhile) {
    open("1-1");
    openFromPause();
    ASSERT_TRUE(AchievementsWindow::IsOpen());
    key(KeyCode::Escape);
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_FALSE(AchievementsWindow::IsOpen());
    AchievementManager::ReportAchievementProgress("World1Tier1");
    // Game time stands still behind the pause window; the 2 s guard still runs out.
    frames(2 * FRAMES_PER_SECOND);
    key(KeyCode::Return);
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_TRUE(AchievementsWindow::IsOpen());
    EXPECT_EQ(window().rows[0].txtState->text, "Earned");
    EXPECT_EQ(window().txtCount->text, "3 of 24 earned");
    EXPECT_EQ(GameController::BackButtonCallbackCount(), 2);  // the pause window's and this one's
}

TEST_F(AchievementsScreen, WheelOverTheListScrollsItAndNowhereElse) {
    open("1-1");
    openFromPause();
    ASSERT_TRUE(AchievementsWindow::IsOpen());
    ScrollRect& list = *window().scroll;
    const Rect view = list.gameObject().getComponent<RectTransform>()->screenRect();
    ASSERT_FLOAT_EQ(list.verticalNormalizedPosition(), 1.0f);
    input.mouse = Vector2{view.xMax() + 200.0f, view.center().y};  // beside the list
    input.wheel = -1.0f;
    frames(1);
    EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 1.0f);
    input.mouse = view.center();
    input.wheel = -1.0f;  // towards the player: further down the list
    frames(1);
    const float down = list.verticalNormalizedPosition();
    EXPECT_LT(down, 1.0f);
    EXPECT_FALSE(inView(window().rows[0]));
    for (int i = 0; i < 30; ++i) {
        input.wheel = -1.0f;
        frames(1);
    }
    EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 0.0f);  // stops at the last row
    EXPECT_TRUE(inView(window().rows.back()));
    input.wheel = 1.0f;
    frames(1);
    EXPECT_GT(list.verticalNormalizedPosition(), 0.0f);
}
