// The game as a player starts it: the main menu, the level select, a level
// played from it and back, the settings and the language window, walked with
// the keyboard and again with a gamepad only; the level grid's rules (labels,
// looks, locks, scrolling, a level count that is not a multiple of 5); worlds
// opening once the menu has handed over their unlock levels.
#include <gtest/gtest.h>

#include "LevelFixture.h"

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/LevelLaunch.h"
#include "app/LevelScenes.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/StarShape.h"
#include "platform/widgets/Text.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SceneController.h"
#include "progress/TextResources.h"
#include "shell/SettingsWindow.h"
#include "ui/ControlsWindow.h"
#include "ui/LanguageWindow.h"
#include "ui/LevelByBlock.h"
#include "ui/LevelCompletedWindow.h"
#include "ui/LevelLandscapeWindow.h"
#include "ui/MenuController.h"
#include "ui/SettingsPanel.h"
#include "ui/UiKit.h"

#include "../input/QueuedInputEvents.h"

namespace {

/// Raw key or pad events, delivered in the next frame's input step as the window's would be.
using Presses = QueuedInputEvents;

/// One of the two ways to walk the menus: the keyboard, or a gamepad only.
struct Controls {
    bool pad = false;
    KeyCode key(const std::string& what) const {
        if (what == "up") return KeyCode::UpArrow;
        if (what == "down") return KeyCode::DownArrow;
        if (what == "left") return KeyCode::LeftArrow;
        if (what == "right") return KeyCode::RightArrow;
        if (what == "ok") return KeyCode::Return;
        return KeyCode::Escape;  // back
    }
    PadButton button(const std::string& what) const {
        if (what == "up") return PadButton::DpadUp;
        if (what == "down") return PadButton::DpadDown;
        if (what == "left") return PadButton::DpadLeft;
        if (what == "right") return PadButton::DpadRight;
        if (what == "ok") return PadButton::A;
        return PadButton::B;
    }
};

constexpr int PAD_ID = 7;

class Menu : public LevelFixture, public ::testing::WithParamInterface<bool> {
protected:
    Presses presses;
    Controls controls;

