// The developer console's window in a level, as a tester uses it: the console
// key pauses the level and opens it; before the computer is admitted every
// line is an admission attempt (a command does nothing); the right secret
// admits it; then commands answer in the output; typed letters never reach
// the game's actions; the frame-rate display reads real time while the game
// stands still.
#include <gtest/gtest.h>

#include "ServicesUiFixture.h"

#include "devconsole/ConsoleAdmission.h"
#include "devconsole/ConsoleCommands.h"
#include "devconsole/ConsolePanel.h"
#include "devconsole/FPS.h"
#include "level/LevelController.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/input/InputActions.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "progress/SceneController.h"
#include "shell/GameController.h"
#include "ui/PauseWindow.h"

namespace {

constexpr const char* SECRET = "correct horse";

class ConsoleScreen : public ServicesUiFixture {
protected:
    std::vector<std::pair<std::string, std::string>> dataFiles() override {
        return {{ConsoleAdmission::FILE_NAME,
                 R"({"admission": ")" + ConsoleAdmission::MakeSetting(SECRET) + R"("})"}};
    }
    static ConsolePanel& console() { return *ConsolePanel::Instance; }
    static PauseWindow* pause() { return dynamic_cast<PauseWindow*>(LevelController::Instance->pauseWindowLandscape.get()); }
    void openConsole() {
        key(KeyCode::BackQuote);
        frames(FRAMES_PER_SECOND);  // the pause window comes in, then the console
    }
    void run(const std::string& line) {
        typeText(line);
        key(KeyCode::Return);
    }
};

class ConsoleWithoutSecret : public ServicesUiFixture {};

class ConsoleOnAPhone : public ServicesUiFixture {
protected:
    Helper::BuildProfile profile() override { return Helper::BuildProfile::Phone(); }
};

}  // namespace

TEST_F(ConsoleScreen, RefusesCommandsUntilAdmittedThenAnswersThem) {
    open("1-3");
    openConsole();
    ASSERT_TRUE(console().isOpen());
    EXPECT_TRUE(pause()->isVisible());  // the level stopped under it
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(console().txtConsole->text, ConsoleCommands::ADMISSION_PROMPT);
    EXPECT_EQ(selected(), &console().txtInputCommand->gameObject());

    // Before admission a command is only a wrong secret: nothing is unlocked.
    const int unlocked = SceneController::GetLevelUnlockedInWorld(1);
    run("UnlockAll");
    EXPECT_EQ(SceneController::GetLevelUnlockedInWorld(1), unlocked);
    EXPECT_FALSE(ConsoleCommands::IsConsoleEnabled());
    EXPECT_NE(console().txtConsole->text.find(ConsolePanel::NOT_ADMITTED), std::string::npos);
    EXPECT_EQ(console().command(), "");

    typeText(SECRET);
    EXPECT_EQ(console().txtCommand->text, "> *************_");  // the secret is never shown
    key(KeyCode::Return);
    EXPECT_TRUE(ConsoleCommands::IsConsoleEnabled());
    EXPECT_FALSE(console().isOpen());

    frames(FRAMES_PER_SECOND / 2);
    openConsole();  // the level is still paused: it opens at once
    ASSERT_TRUE(console().isOpen());
    EXPECT_EQ(console().txtConsole->text, ConsoleCommands::HelpLine());
    run("  UnlockAll ");
    run("Unlock x-3");
    run("unlockall");  // matches nothing: no reply
    ASSERT_EQ(console().replies().size(), 2u);
    EXPECT_EQ(console().replies()[0], "Unlocked Every Levels!");
    EXPECT_EQ(console().replies()[1].rfind("Usage: Unlock W-L", 0), 0u) << console().replies()[1];
    EXPECT_EQ(SceneController::GetLevelUnlockedInWorld(1), SceneController::TotalLevelsInWorld(1));
    EXPECT_NE(console().txtConsole->text.find("Unlocked Every Levels!"), std::string::npos);

    // Esc closes the console and leaves the pause window open.
    key(KeyCode::Escape);
    frames(FRAMES_PER_SECOND / 2);
    EXPECT_FALSE(console().isOpen());
    EXPECT_TRUE(pause()->isVisible());
    EXPECT_EQ(GameController::BackButtonCallbackCount(), 1);
    EXPECT_EQ(selected(), &pause()->btnResume->gameObject());
}

TEST_F(ConsoleScreen, TypedKeysStayInTheLineAndBackspaceTakesWholeCharacters) {
    open("1-3");
    openConsole();
    ASSERT_TRUE(console().isOpen());
    // P pauses and resumes, R restarts, Space jumps: typed here, they do none of it.
    input.keys = {{KeyCode::P, true}, {KeyCode::R, true}, {KeyCode::Space, true}};
    input.text = "pr é";
    frames(1);
    EXPECT_FALSE(InputActions::getButton("Options"));
    EXPECT_FALSE(InputActions::getButton("Restart"));
    EXPECT_FALSE(InputActions::getButton("Jump"));
    input.keys = {{KeyCode::P, false}, {KeyCode::R, false}, {KeyCode::Space, false}};
    frames(FRAMES_PER_SECOND / 2);
    EXPECT_TRUE(pause()->isVisible());
    EXPECT_EQ(console().command(), "pr é");
    console().type("", 1);  // é is two bytes: one backspace takes both
    EXPECT_EQ(console().command(), "pr ");
    console().type(std::string(300, 'x') + "\n\t", 0);
    EXPECT_EQ(console().command().size(), ConsolePanel::MAX_COMMAND_BYTES);
    key(KeyCode::Escape);
    frames(FRAMES_PER_SECOND / 2);
    // With the console closed the keys play again.
    input.keys = {{KeyCode::R, true}};
    frames(1);
    EXPECT_TRUE(InputActions::getButton("Restart"));
}

