// The level catalogue and progression rules.
#include "ProgressFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "progress/SceneInfo.h"
#include "progress/WorldInfo.h"

namespace {

using S = SceneController;

// Gives each test a three-world catalogue and an empty in-memory cloud. The tests drive
// SceneController through its static methods, then look at its answers, the stored preferences and
// the cloud. Hooks stand in for the menu, the game and the scene transitions, and a test that
// needs another catalogue provides its text before the first query, because that query builds the
// catalogue.
class CatalogueTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        UseWrapper();
        // The first number is the build index of level 1-1 and each later one is a world's level
        // count. The worlds therefore start at 2, 57 (2 + 55) and 107 (57 + 50), and the last
        // level is at 156.
        TextResources::Provide("SceneInfo", "2,55,50,50");
        // The test keeps its own pointer to the store, so it can read what SceneController sent
        // and plant values as if another device had written them.
        cloud = std::make_shared<MemoryCloudKeyValueStore>();
        CloudKeyValueStore::SetInstance(cloud);
    }
    // Builds one cost tier for each entry of tills, ending at that level. Each tier costs Three
    // until a test overwrites it. Tests pass the address of the result on, so it must be kept in a
    // local that outlives those calls.
    static WorldInfo world(int no, int unlocksAt, std::vector<int> tills) {
        WorldInfo w;
        w.worldNo = no;
        w.unlocksAt = unlocksAt;
        for (int t : tills) w.cost.push_back({t, WorldInfo::LevelCost::Three});
        return w;
    }
    std::shared_ptr<MemoryCloudKeyValueStore> cloud;
};

