// The settings opened from the pause window (given back focused on Settings;
// a changed hand restarts the level mirrored), the level select's coming
// world and padlocks, the update notice with and without a store page, the
// web addresses a setting may open, what the always-there canvas starts, and
// the grid the language and resolution windows share.
#include <gtest/gtest.h>

#include "LevelFixture.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/LevelLaunch.h"
#include "app/ProgramState.h"
#include "camera/DeadzoneCamera.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelSpecifics.h"
#include "level/TutorialController.h"
#include "platform/core/Browser.h"
#include "platform/core/FramePacing.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Scene.h"
#include "platform/input/InputActions.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/IconShape.h"
#include "platform/widgets/StarShape.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetInput.h"
#include "progress/ConsoleHelper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SceneController.h"
#include "shell/AnalyticsLog.h"
#include "shell/GameController.h"
#include "shell/SettingsWindow.h"
#include "ui/AlertWindow.h"
#include "ui/ConfirmWindow.h"
#include "ui/DialogPanel.h"
#include "ui/LevelByBlock.h"
#include "ui/LevelLandscapeWindow.h"
#include "ui/MenuController.h"
#include "ui/PauseWindow.h"
#include "ui/SettingsPanel.h"
#include "ui/UiKit.h"

namespace {

// Drives a level to its pause window, and from there to the settings, for tests that need that
// stack of windows. The helpers look up the singletons at every call and keep no pointer, so they
// still find the right window after a restart has replaced the level.
class SettingsInLevel : public LevelFixture {
protected:
    // The cast gives null when the landscape slot holds some other kind of window. Callers use the
    // result unchecked, so a level must be open first.
    static PauseWindow* pause() { return dynamic_cast<PauseWindow*>(LevelController::Instance->pauseWindowLandscape.get()); }
    static GameObject* selected() { return EventSystem::current()->currentSelectedGameObject(); }
    void openPause() {
        // Switched off before the level opens, so that no tutorial window can hold the controls
        // when Options is pressed.
        TutorialController::Enabled = false;
        open("1-3");
        frames(FRAMES_PER_SECOND);
        press("Options");
        frames(FRAMES_PER_SECOND / 2);
        ASSERT_TRUE(pause()->isVisible());
    }
    void openSettings() {
        // Needs openPause() first, since the button belongs to the pause window. The half second
        // lets the settings finish opening before their state is read.
        pause()->btnSettings->press();
        frames(FRAMES_PER_SECOND / 2);
        ASSERT_NE(SettingsPanel::Instance, nullptr);
        ASSERT_TRUE(SettingsPanel::Instance->isOpen());
    }
};

TEST_F(SettingsInLevel, SettingsOpenOverThePauseWindowAndGiveItBackFocusedOnSettings) {
    openPause();
    openSettings();
    EXPECT_FALSE(pause()->uiElmPause->gameObject().activeSelf()) << "the pause window is handed over";
    // One callback belongs to the pause window and one to the settings above it. Back serves the
    // topmost, so the first press leaves 1 and only the second press reaches the pause window.
    EXPECT_EQ(GameController::BackButtonCallbackCount(), 2);
    press("Back");
    frames(FRAMES_PER_SECOND / 2);
    EXPECT_FALSE(SettingsPanel::Instance->isOpen());
    EXPECT_TRUE(pause()->uiElmPause->gameObject().activeSelf());
    EXPECT_TRUE(pause()->isVisible());
    // Focus has to return to the button that opened the settings, or a player on keys or pad would
    // lose their place in the window.
    EXPECT_EQ(selected(), &pause()->btnSettings->gameObject());
    EXPECT_EQ(GameController::BackButtonCallbackCount(), 1);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "still paused";
    // A second back resumes, as from the pause window alone.
    press("Back");
    // Longer than the half second used for closing a window, because the game's time starts again
    // only after the resume has run its course.
    frames(2 * FRAMES_PER_SECOND);
    EXPECT_FALSE(pause()->isVisible());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A changed hand takes another way out of the settings than a plain Back: the pause window stays
// hidden and a delayed restart of the same level follows, which builds the mirrored view.
TEST_F(SettingsInLevel, TurningLeftHandOnRestartsTheLevelMirroredOneSecondAfterClosingAndThePauseStaysShut) {
    openPause();
    ASSERT_FALSE(SettingsWindow::IsLeftHanded());
    ASSERT_NE(DeadzoneCamera::Instance, nullptr);
    EXPECT_EQ(DeadzoneCamera::Instance->transform().localEulerAngles().y, 0.0f);
    // Kept from before the change, so that the restart shows as exactly one more attempt.
    const int attempt = LevelController::AttemptCount;
    openSettings();
    SettingsPanel::Instance->btnLeftHanded->press();
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_TRUE(SettingsWindow::IsLeftHanded());
    ASSERT_TRUE(AlertWindow::Instance->isOpen()) << "the first turn to left hand explains it";
    AlertWindow::Instance->okay();
    frames(FRAMES_PER_SECOND / 2);
    press("Back");  // closes the settings
    // Only half of the one-second delay has passed here, so the count must be unchanged. The full
    // second run below brings the total to 1.5 s, which is past the delay.
    frames(FRAMES_PER_SECOND / 2);
    EXPECT_EQ(LevelController::AttemptCount, attempt) << "not restarted before the second is up";
    EXPECT_FALSE(pause()->uiElmPause->gameObject().activeSelf()) << "the pause window is not given back";
    frames(FRAMES_PER_SECOND);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "1-3");
    EXPECT_EQ(LevelController::AttemptCount, attempt + 1);
    // Looked up again rather than kept from above, because the restart may have put a new camera
    // in place of the old one.
    ASSERT_NE(DeadzoneCamera::Instance, nullptr);
    // Half a turn about the y axis views the level from behind, which swaps left and right on the
    // screen.
    EXPECT_EQ(DeadzoneCamera::Instance->transform().localEulerAngles().y, 180.0f) << "the view is mirrored";
    frames(FRAMES_PER_SECOND);
    // Right on the keys runs towards the screen's right, which is the world's left when mirrored.
    InputController::CurrentControlSchemeIsTouch = false;
    // The injected +1 means the screen's right. With the mirrored view the controller has to hand
    // the player -1, or the character would run against the key pressed.
    InputActions::setInjectedAxis("Horizontal", 1.0f);
    frames(2);
    EXPECT_EQ(InputController::InputValue.x, -1.0f);
    // Injected input is static state and would go on steering whatever runs next.
    InputActions::clearInjected();
}

// The offer needs two reports in order: a load of a level that asks for it, then the player
// becoming active. The load alone only prepares the question.
TEST_F(SettingsInLevel, ALevelThatAsksOffersTheLeftHandedControlsOnceAPlayerIsThereOncePerRun) {
    TutorialController::Enabled = false;
    open("1-3");
    // The flag is set by hand on a level that is already open, so the load is reported once more
    // below for it to be read. Clearing IsRestartedLevel makes that load count as a fresh start.
    LevelSpecifics::Instance->showLeftHandedMsg = true;
    LevelController::IsRestartedLevel = false;
    SettingsPanel::LevelLoaded();
    EXPECT_FALSE(ConfirmWindow::Instance->isOpen()) << "not before the player is there";
    SettingsPanel::PlayerActiveStateChanged(true);
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_TRUE(ConfirmWindow::Instance->isOpen());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the level waits for the answer";
    // Agreeing opens the settings straight over the level, with no pause window beneath. Closing
    // them therefore has to restart time and bring back the HUD by itself.
    ConfirmWindow::Instance->okay();
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_TRUE(SettingsPanel::Instance->isOpen());
    EXPECT_FALSE(LevelController::Instance->hudRect->activeSelf());
    press("Back");
    frames(FRAMES_PER_SECOND / 2);
    EXPECT_FALSE(SettingsPanel::Instance->isOpen());
    EXPECT_EQ(Time::timeScale(), 1.0f) << "closing the settings plays on";
    EXPECT_TRUE(LevelController::Instance->hudRect->activeSelf());
    // Once per run: the next fresh start of such a level asks nothing.
    SettingsPanel::LevelLoaded();
    // The level still asks and still counts as freshly started, so what keeps the question away
    // now is the memory that it was already put in this run.
    SettingsPanel::PlayerActiveStateChanged(true);
    frames(2);
    EXPECT_FALSE(ConfirmWindow::Instance->isOpen());
}

TEST_F(SettingsInLevel, AForcedReturnToTheTitleLeavesTheLevelWithItsWindowsAndDoesNothingInTheMenu) {
    std::string error;
    ASSERT_TRUE(LevelLaunch::openMainMenu(error)) << error;  // the game as started: the menu is in the build
    frames(FRAMES_PER_SECOND);
    openPause();
    openSettings();
    ASSERT_TRUE(ConsoleHelper::OnForceReturnToTitleScreen) << "the game controller answers the platform's request";
    ConsoleHelper::OnForceReturnToTitleScreen();
    // Checked before any frame runs: the callbacks of both open windows must go at once, or a Back
    // press on the way to the menu could still reach a window of the level being left.
    EXPECT_EQ(GameController::BackButtonCallbackCount(), 0);
    frames(3 * FRAMES_PER_SECOND);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Main");
    ASSERT_NE(MenuController::Instance, nullptr);
    // Compared by address only. A reload of the menu scene would create another controller, so an
    // unchanged pointer stands for no reload.
    const MenuController* menu = MenuController::Instance;
    ConsoleHelper::OnForceReturnToTitleScreen();
    frames(3 * FRAMES_PER_SECOND);
    EXPECT_EQ(MenuController::Instance, menu) << "the menu up already: nothing reloads";
}

TEST_F(SettingsInLevel, ABulbPressAnswersOnTheWindowAndCountsOnce) {
    openPause();
    ASSERT_TRUE(pause()->btnBulb->gameObject().activeInHierarchy()) << "the bulb is on the window";
    pause()->btnBulb->press();
    EXPECT_EQ(LevelController::GetBulbButtonClickCount(), 1);
    // The level is paused, so the pop has to advance on real time. Two frames are enough to catch
    // it above its normal size, and a second later it must be back at exactly 1.
    frames(2);
    EXPECT_GT(pause()->bulbButtonHolder->transform().localScale().x, 1.0f) << "it pops as it is pressed";
    frames(FRAMES_PER_SECOND);
    EXPECT_FLOAT_EQ(pause()->bulbButtonHolder->transform().localScale().x, 1.0f);
}

TEST_F(SettingsInLevel, TheCanvasSetsSixtyFramesASecondStartsTheAnalyticsSessionOnceAndHandsNavigationToTheBindings) {
    const auto logDir = std::filesystem::path(::testing::TempDir()) / ("pellimore-session-" + std::to_string(::getpid()));
    std::filesystem::create_directories(logDir);
    // Opened before the level, because the canvas starts the session as the level comes up and the
    // line has to land in this directory.
    AnalyticsLog::Open(logDir.string());
    open("1-3");
    EXPECT_EQ(FramePacing::targetFrameRate(), SettingsWindow::TARGET_FRAME_RATE);
    EXPECT_EQ(FramePacing::vSyncCount(), 0);
    EXPECT_TRUE(AnalyticsLog::IsTracking());
    // The one line is the session's start. Opening a second level below must not add another, as
    // the session belongs to the run and not to the scene.
    EXPECT_EQ(AnalyticsLog::LinesWritten(), 1);
    GameObject* holder = GameObject::Find("EventSystem");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getComponent<EventSystem>()->inputModule, WidgetInputModule::Remapped);
    std::string error;
    ASSERT_TRUE(LevelLaunch::openLevel("1-4", error)) << error;
    frames(3);
    EXPECT_EQ(AnalyticsLog::LinesWritten(), 1) << "one session per run";
    // Closed before the directory is removed, so the log does not hold a file in it.
    AnalyticsLog::Close();
    std::filesystem::remove_all(logDir);
}

