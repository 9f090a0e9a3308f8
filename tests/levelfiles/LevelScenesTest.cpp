// Level scenes from the shipped maps, played headless from replays: the same
// replay gives the same result, deaths report their cause (the fall death comes
// from the camera), and a catalogued level without a usable map cannot be
// loaded and keeps the current scene.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/HeadlessLevels.h"
#include "app/ReplayRecorder.h"
#include "camera/BottomLimit.h"
#include "camera/DeadzoneCamera.h"
#include "level/GroundSeams.h"
#include "level/PlayerController.h"
#include "levelfiles/LevelFile.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "progress/SceneController.h"
#include "progress/TextResources.h"

namespace {

ReplayFile replayOf(const std::string& text) {
    ReplayParseResult r = parseReplayString("# pellimore replay 1\n" + text, "test");
    EXPECT_TRUE(r.replay) << r.error->text();
    return r.replay.value_or(ReplayFile{});
}

class LevelScenesTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override {
        TextResources::SetAssetsDirectory(PELLIMORE_ASSETS_DIR);
        SceneController::ResetForTests();
        FrameLoop::instance().resetForTests();
    }
    void fresh() {
        std::string error;
        SceneController::ResetForTests();
        catalogue = HeadlessLevels::prepare({}, error);
        ASSERT_TRUE(catalogue) << error;
    }
    LevelRunner::Result play(const std::string& level, const ReplayFile& replay) {
        std::string error;
        auto r = HeadlessLevels::play(level, replay, error);
        EXPECT_TRUE(r) << error;
        return r.value_or(LevelRunner::Result{});
    }
    std::optional<std::vector<LevelScenes::CatalogueEntry>> catalogue;
};

}  // namespace

TEST_F(LevelScenesTest, SameReplayGivesTheSameResult) {
    ReplayParseResult ref = parseReplayFile(LevelScenes::replayPath(1, 2));
    ASSERT_TRUE(ref.replay) << ref.error->text();
    const LevelRunner::Result first = play("1-2", *ref.replay);
    EXPECT_EQ(first.outcome, "completed");
    EXPECT_EQ(first.buildIndex, 3);
    // One jump per hurdle: two blocks, a spike row and a pit, then each again wider.
    EXPECT_EQ(first.jumps, 7);
    fresh();
    const LevelRunner::Result second = play("1-2", *ref.replay);
    EXPECT_EQ(HeadlessLevels::toJson(first, true), HeadlessLevels::toJson(second, true));
}

TEST_F(LevelScenesTest, DeathsReportTheirCause) {
    struct Case { const char* level; const char* replay; const char* cause; };
    const Case cases[] = {
        // Walking off the high ledge of 1-4 lands on the spike field.
        {"1-4", "38 0 0\n300 1 0\n", "spike"},
        // Running into the first pit of 1-3 without a jump: the camera stops at
        // the fall line and the player dies leaving the bottom of the view.
        {"1-3", "38 0 0\n140 1 0\n300 0 0\n", "fall"},
    };
    for (const Case& c : cases) {
        fresh();
        const LevelRunner::Result r = play(c.level, replayOf(c.replay));
        EXPECT_EQ(r.outcome, "died") << c.level;
        EXPECT_EQ(r.cause, c.cause) << c.level;
        EXPECT_EQ(r.stars, 0) << c.level;
    }
}

TEST_F(LevelScenesTest, IdleReplayTimesOut) {
    const LevelRunner::Result r = play("1-1", replayOf("10 0 0\n"));
    EXPECT_EQ(r.outcome, "timeout");
    const std::string json = HeadlessLevels::toJson(r, true);
    EXPECT_NE(json.find("\"outcome\":\"timeout\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"cause\":null"), std::string::npos) << json;
}

TEST_F(LevelScenesTest, CameraStartsAboveThePlayerAndStaysInsideTheLevel) {
    const LevelRunner::Result r = play("1-1", replayOf("5 0 0\n"));
    (void)r;
    ASSERT_TRUE(DeadzoneCamera::Instance);
    ASSERT_TRUE(PlayerController::Instance);
    const Vector3 cam = DeadzoneCamera::Instance->transform().position();
    // The level's initial trigger (left limit 29, portrait view) keeps the
    // view's left edge at the level's left edge.
    EXPECT_NEAR(cam.x - DeadzoneCamera::Instance->standAloneViewWidth / 2.0f,
                29.0f - 28.125f - DeadzoneCamera::Instance->viewPaddingForStandAlone, 0.5f);
    EXPECT_TRUE(DeadzoneCamera::Instance->bottomLimitZone);
    // 1-1's fall line lies 5 units above its lower floor (whose top is at y = 5).
    EXPECT_FLOAT_EQ(DeadzoneCamera::Instance->fallLine(), 10.0f);
    EXPECT_GE(cam.y, 10.0f);
}