TEST_F(CatalogueTest, ShippedLayoutMapsWorldsToBuildIndices) {
    struct Case { int world, level, buildIndex; };
    // The index is the world's start plus level - 1, so 1-55 gives 2 + 54 = 56. A level or world
    // outside the catalogue gives -1, including level 56 of world 1, which must not run on into
    // world 2.
    for (Case c : std::vector<Case>{{1, 1, 2}, {1, 55, 56}, {2, 1, 57}, {2, 50, 106}, {3, 1, 107}, {3, 50, 156},
                                    {1, 56, -1}, {4, 1, -1}, {0, 1, -1}, {1, 0, -1}})
        EXPECT_EQ(S::GetBuildIndex(c.world, c.level), c.buildIndex) << c.world << "-" << c.level;
    // The result is {world, level, cost}. The cost is 0 here because no menu panel supplies one.
    EXPECT_EQ(S::GetLevelInfo(56), (std::array<int, 3>{1, 55, 0}));
    EXPECT_EQ(S::GetLevelInfo(57), (std::array<int, 3>{2, 1, 0}));
    // 1 and 157 lie just outside the level range 2 to 156; world 0 marks a scene that is not a
    // level.
    EXPECT_EQ(S::GetLevelInfo(1), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(S::GetLevelInfo(157), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(S::TotalLevelsCount(), 155);
    EXPECT_EQ(S::TotalWorldCount(), 3);
    EXPECT_EQ(S::TotalLevelsInWorld(1), 55);
    EXPECT_EQ(S::FirstLevelStartsFromBuildIndex(), 2);
}

TEST_F(CatalogueTest, WorldWithoutLevelsKeepsItsNumber) {
    // Blanks and line breaks around the numbers are ignored. World 1 takes indices 2 to 6 and
    // world 2 has no levels, so world 3 starts at 2 + 5 + 0 = 7.
    TextResources::Provide("SceneInfo", " 2 ,5,\n0 , 4\n");
    // Worlds without levels are not counted, so the count of 2 is lower than the highest world
    // number, 3. Code that loops from 1 to this count would miss world 3.
    EXPECT_EQ(S::TotalWorldCount(), 2);
    EXPECT_EQ(S::GetBuildIndex(2, 1), -1);
    EXPECT_EQ(S::GetBuildIndex(3, 1), 7);
    EXPECT_EQ(S::GetBuildIndex(3, 4), 10);
    EXPECT_EQ(S::GetLevelInfo(7), (std::array<int, 3>{3, 1, 0}));
    LogCapture log;
    EXPECT_EQ(S::TotalLevelsInWorld(2), 0);
    EXPECT_TRUE(log.contains(LogKind::Warning, "world 2 is not in the catalogue"));
    S::UnlockEverything();
    // Unlocking must go by world number, not by position in the list: world 3 gets its own 4
    // levels and the empty world 2 stays at 0.
    EXPECT_EQ(S::GetLevelUnlockedInWorld(3), 4);
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 0);
}

TEST_F(CatalogueTest, MalformedSceneInfoNamesFileAndPiece) {
    // Pieces are numbered from 1 and empty ones count, so a comma at the end of "2,55,50," makes
    // an empty piece 4.
    struct Case { const char* text; const char* piece; };
    std::vector<Case> cases = {
        {"2,55,50,", "piece 4 \"\""}, {"2,5x,50", "piece 2 \"5x\""}, {"", "piece 1 \"\""},
        {"2,-5", "piece 2 \"-5\" is negative"}, {"2,99999999999", "piece 2 \"99999999999\""}, {"7", "at least one world"},
        // Counts that would make the game build billions of entries at start.
        {"2,2147483647", "above the limit of 1000 for a world's level count"},
        {"2000000000,5", "above the limit of 1000 for the first build index"},
    };
    std::string manyWorlds = "2";
    // The loop runs one time more than MAX_WORLDS, which gives the smallest list that is over the
    // limit.
    for (int w = 0; w <= SceneInfo::MAX_WORLDS; ++w) manyWorlds += ",1";
    // The case holds a bare pointer into manyWorlds, so the string must not change or go away
    // until the loop below has finished.
    cases.push_back({manyWorlds.c_str(), "lists more than 100 worlds"});
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(SceneInfo::Parse(c.text, "assets/SceneInfo.txt")) << c.text;
        EXPECT_TRUE(log.contains(LogKind::Error, "assets/SceneInfo.txt")) << c.text;
        EXPECT_TRUE(log.contains(c.piece)) << c.text;
    }
    // Clears what SceneController holds, so that the next query builds from the text provided
    // below.
    S::ResetForTests();
    TextResources::Provide("SceneInfo", "2,55,,50");
    LogCapture log;
    // Piece 2 alone would place level 1-1 at index 2, but one bad piece rejects the whole list.
    EXPECT_EQ(S::GetBuildIndex(1, 1), -1) << "the catalogue is unusable, not half-built";
    EXPECT_EQ(S::TotalLevelsCount(), 0);
    EXPECT_EQ(S::GetLevelInfo(2), (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(log.contains(LogKind::Error, "piece 3 \"\""));
}

TEST_F(CatalogueTest, MissingSceneInfoNamesTheFile) {
    // Text given through Provide would hide the missing file, so it is removed first and the
    // lookup has to go to the directory.
    TextResources::ClearProvided();
    TextResources::SetAssetsDirectory((dir / "nowhere").string());
    LogCapture log;
    EXPECT_EQ(S::TotalLevelsCount(), 0);
    EXPECT_TRUE(log.contains(LogKind::Error, (dir / "nowhere" / "SceneInfo.txt").string()));
    // The assets directory is static state that would outlast this test, so it is put back.
    TextResources::SetAssetsDirectory(PELLIMORE_ASSETS_DIR);
}

TEST_F(CatalogueTest, ShippedAssetsDescribeTheGame) {
    TextResources::ClearProvided();
    TextResources::SetAssetsDirectory(PELLIMORE_ASSETS_DIR);
    EXPECT_EQ(S::TotalLevelsCount(), 155);
    for (int w = 1; w <= 3; ++w) {
        auto info = WorldInfo::LoadFromFile(WorldInfo::ShippedPath(w));
        ASSERT_TRUE(info) << w;
        EXPECT_EQ(info->worldNo, w);
        // An ASSERT, because calling back() on an empty list is undefined.
        ASSERT_FALSE(info->cost.empty());
        // The last tier must end at the world's last level. Levels beyond the last tier fall back
        // to tier 1, as TiersAndCosts shows, and would get the wrong tier without any error.
        EXPECT_EQ(info->cost.back().tillLevel, S::TotalLevelsInWorld(w)) << "tiers cover world " << w;
        EXPECT_EQ(info->cost.size(), w == 1 ? 5u : 4u);
    }
    EXPECT_EQ(S::GetLevelTier(1, 11), 2);
}

TEST_F(CatalogueTest, CostsComeFromTheMainMenuPanels) {
    WorldInfo w1 = world(1, 0, {10, 55});
    // The two tiers get different costs so that the level that selects the wrong tier is noticed.
    w1.cost[0].cost = WorldInfo::LevelCost::One;
    w1.cost[1].cost = WorldInfo::LevelCost::Ten;
    ProgressHooks::MenuController_Exists = [] { return true; };
    // The hook hands out the address of w1 and captures it by reference, so it may be called only
    // while this test runs.
    ProgressHooks::MenuController_worldInfos = [&] { return std::vector<const WorldInfo*>{&w1}; };
    EXPECT_EQ(S::GetLevelInfo(2)[2], 1);
    // tillLevel is inclusive: index 11 is level 10 (11 - 2 + 1) and still costs 1, while level 11
    // is the first to cost 10.
    EXPECT_EQ(S::GetLevelInfo(11)[2], 1) << "level 10";
    EXPECT_EQ(S::GetLevelInfo(12)[2], 10) << "level 11";
    EXPECT_EQ(S::GetLevelInfo(57)[2], 0) << "no panel for world 2";
}

TEST_F(CatalogueTest, TiersAndCosts) {
    WorldInfo w = world(1, 0, {15, 25, 35});
    ProgressHooks::GameController_WorldInfo = [&](int no) { return no == 1 ? &w : nullptr; };
    EXPECT_EQ(S::GetLevelTier(1, 15), 1);
    EXPECT_EQ(S::GetLevelTier(1, 16), 2);
    // Level 40 lies past the last tier, which ends at 35, and gets tier 1 rather than the last
    // tier.
    EXPECT_EQ(S::GetLevelTier(1, 40), 1);
    EXPECT_EQ(S::GetLevelTier(2, 3), 1) << "no asset";
    // Pairs of stored enum value and price in stars. 5 and -1 are not among the enum's values, as
    // a damaged asset might hold, and cost 0.
    const std::vector<std::pair<int, int>> costs = {{0, 1}, {1, 3}, {2, 5}, {3, 7}, {4, 10}, {5, 0}, {-1, 0}};
    for (auto [value, stars] : costs) {
        WorldInfo::LevelCost c{10, static_cast<WorldInfo::LevelCost::CostNumber>(value)};
        EXPECT_EQ(c.getCost(), stars) << value;
    }
}

TEST_F(CatalogueTest, StartingTheUnlockLevelOpensTheNextWorld) {
    // unlocksAt belongs to the world being opened but counts levels of the one before it: world 2
    // opens when level 35 of world 1 is started.
    WorldInfo w2 = world(2, 35, {50});
    S::TotalWorldCount();  // built at program start, when the merge types are registered
    S::UpdateWorldUnlockCriteria({&w2});
    // The third argument sends the count to the cloud and the fourth lets the call open the next
    // world. With both off, this just sets the local starting point.
    S::SetLevelUnlockedInWorld(1, 34, false, false);
    // The level session starting level 34 with U1 = 34 moves U1 to 35 only.
    S::SetLevelUnlockedInWorld(1, 35, true, true);
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 0);
    // Starting level 35 with U1 = 35: U1 = 36 and world 2 opens in the same step.
    S::SetLevelUnlockedInWorld(1, 36, true, true);
    // A count of 36 means that level 35 was started, which meets unlocksAt. The count of 35 above
    // stood for level 34 and was one short.
    EXPECT_EQ(S::GetLevelUnlockedInWorld(1), 36);
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 1);
    EXPECT_EQ(cloud->GetLong("luw_2"), 1);
    // True as long as the next world's first level has no stars; the two stars stored at index 57
    // below turn it off.
    EXPECT_TRUE(S::NextWorldRequiresPlaying(1, 35));
    S::SetLevelCompletionStat(S::GetBuildIndex(2, 1), 2);
    EXPECT_FALSE(S::NextWorldRequiresPlaying(1, 35)) << "world 2's first level already played";
}

