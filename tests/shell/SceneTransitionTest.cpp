// The block-grid transition: grid size, the cover and reveal timings on real
// time, a restart during the reveal, a screen without size, and the splash
// screen's loading progress.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/Screen.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Text.h"
#include "progress/Helper.h"
#include "progress/ProgressHooks.h"
#include "progress/SceneController.h"
#include "shell/EventListeners.h"
#include "shell/SceneTransitioner.h"
#include "shell/SplashScreen.h"
#include "shell/TransitionHelper.h"

namespace {

// Steps the transition and the splash screen frame by frame with a headless driver and checks them
// at set moments of unscaled time. A transition goes from SceneController::LoadScene through the
// cover and the load to the reveal, whose start and end reach the fixture through two fan-out
// slots. Tests that expect a cover call TransitionHelper::Install before loading. The splash tests
// reuse the same fixture and scenes, with either an operation they move by hand or the engine's
// own loading.
constexpr float FRAME = 1.0f / 60.0f;

// The frame loop, clock, tweens, hooks, slots and build list are shared by the whole process, so
// SetUp resets them before it builds anything; a leftover tween or receiver would disturb the
// timings measured here.
class Transition : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::instance().resetForTests();
        Time::reset();
        Tweens::KillAll();
        Helper::ResetForTests();
        ProgressHooks::Clear();
        EventListeners::clearReceivers();
        // A static flag, which would stay set if an earlier test stopped in the middle of a
        // transition.
        SceneTransitioner::IsTransitioning = false;
        Screen::setSize(1920, 1080);
        SceneManager::ClearBuildList();
        SceneManager::AddToBuildList("A", [](Scene&) { GameObject::Create("In A"); });
        SceneManager::AddToBuildList("B", [](Scene&) { GameObject::Create("In B"); });
        GameObject* keep = GameObject::Create("Helper");
        // Without this the Helper object would go away with its scene at the first load.
        GameObject::DontDestroyOnLoad(keep);
        keep->addComponent<Helper>();
        // Unscaled time, because the transition is also tested at time scale 0, where scaled time
        // stands still.
        EventListeners::receivers().LevelController_SceneTransionedInStarted = [this] { started.push_back(Time::unscaledTime()); };
        EventListeners::receivers().MenuController_SceneTransionedInFinished = [this] { finished.push_back(Time::unscaledTime()); };
        SceneManager::LoadScene("A");
        driver.step();
    }
    void TearDown() override {
        FrameLoop::instance().resetForTests();
        SceneManager::ClearBuildList();
        ProgressHooks::Clear();
        EventListeners::clearReceivers();
        Screen::reset();
        Time::reset();
    }
    std::string scene() const { return SceneController::GetCurrentSceneName(); }
    const SceneTransitioner::Block& block(int column, int row) const {
        const SceneTransitioner* t = SceneTransitioner::Instance;
        // The list runs column by column with vCount + 1 rows in each. With vCount 12, block(0, 1)
        // is entry 1 and block(1, 0) is entry 13. A transitioner must exist when this is called.
        return t->blockList[static_cast<std::size_t>(column * (t->vCount + 1) + row)];
    }
    /// Frames until done() (checked after each), at most seconds of them.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        // The cast drops a fraction of a frame, so one frame is added: 0.4 s allows about 24 + 1
        // frames. A negative result means done() never held within them.
        return driver.runUntil(done, static_cast<int>(seconds / FRAME) + 1) >= 0;
    }
    HeadlessDriver driver{FRAME};
    std::vector<float> started, finished;
};