TEST_F(LevelScenesTest, LevelWithoutUsableMapIsRefusedAndTheSceneStays) {
    // A copy of the assets with a catalogue of three levels: 1-1 as shipped,
    // 1-2 refused (an unknown class), 1-3 without a map.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pellimore-levelscenes-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "levels");
    std::filesystem::copy_file(LevelScenes::mapPath(1, 1), dir / "levels" / "1-1.tmx");
    std::ofstream(dir / "SceneInfo.txt") << "2,3";
    std::ofstream(dir / "levels" / "1-2.tmx")
        << R"(<map orientation="orthogonal" width="10" height="10" tilewidth="16" tileheight="16">
  <properties><property name="secondStarTime" type="float" value="2"/><property name="thirdStarTime" type="float" value="1"/></properties>
  <objectgroup name="L"><object id="4" name="Saw" type="Sawblade" x="0" y="0" width="16" height="16"/></objectgroup></map>)";
    TextResources::SetAssetsDirectory(dir.string());
    {
        // A map is read when its level is used: preparing the program and
        // playing 1-1 read nothing of 1-2, so its refusal is not heard of yet.
        LogCapture quiet;
        fresh();
        SceneManager::LoadScene("1-1");
        FrameLoop::instance().runFrame(1.0f / 60.0f);
        ASSERT_EQ(SceneManager::GetActiveScene()->name(), "1-1");
        EXPECT_FALSE(quiet.contains("Sawblade"));
    }
    fresh();
    ASSERT_EQ(catalogue->size(), 3u);
    EXPECT_TRUE((*catalogue)[0].file());
    EXPECT_FALSE((*catalogue)[1].file());
    EXPECT_NE((*catalogue)[1].error().find("1-2.tmx: object 4 \"Saw\" (Sawblade): unknown class"), std::string::npos)
        << (*catalogue)[1].error();
    EXPECT_FALSE((*catalogue)[2].mapPresent);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 5);  // build indices keep their numbers

    SceneManager::LoadScene("1-1");
    FrameLoop::instance().runFrame(1.0f / 60.0f);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "1-1");

    LogCapture log;
    SceneManager::LoadScene(4);  // 1-3: no map
    SceneManager::LoadScene("1-2");
    FrameLoop::instance().runFrame(1.0f / 60.0f);
    EXPECT_TRUE(log.contains(LogKind::Error, "level 1-3 (build index 4) has no map"));
    EXPECT_TRUE(log.contains(LogKind::Error, "1-3.tmx is missing"));
    EXPECT_TRUE(log.contains(LogKind::Error, "unknown class 'Sawblade'"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "1-1");
    std::filesystem::remove_all(dir);
}

TEST_F(LevelScenesTest, RecordedAttemptReplaysTheSame) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("pellimore-recorded-" + std::to_string(::getpid()) + ".replay");
    std::filesystem::remove(file);
    ReplayParseResult ref = parseReplayFile(LevelScenes::replayPath(1, 4));
    ASSERT_TRUE(ref.replay);
    LevelRunner::Result played;
    {
        ReplayRecorder recorder(file.string());
        played = play("1-4", *ref.replay);
        EXPECT_EQ(recorder.pathOf(3), (std::filesystem::temp_directory_path() / ("pellimore-recorded-" + std::to_string(::getpid()) + "-3.replay")).string());
    }
    ASSERT_EQ(played.outcome, "completed");
    ReplayParseResult recorded = parseReplayFile(file.string());
    ASSERT_TRUE(recorded.replay) << recorded.error->text();
    EXPECT_EQ(recorded.replay->world, 1);
    EXPECT_EQ(recorded.replay->level, 4);
    // Every frame played after the load, as run replays them.
    EXPECT_EQ(recorded.replay->totalFrames(), played.frames - 1);

    fresh();
    const LevelRunner::Result again = play("1-4", *recorded.replay);
    EXPECT_EQ(HeadlessLevels::toJson(again, true), HeadlessLevels::toJson(played, true));
    std::filesystem::remove(file);
}