    void SetUp() override {
        LevelFixture::SetUp();
        InputActions::loadBindings(Assets::path("input/bindings.json"));
        InputSystem::instance().setSource(&presses);
        controls.pad = GetParam();
        if (controls.pad) presses.next.push_back([] { InputFeed::padConnected(PAD_ID); });
        frames(1);
    }
    void TearDown() override {
        InputSystem::instance().setSource(nullptr);
        LevelFixture::TearDown();
    }
    /// One press and release of what ("up", "down", "left", "right", "ok", "back"), then settle frames.
    void tap(const std::string& what, int settle = FRAMES_PER_SECOND / 2) {
        const bool pad = controls.pad;
        const KeyCode k = controls.key(what);
        const PadButton b = controls.button(what);
        presses.next.push_back([=] {
            if (pad) InputFeed::padButton(PAD_ID, b, true);
            else InputFeed::key(k, true);
        });
        frames(1);
        presses.next.push_back([=] {
            if (pad) InputFeed::padButton(PAD_ID, b, false);
            else InputFeed::key(k, false);
        });
        frames(settle);
    }
    static GameObject* selected() { return EventSystem::current() ? EventSystem::current()->currentSelectedGameObject() : nullptr; }
    static std::string sceneName() { return SceneManager::GetActiveScene()->name(); }
    static LevelLandscapeWindow* levelSelect() { return MenuController::Instance->levelSelect.get(); }
};

TEST_P(Menu, PlaysALevelFromTheLevelSelectAndComesBackToItsStarsThenSwitchesLanguage) {
    std::string error;
    ASSERT_TRUE(LevelLaunch::openMainMenu(error)) << error;
    frames(FRAMES_PER_SECOND);
    ASSERT_NE(MenuController::Instance, nullptr);
    EXPECT_EQ(sceneName(), "Main");
    EXPECT_EQ(selected(), &MenuController::Instance->btnPlay->gameObject());

    tap("ok", FRAMES_PER_SECOND);  // Play
    ASSERT_TRUE(levelSelect()->isOpen());
    EXPECT_EQ(levelSelect()->currentWorldNo, 1);
    Button* first = LevelByBlock::ButtonOf(1, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(selected(), &first->gameObject());
    EXPECT_EQ(SceneController::GetLevelCompletionStat(SceneController::GetBuildIndex(1, 1)), 0);

    // 1-1 from the level select, played to its end point with its reference replay.
    ReplayParseResult replay = parseReplayFile(LevelScenes::replayPath(1, 1));
    ASSERT_TRUE(replay.replay) << replay.error->text();
    const auto input = LevelLaunch::replayInput(*replay.replay);
    tap("ok", 0);
    int waited = 0;
    while (sceneName() != "1-1" && waited++ < FRAMES_PER_SECOND) frames(1);
    ASSERT_EQ(sceneName(), "1-1");
    const long long total = replay.replay->totalFrames() + 2 * FRAMES_PER_SECOND;
    for (long long n = 2; n <= total; ++n) {
        input(n);
        frames(1);
    }
    InputActions::clearInjected();
    ASSERT_TRUE(PlayerController::EndPointReached);
    auto* done = dynamic_cast<LevelCompletedWindow*>(LevelController::Instance->levelCompletedWindow.get());
    ASSERT_NE(done, nullptr);
    frames(3 * FRAMES_PER_SECOND);  // the stars' reveal
    const int stars = SceneController::GetLevelCompletionStat(SceneController::GetBuildIndex(1, 1));
    EXPECT_GE(stars, 1);

    // Quit sits left of Restart and Next: back in the level select with the stars shown.
    tap("left", 4);
    tap("left", 4);
    EXPECT_EQ(selected(), &done->btnQuit->gameObject());
    tap("ok", FRAMES_PER_SECOND);
    frames(FRAMES_PER_SECOND);
    ASSERT_EQ(sceneName(), "Main");
    ASSERT_TRUE(levelSelect()->isOpen());
    Button* again = LevelByBlock::ButtonOf(1, 1);
    ASSERT_NE(again, nullptr);
    int lit = 0;
    for (int s = 1; s <= 3; ++s)
        if (Transform* t = again->transform().find("Star " + std::to_string(s)))
            lit += t->gameObject().getComponent<StarShape>()->color == UiKit::ACCENT ? 1 : 0;
    EXPECT_EQ(lit, stars);
    EXPECT_EQ(SceneController::GetLevelUnlockedInWorld(1), 2);  // 1-2 is open now

    // Back from a level moves to the world tab; back again closes the level select.
    tap("back");
    EXPECT_EQ(selected(), &levelSelect()->worldSettings[0].btnShow->gameObject());
    tap("back", FRAMES_PER_SECOND);
    EXPECT_FALSE(levelSelect()->isOpen());
    EXPECT_EQ(selected(), &MenuController::Instance->btnPlay->gameObject());

    // Settings, then its Language row (right column, third row), then Japanese.
    tap("down");
    tap("ok", FRAMES_PER_SECOND);
    SettingsPanel* settings = MenuController::Instance->settings.get();
    ASSERT_TRUE(settings->isOpen());
    EXPECT_EQ(selected(), &settings->btnSFX->gameObject());
    tap("right", 4);
    tap("down", 4);
    tap("down", 4);
    EXPECT_EQ(selected(), &settings->btnLanguage->gameObject());
    tap("ok", FRAMES_PER_SECOND);
    LanguageWindow* language = MenuController::Instance->language.get();
    ASSERT_TRUE(language->isOpen());
    EXPECT_EQ(selected(), &language->buttons[0]->gameObject());  // English: nothing chosen yet
    tap("down", 4);
    tap("right", 4);
    tap("right", 4);
    EXPECT_EQ(selected()->name(), "Japanese");
    tap("ok", FRAMES_PER_SECOND);
    EXPECT_EQ(SettingsWindow::GetLanguage(), "Japanese");
    EXPECT_FALSE(language->isOpen());
    ASSERT_TRUE(settings->isOpen());
    EXPECT_EQ(UiKit::buttonLabel(settings->btnLanguage.get())->text.substr(UiKit::buttonLabel(settings->btnLanguage.get())->text.size() - 9),
              "日本語");
    EXPECT_EQ(selected(), &settings->btnLanguage->gameObject());  // back on the row that opened it
    EXPECT_EQ(UiKit::buttonLabel(settings->btnClose.get())->text, "閉じる");  // re-labelled at once

    // Out of the settings and into the level select: its labels speak Japanese too.
    tap("back", FRAMES_PER_SECOND);
    EXPECT_FALSE(settings->isOpen());
    EXPECT_EQ(UiKit::buttonLabel(MenuController::Instance->btnPlay.get())->text, Helper::Translate("Play"));
    EXPECT_NE(Helper::Translate("Play"), "Play");
    tap("up");
    tap("ok", FRAMES_PER_SECOND);
    ASSERT_TRUE(levelSelect()->isOpen());
    EXPECT_EQ(UiKit::buttonLabel(levelSelect()->btnPlay.get())->text, Helper::Translate("Play"));
    EXPECT_EQ(levelSelect()->txtBottomText->text.find("Levels"), std::string::npos);
    EXPECT_EQ(levelSelect()->txtTitle->text.find("World"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(KeyboardAndPad, Menu, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Gamepad" : "Keyboard"; });

// ---------------------------------------------------------------- the build profiles

/// The menus and a level on each profile, walked with the keyboard's arrows, Return and Esc
/// (a phone's back button arrives as Esc).
class ProfileMenu : public LevelFixture, public ::testing::WithParamInterface<std::string> {
protected:
    Presses presses;
    void SetUp() override {
        LevelFixture::SetUp();
        InputActions::loadBindings(Assets::path("input/bindings.json"));
        InputSystem::instance().setSource(&presses);
        const auto profile = Helper::BuildProfile::Named(GetParam());
        ASSERT_TRUE(profile);
        Helper::SetBuildProfile(*profile);
        frames(1);
    }
    void TearDown() override {
        InputSystem::instance().setSource(nullptr);
        LevelFixture::TearDown();
    }
    void key(KeyCode k, int settle = FRAMES_PER_SECOND / 2) {
        presses.next.push_back([k] { InputFeed::key(k, true); });
        frames(1);
        presses.next.push_back([k] { InputFeed::key(k, false); });
        frames(settle);
    }
    static GameObject* selected() { return EventSystem::current() ? EventSystem::current()->currentSelectedGameObject() : nullptr; }
};

TEST_P(ProfileMenu, TheResolutionRowFollowsTheProfileAndEscStillGoesBackAndPauses) {
    const bool phone = GetParam() == "phone", tv = GetParam() == "tv";
    std::string error;
    ASSERT_TRUE(LevelLaunch::openMainMenu(error)) << error;
    frames(FRAMES_PER_SECOND);
    ASSERT_NE(MenuController::Instance, nullptr);
    key(KeyCode::DownArrow);
    key(KeyCode::Return, FRAMES_PER_SECOND);
    SettingsPanel* settings = MenuController::Instance->settings.get();
    ASSERT_TRUE(settings->isOpen());
    // A phone keeps its screen's size; desktops and televisions choose one.
    EXPECT_EQ(settings->btnResolution->gameObject().activeSelf(), !phone);
    if (tv) {  // nothing chosen yet: a television's automatic size
        EXPECT_EQ(UiKit::buttonLabel(settings->btnResolution.get())->text, "Resolution: 1280x720");
    }
    key(KeyCode::RightArrow, 4);
    EXPECT_EQ(selected(), &settings->btnFullScreen->gameObject());
    key(KeyCode::DownArrow, 4);
    EXPECT_EQ(selected(), phone ? &settings->btnLanguage->gameObject() : &settings->btnResolution->gameObject());
    key(KeyCode::Escape, FRAMES_PER_SECOND);
    EXPECT_FALSE(settings->isOpen()) << "Esc closes the settings";

    // In a level Esc pauses, and once the pause window is in, Esc resumes.
    ASSERT_TRUE(LevelLaunch::openLevel("1-3", error)) << error;
    frames(3 * FRAMES_PER_SECOND);  // behind the block grid, then revealed and playing
    ASSERT_NE(LevelController::Instance, nullptr);
    ASSERT_EQ(Time::timeScale(), 1.0f);
    PauseWindowBase* pause = LevelController::Instance->pauseWindow.get();
    ASSERT_NE(pause, nullptr);
    // A finger on the joystick first: Esc answers in touch play too, at its first press.
    presses.next.push_back([] { InputFeed::fingerDown(1, {100.0f, 100.0f}); });
    frames(2);
    presses.next.push_back([] { InputFeed::fingerUp(1, {100.0f, 100.0f}); });
    frames(2);
    ASSERT_TRUE(InputController::CurrentControlSchemeIsTouch);
    key(KeyCode::Escape, FRAMES_PER_SECOND / 2);
    EXPECT_TRUE(pause->isVisible()) << "Esc pauses";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    key(KeyCode::Escape, 2);
    EXPECT_FALSE(pause->isVisible()) << "Esc resumes";
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileMenu, ::testing::Values("desktop", "phone", "tv"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// ---------------------------------------------------------------- the grid's rules

TEST(LevelGridRules, LabelsLooksLockedReasonsAndScrollTargets) {
    for (const auto& [level, label] : std::vector<std::pair<int, std::string>>{{1, "01"}, {9, "09"}, {10, "10"}, {55, "55"}})
        EXPECT_EQ(LevelByBlock::LevelLabel(level), label);
    using L = LevelByBlock::Look;
    struct Case { int level, unlocked, stars; L look; };
    for (const Case& c : {Case{3, 2, 0, L::Locked}, Case{3, 2, 3, L::Locked}, Case{2, 2, 0, L::Open}, Case{1, 2, 1, L::Completed},
                          Case{1, 2, 3, L::Completed}, Case{1, 0, 0, L::Locked}})
        EXPECT_EQ(LevelByBlock::LookOf(c.level, c.unlocked, c.stars), c.look) << c.level << "/" << c.unlocked;
    // The one right after the last open level says so; further ones, and level 1 of a closed world, ask for more.
    EXPECT_EQ(LevelLandscapeWindow::LockedReason(2, 2), "");
    EXPECT_NE(LevelLandscapeWindow::LockedReason(3, 2), LevelLandscapeWindow::LockedReason(4, 2));
    EXPECT_EQ(LevelLandscapeWindow::LockedReason(4, 2), LevelLandscapeWindow::LockedReason(1, 0));
    // Near the top scrolls to the top, near the end to the bottom, between by row.
    EXPECT_FLOAT_EQ(LevelLandscapeWindow::ScrollTargetFor(3, 55), 1.0f);
    EXPECT_FLOAT_EQ(LevelLandscapeWindow::ScrollTargetFor(50, 55), 0.0f);
    const float middle = LevelLandscapeWindow::ScrollTargetFor(26, 55);
    EXPECT_GT(middle, 0.0f);
    EXPECT_LT(middle, 1.0f);
    EXPECT_GT(LevelLandscapeWindow::ScrollTargetFor(16, 55), LevelLandscapeWindow::ScrollTargetFor(36, 55));
    // A closed world names its world, its unlock level and the world before it.
    EXPECT_EQ(LevelLandscapeWindow::UnlockText(2, 0, 50, 35), "World 2 opens when you reach level 1-35.");
    EXPECT_EQ(LevelLandscapeWindow::UnlockText(1, 60, 55, 0), "55 of 55 levels open");
}

class MenuGrid : public LevelFixture {};

class ShortWorlds : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // A catalogue of 12, 7 and 5 levels, read afresh.
        TextResources::Provide("SceneInfo", "2,12,7,5");
        SceneController::ResetForTests();
    }
    void TearDown() override {
        LevelFixture::TearDown();
        TextResources::ClearProvided();
    }
};

TEST_F(ShortWorlds, ALevelCountThatIsNotAMultipleOfFiveGetsAShortLastRowWithWorkingNavigation) {
    std::string error;
    ASSERT_TRUE(LevelLaunch::openMainMenu(error)) << error;
    frames(FRAMES_PER_SECOND);
    ASSERT_NE(MenuController::Instance, nullptr);
    // World 1's tiers end at 10, 20…: 1-10 in the first tier, 11 and 12 in a short row of the second.
    ASSERT_NE(LevelByBlock::ButtonOf(1, 12), nullptr);
    EXPECT_EQ(LevelByBlock::ButtonOf(1, 13), nullptr);
    ASSERT_NE(LevelByBlock::ButtonOf(2, 7), nullptr);
    EXPECT_EQ(LevelByBlock::ButtonOf(2, 8), nullptr);
    auto nav = [](int world, int level) -> Navigation& { return LevelByBlock::ButtonOf(world, level)->navigation; };
    EXPECT_EQ(nav(1, 8).selectOnDown.get(), LevelByBlock::ButtonOf(1, 12));  // nearest in the short row
    EXPECT_EQ(nav(1, 12).selectOnRight.get(), nullptr);
    EXPECT_EQ(nav(1, 12).selectOnUp.get(), LevelByBlock::ButtonOf(1, 7));
    LevelLandscapeWindow* w = MenuController::Instance->levelSelect.get();
    EXPECT_EQ(nav(1, 12).selectOnDown.get(), w->btnClose.get());
    EXPECT_EQ(nav(1, 11).selectOnLeft.get(), w->worldSettings[0].btnShow.get());
    EXPECT_EQ(nav(2, 6).selectOnDown.get(), w->btnClose.get());
}

TEST_F(MenuGrid, TheMenuHandsOverTheUnlockLevelsSoWorldTwoOpensWhenItsLevelIsReached) {
    std::string error;
    ASSERT_TRUE(LevelLaunch::openMainMenu(error)) << error;
    frames(FRAMES_PER_SECOND);
    const std::map<int, int>& criteria = SceneController::WorldUnlockCriteria();
    ASSERT_EQ(criteria.count(2), 1u);
    ASSERT_EQ(criteria.count(3), 1u);
    const int world2At = criteria.at(2), world3At = criteria.at(3);
    EXPECT_GT(world2At, 1);
    // One level short: still closed; the unlock level reached (the one after it opened): world 2 opens.
    SceneController::SetLevelUnlockedInWorld(1, world2At, false, true);
    EXPECT_EQ(SceneController::GetLevelUnlockedInWorld(2), 0);
    SceneController::SetLevelUnlockedInWorld(1, world2At + 1, false, true);
    EXPECT_EQ(SceneController::GetLevelUnlockedInWorld(2), 1);
    EXPECT_EQ(SceneController::GetLevelUnlockedInWorld(3), 0);
    SceneController::SetLevelUnlockedInWorld(2, world3At + 1, false, true);
    EXPECT_EQ(SceneController::GetLevelUnlockedInWorld(3), 1);
    // The grids follow: world 2's first level is open, its second still locked.
    MenuController::Instance->resetLevelList();
    frames(1);
    EXPECT_EQ(LevelByBlock::LookOf(1, SceneController::GetLevelUnlockedInWorld(2), 0), LevelByBlock::Look::Open);
}

}  // namespace

// ---------------------------------------------------------------- key remapping

namespace {

TEST(ControlsRebind, TheNewKeyLeadsItsActionAndEverythingElseIsKept) {
    const std::string bindings = R"({"deadZone": 0.1, "actions": {
        "Horizontal": {"type": "axis", "keys": {"negative": ["LeftArrow", "A"], "positive": ["RightArrow", "D"]}, "padAxes": ["LeftX"]},
        "Jump": {"type": "button", "keys": ["Space", "W"], "padButtons": ["A"]}}})";
    const auto& rows = ControlsWindow::Rows();
    const ControlsWindow::Row* jump = nullptr;
    const ControlsWindow::Row* left = nullptr;
    for (const auto& r : rows) {
        if (std::string(r.action) == "Jump") jump = &r;
        if (std::string(r.action) == "Horizontal" && std::string(r.side) == "negative") left = &r;
    }
    ASSERT_TRUE(jump && left);
    std::string error;
    auto j = ControlsWindow::Rebind(bindings, *jump, "J", error);
    ASSERT_TRUE(j) << error;
    EXPECT_EQ(ControlsWindow::FirstKey(*j, *jump), "J");
    EXPECT_NE(j->find("\"W\""), std::string::npos);       // the second key stays
    EXPECT_NE(j->find("\"padButtons\""), std::string::npos);  // and the pad's buttons
    // A key already in the action moves to the front instead of appearing twice.
    auto w = ControlsWindow::Rebind(bindings, *jump, "W", error);
    ASSERT_TRUE(w);
    EXPECT_EQ(ControlsWindow::FirstKey(*w, *jump), "W");
    EXPECT_EQ(w->find("\"W\""), w->rfind("\"W\""));
    auto l = ControlsWindow::Rebind(bindings, *left, "Q", error);
    ASSERT_TRUE(l);
    EXPECT_EQ(ControlsWindow::FirstKey(*l, *left), "Q");
    EXPECT_EQ(ControlsWindow::FirstKey(*l, rows[1]), "RightArrow");
    // Refused: not a key, not bindings, an action the file lacks.
    EXPECT_FALSE(ControlsWindow::Rebind(bindings, *jump, "NoSuchKey", error));
    EXPECT_FALSE(ControlsWindow::Rebind("not json", *jump, "J", error));
    EXPECT_FALSE(ControlsWindow::Rebind(R"({"actions": {}})", *jump, "J", error));
    EXPECT_NE(error.find("Jump"), std::string::npos);
}

class Remap : public LevelFixture {
protected:
    std::filesystem::path dir;
    Presses presses;
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) / ("pellimore-remap-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        LevelFixture::SetUp();
        DataDirectory::Set(dir.string());  // never the player's own directory
        InputActions::loadBindings(Assets::path("input/bindings.json"));
        InputSystem::instance().setSource(&presses);
    }
    void TearDown() override {
        InputSystem::instance().setSource(nullptr);
        LevelFixture::TearDown();
        DataDirectory::Set("");
        std::filesystem::remove_all(dir);
    }
    void key(KeyCode k) {
        presses.next.push_back([k] { InputFeed::key(k, true); });
        frames(1);
        presses.next.push_back([k] { InputFeed::key(k, false); });
        frames(2);
    }
};

TEST_F(Remap, APressedKeyBecomesTheJumpKeyAtOnceAndIsWrittenInTheBindingsFormat) {
    std::string error;
    ASSERT_TRUE(LevelLaunch::openMainMenu(error)) << error;
    frames(FRAMES_PER_SECOND);
    ControlsWindow* c = MenuController::Instance->controls.get();
    ASSERT_NE(c, nullptr);
    c->show();
    frames(FRAMES_PER_SECOND);
    c->listen(2);  // Jump
    EXPECT_EQ(c->waitingRow(), 2);
    key(KeyCode::J);
    EXPECT_EQ(c->waitingRow(), -1);
    const std::filesystem::path written = dir / "bindings.json";
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_TRUE(InputActions::loadBindings(written.string()));
    presses.next.push_back([] { InputFeed::key(KeyCode::J, true); });
    frames(1);
    EXPECT_TRUE(InputActions::getButton("Jump"));
    presses.next.push_back([] { InputFeed::key(KeyCode::J, false); });
    frames(1);
    // Esc while waiting keeps the key; the window stays open.
    c->listen(2);
    key(KeyCode::Escape);
    EXPECT_EQ(c->waitingRow(), -1);
    EXPECT_TRUE(c->isOpen());
    EXPECT_EQ(UiKit::buttonLabel(c->buttons[2].get())->text, Helper::Translate("Jump") + ": J");
}

}  // namespace