TEST_F(Transition, TheGridFillsTheScreenCentredWithOneBlockToSpare) {
    struct Case { int w, h, hCount, size; float holderX, holderY; };
    // The holder sits at half the screen minus half the grid. For 1920 × 1080, 23 columns of 90
    // make 2070, so x = 960 - 1035 = -75, and 13 rows make 1170, so y = 540 - 585 = -45.
    const Case cases[] = {
        {1920, 1080, 22, 90, 960 - 1035, 540 - 585},  // 23 × 13 = 299 blocks
        {1280, 720, 22, 60, 640 - 690, 360 - 390},
    };
    for (const Case& c : cases) {
        Screen::setSize(c.w, c.h);
        SceneTransitioner* t = SceneTransitioner::Create();
        EXPECT_EQ(t->vCount, 12) << c.w;
        EXPECT_EQ(t->hCount, c.hCount) << c.w;
        EXPECT_EQ(t->size, c.size) << c.w;
        EXPECT_EQ(t->blockList.size(), static_cast<std::size_t>((c.hCount + 1) * 13)) << c.w;
        EXPECT_FLOAT_EQ(t->holderPosition.x, c.holderX) << c.w;
        EXPECT_FLOAT_EQ(t->holderPosition.y, c.holderY) << c.w;
        // Column by column; the grid covers the whole screen.
        EXPECT_EQ(block(0, 1).row, 1);
        EXPECT_EQ(block(1, 0).column, 1);
        const Vector2 first = t->blockCentre(block(0, 0)), last = t->blockCentre(*t->lastRect());
        // A block reaches half its size beyond its centre, so the outer edges of the first and
        // last block must lie on or past the screen's sides; otherwise a strip of the old scene
        // would show during the load.
        EXPECT_LE(first.x - c.size / 2.0f, 0.0f);
        EXPECT_LE(first.y - c.size / 2.0f, 0.0f);
        EXPECT_GE(last.x + c.size / 2.0f, static_cast<float>(c.w));
        EXPECT_GE(last.y + c.size / 2.0f, static_cast<float>(c.h));
        EXPECT_FALSE(t->canvas()->enabled()) << "the overlay is off between transitions";
        // Only one transitioner can exist at a time, so this one has to be gone, with a frame for
        // the removal, before the next screen size creates its own.
        GameObject::Destroy(&t->gameObject());
        driver.step();
    }
}