TEST_F(CatalogueTest, NextWorldRulesRefuseWithoutChange) {
    WorldInfo w2 = world(2, 35, {50}), w3 = world(3, 35, {50});
    S::TotalWorldCount();
    S::UpdateWorldUnlockCriteria({&w2, &w3});
    EXPECT_FALSE(S::StartUnlockingNextWorld(3, 50)) << "last world";
    EXPECT_FALSE(S::NextWorldRequiresPlaying(3, 35));
    // World 2 is given a count of 4 so that a refusal can be told from opening it again, which
    // would set the count back to 1.
    S::SetLevelUnlockedInWorld(2, 4, false, false);
    EXPECT_FALSE(S::StartUnlockingNextWorld(1, 40)) << "world 2 already open";
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 4);
    EXPECT_FALSE(S::StartUnlockingNextWorld(2, 34)) << "below the unlock level";
    // Exactly the unlock level is enough. True reports that world 3 was opened, and its count
    // becomes 1.
    EXPECT_TRUE(S::StartUnlockingNextWorld(2, 35));
    EXPECT_EQ(S::GetLevelUnlockedInWorld(3), 1);
}

TEST_F(CatalogueTest, NoWorldOpensBeforeTheCatalogueIsBuilt) {
    WorldInfo w2 = world(2, 1, {50});
    // Setting the criteria does not build the catalogue. Level 10 is well past the unlock level of
    // 1, so the refusal below comes from the missing catalogue alone.
    S::UpdateWorldUnlockCriteria({&w2});
    EXPECT_FALSE(S::StartUnlockingNextWorld(1, 10));
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 0);
}