// Both modules read the same injected state, so any difference between the results comes from the
// module alone. The action state is static and is therefore reset at both ends.
TEST(WidgetInputModules, OnlyTheRemappedModuleReadsThePlayersBindings) {
    InputActions::reset();
    InputActions::useDefaultBindings();
    InputActions::setInjectedAxis("Vertical", -1.0f);
    InputActions::setInjectedButton("Back", true);
    // The injected axis and button have to be in place before this step, which makes them the
    // current values that both reads below see.
    InputActions::update();
    const WidgetInput fixed = WidgetInput::fromPlatformInput(WidgetInputModule::Standalone);
    const WidgetInput remapped = WidgetInput::fromPlatformInput(WidgetInputModule::Remapped);
    EXPECT_EQ(fixed.move.y, 0.0f);
    EXPECT_FALSE(fixed.cancel);
    EXPECT_EQ(remapped.move.y, -1.0f);
    EXPECT_TRUE(remapped.cancel);
    InputActions::reset();
}

// Starts each test in the main menu with its controller up. The base set-up runs first, as the
// menu can only be opened in a program that is prepared.
class MenuWindows : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        std::string error;
        ASSERT_TRUE(LevelLaunch::openMainMenu(error)) << error;
        frames(FRAMES_PER_SECOND);
        ASSERT_NE(MenuController::Instance, nullptr);
    }
    static DialogPanel& alert() { return *AlertWindow::Instance->dialog; }
};

