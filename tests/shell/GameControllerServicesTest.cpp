// The application controller's service side: the cloud store's events and a
// loaded game run the merge through the fan-out; the platform hooks hear of
// the game's start, every frame and its end.
#include "ShellFixture.h"
#include "platform/core/GameObject.h"
#include "shell/GameControllerServices.h"

namespace {

/// A cloud store whose synchronisation outcome the test decides.
class ScriptedCloud final : public CloudKeyValueStore {
public:
    // Read when Initialize runs, so a test has to change it before start().
    bool syncSucceeds = true;
    int updates = 0, flushes = 0;
    MemoryCloudKeyValueStore values;
    void SetLong(const std::string& k, std::int64_t v) override { values.SetLong(k, v); }
    std::int64_t GetLong(const std::string& k) override { return values.GetLong(k); }
    void RemoveKey(const std::string& k) override { values.RemoveKey(k); }
    // Reports the outcome inside the call itself, without waiting for a frame, which is why the
    // tests can check the first merge right after start().
    void Initialize() override { Synchronized(syncSucceeds); }
    void Update() override { ++updates; }
    void Flush() override { ++flushes; }
};

// Puts the services component between a scripted cloud and a set of counters: merges arrive
// through the fan-out's SceneController slot, updates and flushes are counted in the cloud itself.
// The cloud has to be installed before start(), since adding the component already runs the first
// synchronisation.
class GameControllerServicesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        cloud = std::make_shared<ScriptedCloud>();
        CloudKeyValueStore::SetInstance(cloud);
        EventListeners::receivers().SceneController_InitialCloudSync = [this] { ++merges; };
        // The lambda reads the fields at each call, so a test resizes the screen just by changing
        // width or height before the next frame.
        Helper::SetScreenSource([this] { return Helper::ScreenMetrics{width, height, 0.0f}; });
        // A static counter that outlives the test; left alone, it would carry earlier merges into
        // the check for 3.
        GameControllerServices::CloudMergeCount = 0;
    }
    GameControllerServices* start() {
        GameObject* go = GameObject::Create("Services");
        return go->addComponent<GameControllerServices>();
    }
    static void frame() { FrameLoop::instance().runFrame(1.0f / 60.0f); }

    std::shared_ptr<ScriptedCloud> cloud;
    int merges = 0, resolutionChanges = 0;
    int width = 1280, height = 720;
};

TEST_F(GameControllerServicesTest, CloudEventsAndALoadedGameRunTheMerge) {
    start();
    EXPECT_EQ(merges, 1) << "the first synchronisation";
    cloud->ChangedExternally(CloudKeyValueStore::ChangeReason::ServerChange, {"ls_2"});
    EXPECT_EQ(merges, 2);
    cloud->ChangedExternally(CloudKeyValueStore::ChangeReason::ServerChange, {});
    EXPECT_EQ(merges, 2) << "no changed keys, no merge";
    cloud->Synchronized(false);
    EXPECT_EQ(merges, 2) << "a failed synchronisation is ignored";
    ConsoleHelper::Raise(ConsoleHelper::OnGameLoaded);
    EXPECT_EQ(merges, 3);
    // The same three merges as counted by the receiver: the first synchronisation, the change with
    // a key and the loaded game. The empty change and the failed synchronisation must not count.
    EXPECT_EQ(GameControllerServices::CloudMergeCount, 3);
}

TEST_F(GameControllerServicesTest, FailedFirstSynchronisationMergesNothing) {
    cloud->syncSucceeds = false;
    start();
    EXPECT_EQ(merges, 0);
}

TEST_F(GameControllerServicesTest, HooksHearTheStartEveryFrameAndTheEnd) {
    LogCapture log;
    start();
    // The services hand a new width to the transition's grid; here the test counts instead.
    EXPECT_TRUE(ConsoleHelper::OnResolutionChange);
    // Has to come after start(), which has put its own handler here, as the line above checks.
    ConsoleHelper::OnResolutionChange = [this] { ++resolutionChanges; };
    EXPECT_TRUE(log.contains("Starting. Language="));
    EXPECT_TRUE(log.contains("Sign-In Successfully")) << "signed in at start";
    EXPECT_TRUE(AchievementManager::AchievementLoaded);
    EXPECT_EQ(PlayerPrefsWrapper::GetMergeType("ls_2"), PlayerPrefsWrapper::TakeLargest) << "merge types registered at start";
    frame();
    frame();
    // One update per frame; start() adds none.
    EXPECT_EQ(cloud->updates, 2);
    EXPECT_EQ(resolutionChanges, 0);
    height = 600;
    frame();
    EXPECT_EQ(resolutionChanges, 0) << "a change of the height alone is not reported";
    width = 1920;
    frame();
    // This second frame sees 1920 again. The count stays at 1 only if the last width is remembered
    // once it has been reported.
    frame();
    EXPECT_EQ(resolutionChanges, 1) << "once, on the next frame";
    FrameLoop::instance().sendApplicationQuit();
    EXPECT_EQ(cloud->flushes, 1) << "pending cloud values are written at quit";
}

}  // namespace
