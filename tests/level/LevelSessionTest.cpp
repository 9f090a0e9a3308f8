// The level session: timed functions, attempts, restart timing, completion.
#include "LevelTestWorld.h"
#include "level/LevelRunner.h"

#ifdef PELLIMORE_HAVE_CAMERA
#include "camera/BottomLimit.h"
#endif

namespace {

// Plays small levels frame by frame and checks the session's timing: scheduled functions, the
// player's activation, restarts, completion, pausing and scripted runs. Tests that need the frozen
// opening use loadLevel, while the others use playLevel, which returns once the player is active.
// The attempt count and the player's death state are static and outlive a scene, so a reload shows
// as a higher count together with a new session object. Times are compared with a tolerance of two
// frames, because a change is noticed at the end of a frame.
class LevelSessionTest : public LevelTestWorld {
protected:
    /// A spike right of the start: holding right kills the player.
    static std::function<void()> spikeLevel() {
        return flatLevel([] { LevelSetup::addHazard("Spike", "Spike", {3.0f, 0.0f}, {4.0f, 1.0f}); });
    }
    void dieOnSpike() {
        // Allows 300 frames, which is 5 s, to walk from x 0 to the spike at x 3. A timeout makes
        // until return −1, so any positive result means the death happened.
        hold(1.0f, false);
        ASSERT_GT(until([] { return PlayerController::IsDead; }, 300), 0);
        // Injected input stays set until it is changed, so without this release the player would
        // walk into the spike again after a restart.
        hold(0.0f, false);
    }
    Scene* scene() { return SceneManager::GetActiveScene(); }
};

TEST_F(LevelSessionTest, TimedFunctionsRunOnceNewestFirstAndNotBeforeTheirTime) {
    // loadLevel is used because the frozen opening is part of the test; playLevel would already
    // have run past it.
    loadLevel(flatLevel());
    std::vector<std::string> order;
    LevelController::SetTimedFunction([&] { order.push_back("older"); }, 0.1f);
    LevelController::SetTimedFunction([&] {
        order.push_back("newer");
        // Schedules a function while the list is being worked through. Even with no delay it must
        // wait for the next frame, so the first check finds exactly "newer" and "older".
        LevelController::SetTimedFunction([&] { order.push_back("added while running"); }, 0.0f);
    }, 0.1f);
    // Frozen until the scene has come in: level time does not pass.
    frame();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(order.empty());
    ASSERT_GT(until([&] { return !order.empty(); }), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"newer", "older"}));
    frame();
    EXPECT_EQ(order.back(), "added while running");
    // One more second of frames shows that none of the three entries runs again.
    frames(60);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(LevelSessionTest, PlayerBecomesActiveSixTenthsOfASecondAfterTheSceneCameIn) {
    loadLevel(flatLevel());
    // Three end-of-frame points, the frame that built the level included.
    const int toCome = until([] { return Time::timeScale() == 1.0f; }, 10);
    // loadLevel already ran the first of the three frames, so two are left to count.
    EXPECT_EQ(toCome, 2);
    const float cameInAt = Time::time();
    ASSERT_GT(until([] { return player()->isActive; }, 120), 0);
    EXPECT_NEAR(Time::time() - cameInAt, 0.6f, 2 * DT);
    // The timer has not moved yet when the player becomes active. The next 30 frames of 1/60 s
    // then bring it to 0.5 s.
    EXPECT_EQ(LevelController::Instance->timeSinceStart, 0.0f);
    frames(30);
    EXPECT_NEAR(LevelController::Instance->timeSinceStart, 0.5f, 1e-4f);
}