TEST_F(MenuWindows, TheComingWorldsTabOnlySaysItIsComing) {
    MenuController::ShowLevelLandscapeWindow();
    frames(FRAMES_PER_SECOND / 2);
    LevelLandscapeWindow* w = MenuController::Instance->levelSelect.get();
    ASSERT_NE(w->btnLevel4, nullptr);
    // Remembered so that the press can be shown to leave the chosen world as it was.
    const int shown = w->currentWorldNo;
    w->btnLevel4->press();
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_TRUE(AlertWindow::Instance->isOpen());
    EXPECT_EQ(alert().txtMsg->text, "World 4 is coming soon!");
    EXPECT_EQ(alert().txtTitle->text, "");
    EXPECT_EQ(w->currentWorldNo, shown) << "no world opens";
    AlertWindow::Instance->okay();
    frames(FRAMES_PER_SECOND / 2);
    EXPECT_FALSE(AlertWindow::Instance->isOpen());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), &w->btnLevel4->gameObject());
}

TEST_F(MenuWindows, LockedLevelsShowAPadlockInsteadOfStars) {
    // A fresh store: 1-1 open, 1-2 on locked.
    ASSERT_EQ(SceneController::GetLevelUnlockedInWorld(1), 1);
    struct Case {
        int level;
        bool lock;
    };
    // With one level unlocked, level 1 is the open case, level 2 the first locked one and level 10
    // a case far beyond it. Stars and padlock exclude each other, so each case checks that one
    // child exists and the other does not.
    for (const Case c : {Case{1, false}, Case{2, true}, Case{10, true}}) {
        Button* b = LevelByBlock::ButtonOf(1, c.level);
        ASSERT_NE(b, nullptr) << c.level;
        Transform* lock = b->transform().find(LevelByBlock::LOCK_ICON);
        EXPECT_EQ(lock != nullptr, c.lock) << "level " << c.level;
        if (lock) {
            EXPECT_EQ(lock->gameObject().getComponent<IconShape>()->kind, IconShape::Kind::Lock);
        }
        EXPECT_EQ(b->transform().find("Star 1") != nullptr, !c.lock) << "level " << c.level;
    }
}