TEST_F(ConsoleScreen, FrameRateShowsRealFramesWhileTheGameStandsStill) {
    ConsoleCommands::EnableConsole();
    open("1-3");
    openConsole();
    ASSERT_TRUE(console().isOpen());
    ASSERT_TRUE(console().fps);
    EXPECT_FALSE(console().fps->fpsHolder->activeSelf());  // hidden until asked for
    run("ShowFPS");
    EXPECT_EQ(console().replies().back(), "FPS Turned On!");
    EXPECT_TRUE(console().fps->fpsHolder->activeSelf());  // at once, not from the next level
    ASSERT_EQ(Time::timeScale(), 0.0f);
    frames(FRAMES_PER_SECOND);  // two readings of 0.5 s at 1/60 s a frame
    EXPECT_EQ(console().fps->fpsLabel->text, "FPS: 60.00");
}

TEST_F(ConsoleWithoutSecret, KeyOpensNothingOnAComputerWithoutAdmission) {
    open("1-3");
    key(KeyCode::BackQuote);
    frames(FRAMES_PER_SECOND);
    EXPECT_FALSE(ConsolePanel::Instance->isOpen());
    EXPECT_FALSE(LevelController::Instance->pauseWindow->isVisible());  // the level plays on
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ConsoleOnAPhone, ElevenCornerTapsOpenItOnlyWhileNothingIsPlayed) {
    ConsoleCommands::EnableConsole();
    open("1-3");
    const float h = static_cast<float>(Screen::height());
    const Vector2 corner{h * ConsolePanel::GESTURE_CORNER / 2, h - h * ConsolePanel::GESTURE_CORNER / 2};
    // While the level is played the corner belongs to the controls.
    for (int i = 0; i < ConsolePanel::GESTURE_TAPS; ++i) tapAt(corner);
    EXPECT_FALSE(ConsolePanel::Instance->isOpen());
    LevelController::Instance->pauseWindow->show();  // the heads-up Pause button's press
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // Ten taps, one elsewhere: the count starts again; eleven in a row open it.
    for (int i = 0; i < ConsolePanel::GESTURE_TAPS - 1; ++i) tapAt(corner);
    tapAt({h, h / 2});
    for (int i = 0; i < ConsolePanel::GESTURE_TAPS - 1; ++i) tapAt(corner);
    frames(1);
    EXPECT_FALSE(ConsolePanel::Instance->isOpen());
    tapAt(corner);
    frames(1);
    EXPECT_TRUE(ConsolePanel::Instance->isOpen());
}

// Off the phone too: a desktop's mouse clicks in the corner, or a pad's Back
// (Select) button, eleven times while the level stands still.
TEST_F(ConsoleScreen, ElevenCornerClicksOrPadBackPressesOpenItWhileTheLevelIsPaused) {
    ConsoleCommands::EnableConsole();
    open("1-3");
    const float h = static_cast<float>(Screen::height());
    const Vector2 corner{h * ConsolePanel::GESTURE_CORNER / 2, h - h * ConsolePanel::GESTURE_CORNER / 2};
    for (int i = 0; i < ConsolePanel::GESTURE_TAPS; ++i) padPress(PadButton::Back);
    EXPECT_FALSE(ConsolePanel::Instance->isOpen()) << "while the level is played the pad belongs to the controls";
    LevelController::Instance->pauseWindow->show();
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    for (int i = 0; i < ConsolePanel::GESTURE_TAPS - 1; ++i) padPress(PadButton::Back);
    frames(1);
    EXPECT_FALSE(ConsolePanel::Instance->isOpen());
    padPress(PadButton::Back);
    frames(1);
    ASSERT_TRUE(ConsolePanel::Instance->isOpen());
    console().hide();
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_FALSE(ConsolePanel::Instance->isOpen());
    for (int i = 0; i < ConsolePanel::GESTURE_TAPS; ++i) tapAt(corner);
    frames(1);
    EXPECT_TRUE(ConsolePanel::Instance->isOpen());
}

TEST_F(ConsoleScreen, ALevelLoadClosesTheConsoleAndGivesTheKeysBack) {
    ConsoleCommands::EnableConsole();
    open("1-3");
    openConsole();
    ASSERT_TRUE(console().isOpen());
    ASSERT_TRUE(TextInput::active());
    LevelController::RestartLevel(0.0f, false);
    frames(3);
    EXPECT_FALSE(console().isOpen());
    EXPECT_FALSE(TextInput::active());
    EXPECT_FALSE(console().dim->activeSelf());
}