TEST_F(CatalogueTest, StoredValuesAndTheirDefaults) {
    EXPECT_EQ(S::GetLastPlayedWorld(), 1);
    EXPECT_EQ(S::GetLastPlayedLevelIndex(), 1);
    // The world is clamped to the catalogue's range: 7 becomes 3, the last world, and 0 becomes 1.
    S::SetLastPlayedWorld(7);
    EXPECT_EQ(S::GetLastPlayedWorld(), 3);
    S::SetLastPlayedWorld(0);
    EXPECT_EQ(S::GetLastPlayedWorld(), 1);
    S::SetLevelUnlockedInWorld(1, 12, false, false);
    S::SetLevelUnlockedInWorld(1, 0, true, false);
    EXPECT_EQ(S::GetLevelUnlockedInWorld(1), 0) << "the unlocked count is not a maximum";
    EXPECT_EQ(cloud->GetLong("luw_1"), 0);
    S::SetBestTimeForLevel(17, 12.5f);
    EXPECT_EQ(S::GetBestTimeForLevel(17), 12.5f);
    EXPECT_FALSE(cloud->has("bt_17")) << "best times stay on the device";
    S::SetLevelCompletionStat(17, 3);
    EXPECT_EQ(cloud->GetLong("ls_17"), 3);
    EXPECT_EQ(S::GetFirstOpenedAt(), 0);
    // A date of 0 stands for "not set", so storing 0 records the current time instead.
    S::SetFirstOpenedAt(0);
    EXPECT_EQ(S::GetFirstOpenedAt(), NOW);
    // The date is kept as text because its 64-bit tick count does not fit an integer preference.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("first_opened_at_2"), std::to_string(NOW));
    EXPECT_EQ(cloud->GetLong("first_opened_at_2"), NOW);
}

TEST_F(CatalogueTest, EverySetterSavesAtOnce) {
    int saves = 0;
    PlayerPrefsWrapper::OnSave = [&] { ++saves; };
    S::SetLevelCompletionStat(3, 1);
    S::SetBestTimeForLevel(3, 9.0f);
    S::SetLastPlayedWorld(1);
    S::SetLastPlayedLevelIndex(3);
    S::SetLevelUnlockedInWorld(1, 2, false, false);
    EXPECT_EQ(saves, 5);
    // This setter is left out of the five above: it changes the value but leaves the saving to a
    // later call.
    S::SetFirstOpenedAt(5);
    EXPECT_EQ(saves, 5) << "the first-opened date does not save";
}

TEST_F(CatalogueTest, FirstRunResetsOnceAndUnlocksTheFirstLevel) {
    // Values left over without the first_time mark, which is what tells a first run from a later
    // one.
    PlayerPrefsWrapper::SetInt("s_music", 1);
    PlayerPrefsWrapper::SetInt("ls_9", 3);
    int resets = 0;
    ProgressHooks::MenuController_Exists = [] { return true; };
    ProgressHooks::MenuController_resetLevelList = [&] { ++resets; };
    GameObject* go = GameObject::Create("SceneController");
    // Adding the component runs its start-up code at once, so the instance is set and the
    // first-run reset is done when this returns. The hooks must therefore be in place before it.
    go->addComponent<SceneController>();
    EXPECT_EQ(S::Instance, go->getComponent<SceneController>());
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("s_music")) << "settings are wiped too";
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("ls_9"));
    EXPECT_EQ(S::GetLevelUnlockedInWorld(1), 1);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("first_time"), 1);
    EXPECT_FALSE(cloud->has("luw_1")) << "the first-run reset is local";
    EXPECT_EQ(resets, 1);
    S::SetLevelUnlockedInWorld(1, 5, false, false);
    // The first_time mark stored by the reset makes this second check do nothing; another reset
    // would put the count back to 1.
    S::CheckIfFirstTimePlaying();
    EXPECT_EQ(S::GetLevelUnlockedInWorld(1), 5) << "only the very first start resets";
}