TEST_F(MenuWindows, TheUpdateNoticeOffersDownloadOnlyWithAStorePageSet) {
    std::vector<std::string> opened;
    // Stands in for the real browser and records each address. It refers to a local list, so it
    // must be taken out again before the test returns.
    Browser::Backend = [&](const std::string& a) {
        opened.push_back(a);
        return true;
    };
    struct Case {
        const char* store;
        bool button;
    };
    // The middle case is set but is no web address, and must be treated like an empty one: no
    // button and nothing opened.
    for (const Case c : {Case{"", false}, Case{"file:///etc/passwd", false}, Case{"https://example.org/pellimore", true}}) {
        SCOPED_TRACE(c.store);
        opened.clear();
        PlayerPrefsWrapper::SetString(GameController::STORE_PAGE_URL, c.store);
        MenuController::ShowUpdateNotice();
        frames(FRAMES_PER_SECOND / 2);
        ASSERT_TRUE(AlertWindow::Instance->isOpen());
        EXPECT_EQ(alert().btnOkay->gameObject().activeSelf(), c.button);
        if (c.button) {
            alert().btnOkay->press();
            frames(FRAMES_PER_SECOND / 2);
            EXPECT_EQ(opened, std::vector<std::string>{c.store});
            EXPECT_TRUE(AlertWindow::Instance->isOpen()) << "this version stays out of date";
            // With a store page the notice stays up even after its button is pressed. Lifting the
            // flag lets the Back press below close it, so the next case starts without a window.
            AlertWindow::NonDismissable = false;
        }
        press("Back");  // without a button, back (or a tap outside) closes it
        frames(FRAMES_PER_SECOND / 2);
        EXPECT_FALSE(AlertWindow::Instance->isOpen());
        EXPECT_TRUE(c.button || opened.empty());
    }
    Browser::Backend = nullptr;
}