TEST_F(LevelSessionTest, ADeathRestartsAfterThreeSecondsAndFromTheEighthAttemptAfterTwo) {
    struct Case { int attempt; float delay; };
    // Attempts 7 and 8 sit on either side of the change: 7 still waits 3 s, about 180 frames, and
    // 8 waits 2 s, about 120. Both fit within the 400 frames allowed below.
    for (const Case c : {Case{1, 3.0f}, Case{7, 3.0f}, Case{8, 2.0f}}) {
        SCOPED_TRACE(c.attempt);
        playLevel(spikeLevel());
        // Set after the level has come in and before the death, so that the restart delay is
        // chosen for this attempt.
        LevelController::AttemptCount = c.attempt;
        dieOnSpike();
        // A level may lack the tap-to-restart object; where there is one, it must be showing after
        // the death.
        EXPECT_TRUE(LevelController::Instance->uiTapToRestart.get() == nullptr ||
                    LevelController::Instance->uiTapToRestart->activeSelf());
        const float diedAt = PlayerController::DeadAt;
        // The id is kept rather than the pointer, because the reload replaces the session object.
        const auto before = LevelController::Instance->instanceId();
        const int ran = until([&] { return LevelController::AttemptCount == c.attempt + 1; }, 400);
        ASSERT_GT(ran, 0);
        EXPECT_NEAR(Time::time() - diedAt, c.delay, 2 * DT);
        EXPECT_TRUE(LevelController::IsRestartedLevel);
        // The count rises before the new scene is in place; one more frame applies the load, and
        // then the ids can be compared.
        frame();
        ASSERT_NE(LevelController::Instance, nullptr);
        EXPECT_NE(LevelController::Instance->instanceId(), before);  // reloaded
        EXPECT_FALSE(PlayerController::IsDead);
        SceneManager::ClearBuildList();
    }
}

TEST_F(LevelSessionTest, ATapRestartsOnlyAfterTwoTenthsOfASecondAndReloadsOnce) {
    playLevel(spikeLevel());
    dieOnSpike();
    // Has to follow dieOnSpike, whose calls to hold switch the scheme back to keyboard.
    InputController::CurrentControlSchemeIsTouch = true;
    int finger = 10;
    // A tap takes two frames, one for the finger going down and one for it lifting. Ids start at
    // 10 to stay apart from fingers 1 to 3 in the burst below.
    auto tap = [&] {
        const int id = finger++;
        touches.next.push_back([id] { InputFeed::fingerDown(id, {200.0f, 200.0f}); });
        frame();
        touches.next.push_back([id] { InputFeed::fingerUp(id, {200.0f, 200.0f}); });
        frame();
    };
    // 0.1 s after the death: nothing.
    while (Time::time() - PlayerController::DeadAt < 0.1f) frame();
    tap();
    EXPECT_EQ(LevelController::AttemptCount, 1);
    // 0.3 s after: a burst of taps reloads the level once.
    while (Time::time() - PlayerController::DeadAt < 0.3f) frame();
    // All three touches arrive in the same input step, so the count must go from 1 to 2 and not to
    // 4.
    touches.next.push_back([] {
        InputFeed::fingerDown(1, {200.0f, 200.0f});
        InputFeed::fingerDown(2, {900.0f, 200.0f});
        InputFeed::fingerDown(3, {300.0f, 300.0f});
    });
    frame();
    EXPECT_EQ(LevelController::AttemptCount, 2);
    // Further frames would reveal a second reload that was merely delayed.
    frames(5);
    EXPECT_EQ(LevelController::AttemptCount, 2);
    EXPECT_FALSE(PlayerController::IsDead);
}

TEST_F(LevelSessionTest, AnyKeyAfterADeathRestartsAndRestartActionRestartsARunningLevel) {
    playLevel(spikeLevel());
    hold(0.0f, false);
    // The button is held for two frames and then released, so that it does not carry on into the
    // restarted level.
    InputActions::setInjectedButton("Restart", true);
    frames(2);
    InputActions::setInjectedButton("Restart", false);
    EXPECT_EQ(LevelController::AttemptCount, 2);

    // The restart rebuilt the level, so the new player has to become active before it can walk to
    // the spike. playLevel would register another scene instead of waiting for this one.
    for (int i = 0; i < 120 && !(player() && player()->isActive); ++i) frame();
    dieOnSpike();
    while (Time::time() - PlayerController::DeadAt < 0.25f) frame();
    // Sent as a raw key event, not as an injected action, so the restart comes from the key
    // itself.
    touches.next.push_back([] { InputFeed::key(KeyCode::Space, true); });
    frame();
    frame();
    EXPECT_EQ(LevelController::AttemptCount, 3);
}