namespace {

/// A flat level 300 wide with a camera trigger (left limit 100, portrait view)
/// over x 60…80 and, optionally, a StandaloneCameraLimit over the whole level.
std::string triggerLevel(bool standalone) {
    std::string limit = standalone ? R"(<object id="9" type="StandaloneCameraLimit" x="0" y="0" width="4800" height="960"/>)" : "";
    return R"(<map orientation="orthogonal" width="300" height="60" tilewidth="16" tileheight="16">
 <properties><property name="secondStarTime" type="float" value="20"/><property name="thirdStarTime" type="float" value="10"/></properties>
 <objectgroup name="L">
  <object id="1" type="Ground" x="0" y="720" width="4800" height="80"/>
  <object id="2" type="PlayerStart" x="160" y="720"><point/></object>
  <object id="3" type="EndPoint" x="4600" y="688" width="32" height="32"/>
  <object id="4" type="BottomLimit" x="0" y="640"><point/></object>
  <object id="5" name="Zone" type="CameraTrigger" x="960" y="400" width="320" height="320">
   <properties><property name="leftLimit.isActive" type="bool" value="true"/><property name="leftLimit.value" type="float" value="100"/></properties>
  </object>)" + limit + R"(
 </objectgroup>
</map>)";
}

}  // namespace

TEST_F(LevelScenesTest, CameraTriggerActsWhileThePlayerIsInside) {
    for (const bool standalone : {false, true}) {
        fresh();
        LevelFileResult file = loadLevelFileFromString(triggerLevel(standalone), standalone ? "standalone.tmx" : "trigger.tmx");
        ASSERT_TRUE(file.level) << file.error->text();
        LevelRunner runner(HeadlessLevels::addLevelFileScene(*file.level));
        std::string error;
        ASSERT_TRUE(runner.load(error)) << error;
        DeadzoneCamera* camera = DeadzoneCamera::Instance;
        ASSERT_TRUE(camera);
        bool seenInside = false, seenAfter = false;
        for (int i = 0; i < 400 && !LevelRunner::finished(); ++i) {
            runner.step({i < 38 ? 0.0f : 1.0f, false, false});
            const float x = PlayerController::Instance->transform().position().x;
            if (x > 62.0f && x < 78.0f) {
                seenInside = true;
                EXPECT_TRUE(camera->leftLimit.isActive) << x;
                if (!standalone) {
                    EXPECT_NEAR(camera->leftLimit.value, camera->convertLeftLimit(100.0f), 1e-3f);
                }
            }
            if (x > 82.0f && x < 120.0f) {
                seenAfter = true;
                // Leaving switches the trigger's limit off; fixed limits stay on.
                EXPECT_EQ(camera->leftLimit.isActive, standalone) << x;
            }
        }
        EXPECT_TRUE(seenInside);
        EXPECT_TRUE(seenAfter);
        EXPECT_EQ(camera->boundsSet, standalone);
        if (standalone) {
            // Under fixed limits the trigger deactivated itself at creation.
            GameObject* zone = nullptr;
            for (const auto& obj : SceneManager::GetActiveScene()->objects())
                if (obj->name() == "Zone") zone = obj.get();
            ASSERT_TRUE(zone);
            EXPECT_FALSE(zone->activeSelf());
        }
    }
}

TEST_F(LevelScenesTest, LevelsWithEveryKindOfObjectBuildWithoutWarnings) {
    // A warning at build time is a map or an object set up wrong (an unknown
    // sorting layer once drew every laser under the player). One level a world.
    for (const char* level : {"1-35", "2-25", "3-25"}) {
        LogCapture log;
        play(level, replayOf("60 0 0\n"));
        for (const LogCapture::Entry& e : log.entries())
            EXPECT_NE(e.kind, LogKind::Warning) << level << ": " << e.line;
        fresh();
    }
}

namespace {
/// A floor drawn as two boxes meeting at x = seam, the same height, 4 thick.
std::string twoBoxFloor(float seam) {
    const std::string s = std::to_string(seam), rest = std::to_string(100.0f - seam);
    return R"(<map orientation="orthogonal" width="100" height="60" tilewidth="1" tileheight="1">
 <properties><property name="secondStarTime" type="float" value="20"/><property name="thirdStarTime" type="float" value="10"/></properties>
 <objectgroup name="L">
  <object id="1" type="PlayerStart" x="5" y="50"><point/></object>
  <object id="2" type="EndPoint" x="90" y="46" width="2" height="4"/>
  <object id="3" type="BottomLimit" x="0" y="58"><point/></object>
  <object id="4" name="Left Floor" type="Ground" x="0" y="50" width=")" + s + R"(" height="4"/>
  <object id="5" name="Right Floor" type="Ground" x=")" + s + R"(" y="50" width=")" + rest + R"(" height="4"/>
 </objectgroup>
</map>)";
}
}  // namespace

