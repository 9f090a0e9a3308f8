// The level built in code can be finished by a scripted run, and the same
// script gives the same result twice.
#include "LevelTestWorld.h"
#include "level/LevelRunner.h"
#include "level/TestLevel.h"

namespace {

class TestLevelTest : public LevelTestWorld {
protected:
    /// Run, jump the pit, climb the shaft by wall jumps, jump the blade, reach the end.
    static std::vector<ScriptedFrame> finishingScript() {
        std::vector<ScriptedFrame> s;
        LevelRunner::append(s, 45, 0.0f, false);  // the level comes in
        LevelRunner::append(s, 25, 1.0f, false);
        LevelRunner::append(s, 20, 1.0f, true);   // over the spike pit
        LevelRunner::append(s, 40, 1.0f, false);  // on to the shaft's right wall
        LevelRunner::append(s, 6, 1.0f, true);    // jump up along it: the hug begins
        LevelRunner::append(s, 10, 1.0f, false);
        for (int i = 0; i < 4; ++i) {             // climb: away from the wall, then back
            LevelRunner::append(s, 12, -1.0f, false);
            LevelRunner::append(s, 12, 1.0f, false);
        }
        LevelRunner::append(s, 24, 1.0f, false);  // over the top and along the top floor
        LevelRunner::append(s, 8, 1.0f, true);    // a hop over the blade
        LevelRunner::append(s, 100, 1.0f, false);
        return s;
    }
};

TEST_F(TestLevelTest, AScriptedRunFinishesTheLevelTheSameWayTwice) {
    SceneManager::AddToBuildList(TestLevel::SCENE_NAME, [](Scene&) { TestLevel::build({}); });
    std::vector<LevelRunner::Result> results;
    for (int run = 0; run < 2; ++run) {
        LevelRunner runner(TestLevel::SCENE_NAME);
        std::string error;
        ASSERT_TRUE(runner.load(error)) << error;
        std::vector<ScriptedFrame> script = finishingScript();
        LevelRunner::Result r = runner.run(script, 2.0f);
        results.push_back(r);
        PlayerController::ResetStatics();
    }
    EXPECT_EQ(results[0].outcome, "completed");
    EXPECT_EQ(results[0].stars, 3);
    EXPECT_EQ(results[0].jumps, 3);
    EXPECT_GE(results[0].wallJumps, 3);
    EXPECT_EQ(results[0].time, results[1].time);
    EXPECT_EQ(results[0].frames, results[1].frames);
}

}  // namespace