TEST_F(LevelSessionTest, TheEndPointStopsTheTimerAndOpensTheCompletedWindowOneSecondLater) {
    struct Window : LevelCompletedWindowBase {
        int shown = 0;
        float shownAt = 0;
        void show() override {
            ++shown;
            shownAt = Time::time();
        }
    };
    Window* window = nullptr;
    // flatLevel runs this extra step last, when the session already exists and can be given the
    // window. The added end point at x 4 is reached long before the one at x 48.
    playLevel(flatLevel([&] {
        window = GameObject::Create("Completed")->addComponent<Window>();
        LevelController::Instance->levelCompletedWindow = window;
        LevelSetup::addEndPoint({4.0f, 1.0f});
    }));
    LogCapture log;
    hold(1.0f, false);
    ASSERT_GT(until([] { return PlayerController::EndPointReached; }, 300), 0);
    EXPECT_TRUE(log.contains("Reached Endpoint"));
    EXPECT_EQ(soundCount("End Reached"), 1);
    const float stoppedAt = LevelController::Instance->timeSinceStart;
    const float reachedAt = Time::time();
    // Runs 1.5 s, past the expected opening at 1 s, so a window shown twice within that time would
    // also be noticed.
    frames(90);
    EXPECT_EQ(LevelController::Instance->timeSinceStart, stoppedAt);
    EXPECT_EQ(window->shown, 1);
    EXPECT_NEAR(window->shownAt - reachedAt, 1.0f, 2 * DT);
}

TEST_F(LevelSessionTest, PausingFreezesTimeAndInputAndUnpausingResumes) {
    playLevel(flatLevel());
    LevelController::PauseGame();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(InputController::InputDisabled);
    // Frames keep running during the pause, but with a time scale of 0 the timer must keep exactly
    // this value.
    const float t = LevelController::Instance->timeSinceStart;
    frames(10);
    EXPECT_EQ(LevelController::Instance->timeSinceStart, t);
    LevelController::UnPauseGame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(InputController::InputDisabled);
}

TEST_F(LevelSessionTest, ALevelMissingAPieceIsRefusedNamingTheLevelAndThePiece) {
    struct Case { const char* name; std::function<void()> build; const char* missing; };
    const std::vector<Case> cases = {
        {"No Player", [] { LevelSetup::addSession(); LevelSetup::addEndPoint({3, 1}); }, "a player"},
        {"No End", [] { LevelSetup::addPlayer({0, 0}); LevelSetup::addSession(); }, "an end point"},
    };
    for (const Case& c : cases) {
        // The build function is copied into the factory, so the build list entry does not depend
        // on the loop variable.
        SceneManager::AddToBuildList(c.name, [b = c.build](Scene&) { b(); });
        LevelRunner runner(c.name);
        std::string error;
        LogCapture log;
        EXPECT_FALSE(runner.load(error));
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.missing), std::string::npos) << error;
        EXPECT_TRUE(log.contains(LogKind::Error, c.missing));
    }
#ifdef PELLIMORE_HAVE_CAMERA
    {
        SceneManager::AddToBuildList("No Fall Line", [](Scene&) { flatLevel()(); });
        LevelRunner runner("No Fall Line");
        // The level has its player and end point, so the load can fail on this added requirement;
        // it has to be added before load.
        runner.addRequirement(LevelRunner::requireComponent<BottomLimit>("a BottomLimit"));
        std::string error;
        EXPECT_FALSE(runner.load(error));
        EXPECT_NE(error.find("\"No Fall Line\""), std::string::npos) << error;
        EXPECT_NE(error.find("a BottomLimit"), std::string::npos) << error;
    }
#endif
    LevelRunner unknown("Nowhere");
    std::string error;
    EXPECT_FALSE(unknown.load(error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
}

TEST_F(LevelSessionTest, TheRunnerPlaysAScriptAndReportsTheOutcome) {
    SceneManager::AddToBuildList("Runner Level", [](Scene&) {
        flatLevel([] { LevelSetup::addHazard("Saw", "Blade", {6.0f, 0.0f}, {7.0f, 1.0f}); })();
    });
    LevelRunner runner("Runner Level");
    std::string error;
    ASSERT_TRUE(runner.load(error)) << error;
    std::vector<ScriptedFrame> script;
    LevelRunner::append(script, 60, 0.0f, false);
    LevelRunner::append(script, 300, std::nanf(""), false);  // NaN reads as no input
    LevelRunner::append(script, 300, 7.0f, false);           // clamped to full right
    const LevelRunner::Result r = runner.run(script, 1.0f);
    EXPECT_EQ(r.outcome, "died");
    EXPECT_EQ(r.cause, "blade");
    // The first 360 frames are 60 idle and 300 with NaN. A death after them shows that NaN did not
    // move the player to the blade at x 6.
    EXPECT_GT(r.frames, 360);
    EXPECT_EQ(r.jumps, 0);
}

}  // namespace