TEST_F(LevelScenesTest, RunningOverTheSeamOfTwoFloorBoxesNeverStopsThePlayer) {
    // A hop that lands just short of the seam at 41.7: the player's box used to
    // catch on the right box's corner there and stand still, input held right.
    LevelFileResult file = loadLevelFileFromString(twoBoxFloor(41.7f), "seam.tmx");
    ASSERT_TRUE(file.level) << file.error->text();
    LevelRunner runner(HeadlessLevels::addLevelFileScene(*file.level));
    std::string error;
    ASSERT_TRUE(runner.load(error)) << error;
    std::vector<ScriptedFrame> script;
    LevelRunner::append(script, 40, 0.0f, false);
    LevelRunner::append(script, 17, 1.0f, false);
    LevelRunner::append(script, 10, 1.0f, true);
    LevelRunner::append(script, 120, 1.0f, false);
    bool landed = false;
    for (size_t i = 0; i < script.size() && !LevelRunner::finished(); ++i) {
        runner.step(script[i]);
        const PlayerController* p = PlayerController::Instance;
        if (i < 60 || !p->isGrounded) continue;
        landed = true;
        EXPECT_GT(p->rigid->velocity().x, 10.0f) << "frame " << i << " at x " << p->transform().position().x;
    }
    EXPECT_TRUE(landed);
    EXPECT_GT(PlayerController::Instance->transform().position().x, 60.0f) << "ran on across the seam";
}

TEST_F(LevelScenesTest, OnlyGroundBoxesSharingAWholeEdgeGetOneCollider) {
    // Two boxes A (id 4) and B (id 5) on a 60-unit-high map; A carries the
    // collider of the pair or nothing is merged.
    struct Case {
        const char* what;
        const char* boxes;  ///< the two Ground objects' attributes
        bool merged;
        WorldBox carried;  ///< A's collider when merged, world units
    };
    const Case cases[] = {
        {"side by side at the same height", R"(x="0" y="50" width="10" height="4"/><B x="10" y="50" width="10" height="4")",
         true, {{0.0f, 6.0f}, {20.0f, 10.0f}}},
        {"stacked, the same width", R"(x="0" y="40" width="4" height="10"/><B x="0" y="30" width="4" height="10")", true,
         {{0.0f, 10.0f}, {4.0f, 30.0f}}},
        {"same top, another thickness", R"(x="0" y="50" width="10" height="4"/><B x="10" y="50" width="10" height="6")",
         false, {}},
        {"a hair apart", R"(x="0" y="50" width="10" height="4"/><B x="10.5" y="50" width="10" height="4")", false, {}},
        {"B turned", R"(x="0" y="50" width="10" height="4"/><B x="10" y="50" width="10" height="4" rotation="90")", false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string boxes = c.boxes;
        boxes.replace(boxes.find("<B "), 3, R"(<object id="5" type="Ground" )");
        const std::string text = R"(<map orientation="orthogonal" width="100" height="60" tilewidth="1" tileheight="1">
 <properties><property name="secondStarTime" type="float" value="20"/><property name="thirdStarTime" type="float" value="10"/></properties>
 <objectgroup name="L">
  <object id="1" type="PlayerStart" x="50" y="20"><point/></object>
  <object id="2" type="EndPoint" x="90" y="46" width="2" height="4"/>
  <object id="3" type="BottomLimit" x="0" y="58"><point/></object>
  <object id="4" type="Ground" )" + boxes + R"(/>
 </objectgroup>
</map>)";
        LevelFileResult file = loadLevelFileFromString(text, "boxes.tmx");
        ASSERT_TRUE(file.level) << file.error->text();
        const std::map<int, WorldBox> plan = GroundSeams::plan(*file.level);
        ASSERT_EQ(plan.size(), c.merged ? 2u : 0u);
        if (!c.merged) continue;
        EXPECT_NEAR(plan.at(4).min.x, c.carried.min.x, 1e-4f);
        EXPECT_NEAR(plan.at(4).min.y, c.carried.min.y, 1e-4f);
        EXPECT_NEAR(plan.at(4).max.x, c.carried.max.x, 1e-4f);
        EXPECT_NEAR(plan.at(4).max.y, c.carried.max.y, 1e-4f);
        EXPECT_TRUE(plan.at(5).empty()) << "B is drawn, A's collider covers it";
    }
}