TEST(BrowserAddresses, OnlyPlainWebAddressesAreHandedOver) {
    struct Case {
        const char* address;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/game", true}, {"http://example.org:8080/a?b=c", true},
        {"", false},                         {"example.org", false},
        {"file:///etc/passwd", false},       {"javascript:alert(1)", false},
        {"https://", false},                 {"https:///path", false},
        {"https://exa mple.org", false},     {"https://example.org/\n--help", false},
        {"-https://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Browser::IsWebAddress(c.address), c.ok) << c.address;
    // The address is well formed and 3020 characters long, so length is the only ground for
    // refusing it.
    EXPECT_FALSE(Browser::IsWebAddress("https://example.org/" + std::string(3000, 'a'))) << "too long";
    Browser::Backend = nullptr;
    // The address passes the check above in kind, so the false result comes from having no backend
    // to hand it to.
    EXPECT_FALSE(Browser::Open("https://example.org/")) << "no browser here";
}

TEST(SharedGrid, CellsCentreAcrossAndNavigationReachesTheButtonBelowFromEveryLastRow) {
    // Three columns 120 apart centre on 0, giving x of -120, 0 and 120. Index 5 is column 2 of row
    // 1, so y is -100 + 50 = -50. Seven cells fill three rows, so the next free y is -100 + 3 * 50
    // = 50.
    const UiKit::Grid grid{3, {100, 40}, {120, 50}, -100};
    EXPECT_EQ(grid.at(0).x, -120.0f);
    EXPECT_EQ(grid.at(1).x, 0.0f);
    EXPECT_EQ(grid.at(5).x, 120.0f);
    EXPECT_EQ(grid.at(5).y, -50.0f);
    EXPECT_EQ(grid.yAfter(7), 50.0f) << "three rows";
    // An even number of columns has no middle one, so the two sit half a step, 60, to either side
    // of 0.
    const UiKit::Grid two{2, {100, 40}, {120, 50}, 0};
    EXPECT_EQ(two.at(0).x, -60.0f);
    EXPECT_EQ(two.at(1).x, 60.0f);

    ProgramState::Reset();
    GameObject* root = UiKit::makeCanvas("Grid Test", 0);
    std::vector<Button*> buttons;
    for (int i = 0; i < 7; ++i) buttons.push_back(UiKit::makeButton(root, std::to_string(i), "", grid.at(i), grid.cell));
    Button* close = UiKit::makeButton(root, "Close", "", {0, grid.yAfter(7)}, grid.cell);
    // Seven buttons make rows 0 to 2, 3 to 5 and 6 alone. Below 4 and 5 there would be 7 and 8,
    // which do not exist, so both lead to 6, and 6 leads on to Close. Rows do not wrap: 2 has
    // nothing to its right and 3 nothing to its left.
    UiKit::navigateGrid(buttons, grid, close);
    auto down = [](Button* b) { return b->navigation.selectOnDown.get(); };
    EXPECT_EQ(down(buttons[1]), buttons[4]);
    EXPECT_EQ(down(buttons[4]), buttons[6]) << "the short last row is reached from above it";
    EXPECT_EQ(down(buttons[6]), close);
    EXPECT_EQ(down(buttons[5]), buttons[6]);
    EXPECT_EQ(buttons[2]->navigation.selectOnRight.get(), nullptr);
    EXPECT_EQ(buttons[3]->navigation.selectOnLeft.get(), nullptr);
    EXPECT_EQ(close->navigation.selectOnUp.get(), buttons[6]);
    ProgramState::Reset();
}

}  // namespace