TEST_F(Transition, CoverThenLoadThenRevealOnRealTimeInCheckerboardOrder) {
    TransitionHelper::Install();
    SceneTransitioner* t = SceneTransitioner::Instance;
    ASSERT_NE(t, nullptr);
    Time::setTimeScale(0.0f);  // a paused game: the transition still runs
    const float t0 = Time::unscaledTime();
    SceneController::LoadScene("B");
    EXPECT_TRUE(SceneTransitioner::IsTransitioning);
    EXPECT_TRUE(t->canvas()->enabled());

    // 0.1 s in: even blocks (column + row even) are growing, odd ones wait 0.15 s.
    driver.runFor(0.1f);
    EXPECT_GT(block(0, 0).scale, 0.2f);
    EXPECT_EQ(block(0, 1).scale, 0.0f);
    // 0.15 + 0.225 s: all covered, and the wobble has ended upright.
    ASSERT_TRUE(runUntil([&] { return block(0, 1).scale >= 1.0f; }, 0.4f));
    // Odd blocks wait 0.15 s and then grow for 0.225 s, 0.375 s in all. The state is checked only
    // once per frame, hence the two frames of tolerance.
    EXPECT_NEAR(Time::unscaledTime() - t0, 0.15f + 0.225f, 2 * FRAME);
    // The screen is full from 0.375 s but the load comes at 0.55 s, so for about 0.175 s the old
    // scene is still there behind a closed cover.
    EXPECT_EQ(scene(), "A");

    // The load 0.55 s after the start.
    ASSERT_TRUE(runUntil([&] { return scene() == "B"; }, 0.3f));
    EXPECT_NEAR(Time::unscaledTime() - t0, 0.55f, 2 * FRAME);
    EXPECT_NEAR(block(0, 1).rotation, 0.0f, 0.01f);

    // The reveal 3 end-of-frame points later, freezing the new scene.
    ASSERT_TRUE(runUntil([&] { return !started.empty(); }, 0.2f));
    const float reveal = started[0];
    // The three end-of-frame points plus the same two frames of tolerance as above.
    EXPECT_LE(reveal - t0, 0.55f + 5 * FRAME);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The 0.225 s an even block needs to shrink, and one frame more so that its last step has been
    // applied.
    driver.runFor(0.225f + FRAME);
    EXPECT_EQ(block(0, 0).scale, 0.0f) << "even blocks have shrunk away";
    EXPECT_GT(block(0, 1).scale, 0.9f) << "odd ones start 0.225 s later";

    // Ended 0.8 s after the reveal started, plus the frames of the closing check.
    ASSERT_TRUE(runUntil([&] { return !finished.empty(); }, 1.5f));
    // Half a frame of slack below absorbs the rounding of the summed frame times; the four frames
    // above leave room for the closing check.
    EXPECT_GE(finished[0] - reveal, 0.8f - FRAME / 2);
    EXPECT_LE(finished[0] - reveal, 0.8f + 4 * FRAME);
    EXPECT_FALSE(SceneTransitioner::IsTransitioning);
    EXPECT_FALSE(t->canvas()->enabled());
    for (const auto& b : t->blockList) EXPECT_FALSE(b.active);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(Transition, ARestartDuringTheRevealLeavesNoBlockOnScreen) {
    TransitionHelper::Install();
    SceneTransitioner* t = SceneTransitioner::Instance;
    SceneController::LoadScene("B");
    ASSERT_TRUE(runUntil([&] { return !started.empty(); }, 1.0f));
    float sceneValue = 0.0f;
    // Belongs to the scene, not to the transition. It runs for 5 s on unscaled time, so only the
    // reload can have stopped it when it is checked. It writes to a local variable, so it must not
    // outlive this test.
    Tweens::To([&] { return sceneValue; }, [&](float v) { sceneValue = v; }, 1.0f, 5.0f).setUpdate(true).setTarget(&sceneValue);
    // Odd blocks begin to shrink 0.225 s into the reveal, so at 0.3 s they are about 0.075 s into
    // it and still clearly visible.
    driver.runFor(0.3f);  // mid-reveal: odd blocks still shrinking
    // Without a visible block here, the later check for a smaller scale would have nothing to
    // compare.
    ASSERT_GT(block(0, 1).scale, 0.05f);

    // The level restarts itself: a reload of the same scene, straight, without a new cover.
    const float oddScale = block(0, 1).scale;
    SceneController::ReloadScene();
    EXPECT_FALSE(Tweens::IsTweening(&sceneValue)) << "the scene's tweens stop with it";
    ASSERT_TRUE(runUntil([&] { return started.size() == 2; }, 0.5f)) << "the reloaded scene is told it came in";
    EXPECT_LT(block(0, 1).scale, oddScale) << "the reveal went on under the reloaded scene, no new cover";
    ASSERT_TRUE(runUntil([&] { return !finished.empty(); }, 3.0f)) << "the reveal never ended";
    // Gives a second, unwanted end of the reveal time to arrive before the ends are counted.
    driver.runFor(0.5f);
    EXPECT_FALSE(SceneTransitioner::IsTransitioning);
    EXPECT_FALSE(t->canvas()->enabled());
    // Looser than after an undisturbed transition, where no block may stay active: here a block
    // may also be left active if it has shrunk to 0.05 or less.
    for (const auto& b : t->blockList) EXPECT_TRUE(!b.active || b.scale <= 0.05f);
    EXPECT_EQ(finished.size(), 1u) << "one end of the reveal, not one per reveal started";
    EXPECT_EQ(scene(), "B");
}

TEST_F(Transition, AResizeDuringATransitionKeepsTheOldGridUntilTheLaterRebuild) {
    TransitionHelper::Install();
    SceneTransitioner* t = SceneTransitioner::Instance;
    ASSERT_EQ(t->size, 90);
    SceneController::LoadScene("B");
    Screen::setSize(1280, 720);
    // Asks for two rebuilds, and neither may replace the blocks while the transition is using
    // them. A whole transition takes about 0.55 + 0.05 + 0.8 = 1.4 s, longer than the 1.1 s that
    // is enough for both rebuilds further down.
    SceneTransitioner::ReInit();
    // Eleven frames are about 0.18 s, well before the cover is complete at 0.375 s.
    driver.run(11);  // the first rebuild, 10 end-of-frame points later, falls inside the cover
    EXPECT_EQ(t->size, 90);
    ASSERT_TRUE(runUntil([&] { return !finished.empty(); }, 2.0f));
    EXPECT_EQ(t->size, 90) << "the transition ended after the second rebuild";
    SceneTransitioner::ReInit();
    // Nothing is running now, so the rebuild goes through: twelve blocks of 60 fill the height of
    // 720, with 22 + 1 columns and 12 + 1 rows.
    driver.runFor(1.1f);
    EXPECT_EQ(t->size, 60);
    EXPECT_EQ(t->blockList.size(), 23u * 13u);
}

TEST_F(Transition, ASecondTransitionerRemovesItself) {
    SceneTransitioner* first = SceneTransitioner::Create();
    LogCapture log;
    GameObject* other = GameObject::Create("Another");
    other->addComponent<Canvas>();
    other->addComponent<SceneTransitioner>();
    driver.step();
    EXPECT_TRUE(log.contains("Deleting duplicate Another"));
    // The newcomer must not have put itself into Instance, or callers would be left with a pointer
    // to an object that is being removed.
    EXPECT_EQ(SceneTransitioner::Instance, first);
}

// ---- the splash screen -------------------------------------------------------------

class Splash : public Transition {
protected:
    // Builds the splash screen by hand and returns it before its first frame. The fields are
    // filled only after addComponent, so the component may not use them until it is stepped, and a
    // test can still replace them on the returned pointer.
    SplashScreen* make(std::shared_ptr<AsyncOperation> op) {
        GameObject* go = GameObject::Create("Splash");
        group = go->addComponent<CanvasGroup>();
        GameObject* label = GameObject::Create("Percentage");
        label->transform().setParent(&go->transform(), false);
        percent = label->addComponent<Text>();
        auto* s = go->addComponent<SplashScreen>();
        s->canvasGroup = group;
        s->txtPercentage = percent;
        // Holds op by value, so the operation lives as long as this function does, and notes the
        // requested name for the test.
        s->loadSceneAsync = [this, op](const std::string& name) {
            requested = name;
            return op;
        };
        return s;
    }
    // Not owned here: both belong to the objects that make() creates, and a second make() points
    // them at the new ones.
    CanvasGroup* group = nullptr;
    Text* percent = nullptr;
    std::string requested;
};

TEST_F(Splash, FadesInThenShowsTruncatedProgressAndActivatesFromTheLoadedMarkOn) {
    auto op = std::make_shared<AsyncOperation>();
    make(op);
    driver.step();
    EXPECT_EQ(percent->text, "0<size=-10>%</size>");
    EXPECT_LT(group->alpha, 0.2f);
    // Together with the frame already stepped, this runs past the full length of the fade.
    driver.runFor(SplashScreen::FADE_SECONDS);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    driver.run(3);  // two frames' wait, then the load starts
    EXPECT_EQ(requested, "Main");
    // Activation has to be held back as soon as the load starts, or the new scene could take over
    // before the percentage has reached 100.
    EXPECT_FALSE(op->allowSceneActivation);

    // The number shown is progress / 0.9 × 100 with the fraction dropped: 0.45 gives 50, 0.8991
    // gives 99.9 and shows 99, 0.9 gives 100. Rounding instead would show 100 while the scene is
    // not yet allowed to activate.
    struct Case { float progress; const char* shown; bool activates; };
    const Case cases[] = {
        {0.45f, "50", false},
        {0.8991f, "99", false},   // 99.9 % shows 99
        {0.8999f, "99", false},
        {0.9f, "100", true},       // the engine's mark
        {0.90000004f, "100", true},  // a rounding step past it activates too
    };
    for (const Case& c : cases) {
        // Reset for each row, since the row at 0.9 sets it and the last row would then pass
        // without activating anything itself.
        op->allowSceneActivation = false;
        op->progress = c.progress;
        driver.step();
        EXPECT_EQ(percent->text, std::string(c.shown) + "<size=-10>%</size>") << c.progress;
        EXPECT_EQ(op->allowSceneActivation, c.activates) << c.progress;
    }
}

TEST_F(Splash, ReallyLoadsTheNextSceneThroughTheEngine) {
    SplashScreen* s = make(nullptr);
    s->loadSceneAsync = nullptr;  // the engine's own loading
    s->sceneToLoad = "B";
    ASSERT_TRUE(runUntil([&] { return scene() == "B"; }, 2.0f));
    LogCapture log;
    SplashScreen* again = make(nullptr);
    again->loadSceneAsync = nullptr;
    // Not in the build list, which holds A and B. The failed load must be logged and leave the
    // current scene in place.
    again->sceneToLoad = "Nowhere";
    driver.runFor(1.0f);
    EXPECT_TRUE(log.contains(LogKind::Error, "\"Nowhere\" cannot be loaded"));
    EXPECT_EQ(scene(), "B");
}

}  // namespace