TEST_F(CatalogueTest, ResetWithCloudRelocksButKeepsNothingLocal) {
    S::SetLevelCompletionStat(2, 3);
    S::SetLevelUnlockedInWorld(2, 9, true, false);
    S::SetFirstOpenedAt(77);
    // The first flag clears the local progress and the second the cloud. World 1 keeps its first
    // level open, so the game can still be started.
    S::ResetEverything(true, true);
    EXPECT_EQ(S::GetLevelCompletionStat(2), 0);
    EXPECT_EQ(S::GetLevelUnlockedInWorld(1), 1);
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 0);
    EXPECT_FALSE(cloud->has("ls_2"));
    EXPECT_FALSE(cloud->has("first_opened_at_2"));
    // The reset stores a count of 1 for world 1 locally, and that write must not go up, or the
    // cloud would hold a key again.
    EXPECT_FALSE(cloud->has("luw_1")) << "clearing the cloud leaves it empty";
}

TEST_F(CatalogueTest, CloudMergeOnlyRaisesProgress) {
    int resets = 0;
    ProgressHooks::MenuController_Exists = [] { return true; };
    ProgressHooks::MenuController_resetLevelList = [&] { ++resets; };
    S::SetLevelUnlockedInWorld(2, 3, false, false);
    S::SetLevelUnlockedInWorld(3, 3, false, false);
    S::SetLevelCompletionStat(17, 1);
    // luw_2 and ls_17 are above the local values and must be adopted; luw_3 is below its local
    // value and must be ignored.
    cloud->values = {{"luw_2", 5}, {"luw_3", 2}, {"ls_17", 3}, {"first_opened_at_2", 100}};
    S::SetFirstOpenedAt(200);
    // SetFirstOpenedAt also wrote 200 to the cloud, so the earlier date has to be planted again.
    cloud->values["first_opened_at_2"] = 100;
    S::InitialCloudSync();
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 5);
    EXPECT_EQ(S::GetLevelUnlockedInWorld(3), 3);
    EXPECT_EQ(cloud->GetLong("luw_3"), 2) << "the cloud keeps its lower value until the next local change";
    EXPECT_EQ(S::GetLevelCompletionStat(17), 3);
    EXPECT_EQ(S::GetFirstOpenedAt(), 100) << "the earlier cloud date is adopted";
    // Several values rose in this sync, but the level list is rebuilt once for all of them.
    EXPECT_EQ(resets, 1);
    cloud->values.erase("first_opened_at_2");
    S::InitialCloudSync();
    EXPECT_EQ(S::GetFirstOpenedAt(), 100) << "no cloud date: the local one is kept and goes to the cloud";
    EXPECT_EQ(cloud->GetLong("first_opened_at_2"), 100);
    EXPECT_EQ(resets, 1) << "nothing rose";
}

// Adds a build list that matches the catalogue and transition hooks that just record their target.
// A requested transition therefore loads nothing, and the current scene stays as it was until
// SceneManager changes it.
class CatalogueSceneTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // Indices 0 to 156 cover every level in the catalogue, so a build index and a scene's
        // position in the list agree. The scenes are empty because just their names and indices
        // matter.
        for (int i = 0; i <= 156; ++i) SceneManager::AddToBuildList(i == 1 ? "Main" : "Scene" + std::to_string(i), [](Scene&) {});
        ProgressHooks::TransitionHelper_LoadScene = [this](const std::string& n) { transitionedTo = n; };
        ProgressHooks::TransitionHelper_LoadSceneByIndex = [this](int i) { transitionedTo = std::to_string(i); };
    }
    std::string transitionedTo;
};

TEST_F(CatalogueSceneTest, NextLevelCrossesIntoTheNextWorldThroughTheTransition) {
    // Index 56 is level 1-55, the last of world 1. The scene becomes current during the frame that
    // follows.
    SceneManager::LoadScene(56);
    frame();
    EXPECT_EQ(S::GetCurrentSceneIndex(), 56);
    S::LoadNextLevel();
    EXPECT_EQ(transitionedTo, "57");
    EXPECT_EQ(S::GetLevelInfo(57)[0], 2);
    transitionedTo.clear();
    S::ReloadScene();
    EXPECT_EQ(transitionedTo, "") << "a reload skips the transition";
    frame();
    // Still scene 56: the move to 57 was recorded by the hook but not carried out, so the reload
    // applies to the old scene.
    EXPECT_EQ(S::GetCurrentSceneName(), "Scene56");
    S::LoadScene("Main");
    EXPECT_EQ(transitionedTo, "Main");
}

}  // namespace
