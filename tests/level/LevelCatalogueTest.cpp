// What the level session does with the catalogue: the level label, the last
// played level, unlocking the next level, and the lights at a lower quality.
#include "LevelTestWorld.h"
#include "platform/render/Light2D.h"
#include "progress/TextResources.h"
#include "shell/SettingsWindow.h"

namespace {

// Runs small scenes against a made-up catalogue and checks what the level session reads from it
// and writes back to the preferences. The fixture supplies the catalogue text and a build list of
// seven scenes, so a scene's place in that list decides its world and level. Loading a scene and
// running one frame builds it; the checks then read the session, the preferences or objects handed
// out by the scene factory. Preferences that steer a level are written before it is loaded,
// because the session acts on them as the level starts.
class LevelCatalogueTest : public LevelTestWorld {
protected:
    HudLabel* label = nullptr;

    void SetUp() override {
        LevelTestWorld::SetUp();
        // Build indices 2–4: world 1 levels 1–3; 5–6: world 2.
        TextResources::Provide("SceneInfo", "2,3,2,0");
        // The base set-up reset the controller before the catalogue text was provided, so it is
        // reset again with the text in place.
        SceneController::ResetForTests();
        // Start and Main take indices 0 and 1, which puts the five levels at 2 to 6.
        SceneManager::AddToBuildList("Start", [](Scene&) {});
        SceneManager::AddToBuildList("Main", [](Scene&) {});
        for (int i = 1; i <= 5; ++i)
            SceneManager::AddToBuildList("Level " + std::to_string(i), [](Scene&) {
                flatLevel()();
            });
    }
    void TearDown() override {
        // Provided text is static state and would otherwise reach the tests that run after this
        // one.
        TextResources::ClearProvided();
        LevelTestWorld::TearDown();
    }
    void start(int buildIndex) {
        SceneManager::LoadScene(buildIndex);
        frame();
        ASSERT_NE(LevelController::Instance, nullptr);
    }
};

TEST_F(LevelCatalogueTest, StartingTheFurthestLevelUnlocksTheNextOneAndOnlyThen) {
    struct Case { int unlocked; int buildIndex; int unlockedAfter; };
    const Case cases[] = {
        {2, 3, 3},  // level 2 is the furthest: level 3 opens
        {3, 2, 3},  // an earlier level unlocks nothing
        {3, 4, 3},  // the last level of the world unlocks nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildIndex);
        // Written afresh for each case, since the case before may have raised the stored value.
        PlayerPrefsWrapper::SetInt("luw_1", c.unlocked);
        start(c.buildIndex);
        EXPECT_EQ(SceneController::GetLevelUnlockedInWorld(1), c.unlockedAfter);
        EXPECT_EQ(SceneController::GetLastPlayedLevelIndex(), c.buildIndex);
        EXPECT_EQ(LevelController::Instance->worldNo, 1);
        // World 1 begins at index 2, so index 3 is level 2; the subtraction holds for this world
        // alone.
        EXPECT_EQ(LevelController::Instance->levelNo, c.buildIndex - 1);
    }
}

TEST_F(LevelCatalogueTest, TheLevelLabelNamesWorldAndLevelAndATestSceneReadsTestWorld) {
    HudLabel* levelLabel = nullptr;
    // Appended after the seven fixture scenes, at index 7, so it lies past the catalogued indices.
    // The factory runs during the load and fills levelLabel through the reference.
    SceneManager::AddToBuildList("Labelled", [&](Scene&) {
        LevelSetup::addPlayer({0, 0});
        levelLabel = GameObject::Create("Label")->addComponent<HudLabel>();
        LevelSetup::addSession([&](LevelController& s) { s.txtLevel = levelLabel; });
        LevelSetup::addGround("Floor", {-5, -1}, {5, 0});
        LevelSetup::addEndPoint({4, 1});
    });
    SceneManager::LoadScene("Labelled");
    frame();
    EXPECT_EQ(levelLabel->text, "Test World");
    EXPECT_EQ(LevelController::Instance->worldNo, 0);
    EXPECT_EQ(PlayerPrefsWrapper::HasKey("last_played_world"), false);

    // The same label in a catalogued level (world 1, level 3 = build index 4).
    SceneManager::ClearBuildList();
    SceneManager::AddToBuildList("Start", [](Scene&) {});
    SceneManager::AddToBuildList("Main", [](Scene&) {});
    // The two empty levels hold indices 2 and 3, so that "1-3" lands on 4.
    SceneManager::AddToBuildList("1-1", [](Scene&) {});
    SceneManager::AddToBuildList("1-2", [](Scene&) {});
    SceneManager::AddToBuildList("1-3", [&](Scene&) {
        LevelSetup::addPlayer({0, 0});
        levelLabel = GameObject::Create("Label")->addComponent<HudLabel>();
        LevelSetup::addSession([&](LevelController& s) { s.txtLevel = levelLabel; });
    });
    SceneManager::LoadScene("1-3");
    frame();
    EXPECT_EQ(levelLabel->text, "World: 1-3");
}

TEST_F(LevelCatalogueTest, BelowHighQualityTheLevelsLightsAreSwitchedOff) {
    for (const auto q : {SettingsWindow::Quality::High, SettingsWindow::Quality::Medium}) {
        PlayerPrefsWrapper::SetInt(SettingsWindow::SETTINGS_QUALITY, static_cast<int>(q));
        GameObject* lamp = nullptr;
        SceneManager::AddToBuildList("Lit", [&](Scene&) {
            lamp = GameObject::Create("Lamp");
            lamp->addComponent<Light2D>();
            flatLevel()();
        });
        SceneManager::LoadScene("Lit");
        frame();
        EXPECT_EQ(lamp->activeSelf(), q == SettingsWindow::Quality::High);
        // The lamp is counted at both qualities: switching it off does not drop it from the
        // session's list.
        EXPECT_EQ(LevelController::Instance->lights2d.size(), 1u);
        // The factory refers to this pass's lamp variable, so it must go before the next pass
        // registers "Lit" again.
        SceneManager::ClearBuildList();
    }
}

TEST_F(LevelCatalogueTest, TheReloadButtonWorksOnlyOnceTheTimerRuns) {
    HudButton* reload = nullptr;
    SceneManager::AddToBuildList("Buttons", [&](Scene&) {
        LevelSetup::addPlayer({0, 0});
        reload = GameObject::Create("Reload")->addComponent<HudButton>();
        LevelSetup::addSession([&](LevelController& s) { s.btnReload = reload; });
        LevelSetup::addGround("Floor", {-5, -1}, {5, 0});
        LevelSetup::addEndPoint({4, 1});
    });
    SceneManager::LoadScene("Buttons");
    frame();
    // One frame after the load the timer still stands at zero, so this click must leave the count
    // at 1.
    reload->click();
    frames(2);
    EXPECT_EQ(LevelController::AttemptCount, 1);
    ASSERT_GT(until([] { return LevelController::Instance->timeSinceStart > 0.0f; }, 120), 0);
    LevelController::Instance->btnReload->click();
    frames(2);
    EXPECT_EQ(LevelController::AttemptCount, 2);
    EXPECT_TRUE(LevelController::IsRestartedLevel);
}

}  // namespace
