// Scene loading: order across a load, persistent objects, asynchronous loads
// and bad requests.
#include "CoreFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace {

// Gives each test a build list of two scenes, "Main" at index 0 and "1-1" at index 1. Their
// builders run on every load and create one object with a recorder, so the journal shows what a
// load destroys and creates.
class SceneTest : public CoreTest {
protected:
    void SetUp() override {
        // The base resets the engine, so it has to run before the scenes are added.
        CoreTest::SetUp();
        SceneManager::AddToBuildList("Main", [this](Scene&) {
            GameObject::Create("menu")->addComponent<Recorder>(journal, "menu");
        });
        SceneManager::AddToBuildList("1-1", [this](Scene&) {
            GameObject::Create("player")->addComponent<Recorder>(journal, "player");
        });
    }
    // Another name for the base fixture's journal, so builders and checks share one list.
    Journal& journal = j;
};

TEST_F(SceneTest, LoadTakesEffectNextFrameInOrder) {
    SceneManager::AddSceneLoaded([this](Scene& s) { journal.push_back("loaded " + s.name()); });
    // Only records the request; nothing is built until the next frame.
    SceneManager::LoadScene("Main");
    EXPECT_TRUE(journal.empty());
    driver.step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
    journal.clear();

    // The integer form takes a build index: 1 is "1-1", the second scene added.
    SceneManager::LoadScene(1);
    driver.step();
    // The old scene is torn down before the new one is built. Listeners hear of the load after
    // awake and onEnable but before any start, and the new scene then gets a full set of passes in
    // the same frame.
    Journal expected{"menu.onDisable", "menu.onDestroy", "player.awake", "player.onEnable", "loaded 1-1",
                     "player.start", "player.fixedUpdate", "player.update", "player.lateUpdate"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(GameObject::Find("menu"), nullptr);
    EXPECT_NE(GameObject::Find("player"), nullptr);
}

TEST_F(SceneTest, PersistentObjectsSurviveLoads) {
    SceneManager::LoadScene("Main");
    driver.step();
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* child = GameObject::Create("keeperChild");
    // Only the parent is marked persistent below; the child has to follow it.
    child->transform().setParent(&keeper->transform());
    keeper->addComponent<Recorder>(journal, "keeper");
    GameObject::DontDestroyOnLoad(keeper);
    journal.clear();

    SceneManager::LoadScene("1-1");
    driver.step();
    // The prefix matches onEnable, onDisable and onDestroy but not the per-frame entries, so an
    // empty result means the load did not touch the component at all.
    EXPECT_EQ(only(journal, "keeper.on"), Journal{});
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(GameObject::Find("keeperChild"), child);
    // Persistent objects move to a scene of their own, which is why unloading the active one does
    // not reach them.
    EXPECT_EQ(keeper->scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(child->scene(), keeper->scene());
}

TEST_F(SceneTest, ReloadingTheActiveSceneRebuildsItFresh) {
    SceneManager::LoadScene("1-1");
    driver.step();
    GameObject* first = GameObject::Find("player");
    Ref<GameObject> firstRef(first);
    // Asking for the scene that is already active is not skipped: its objects are destroyed and
    // its builder runs again.
    SceneManager::LoadScene(SceneManager::GetActiveScene()->buildIndex());
    driver.step();
    EXPECT_FALSE(firstRef);
    ASSERT_NE(GameObject::Find("player"), nullptr);
    // One awake for each load, as the journal was not cleared in between.
    EXPECT_EQ(only(journal, "player.awake").size(), 2u);
    EXPECT_EQ(SceneManager::GetActiveScene()->objects().size(), 1u);
}

TEST_F(SceneTest, DontDestroyOnLoadOfAChildKeepsItsRoot) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    child->transform().setParent(&root->transform());
    LogCapture log;
    // Persistence applies to whole trees, so naming a child keeps its root too, and the warning
    // quotes the child's name.
    GameObject::DontDestroyOnLoad(child);
    EXPECT_TRUE(log.contains(LogKind::Warning, "\"child\""));
    SceneManager::LoadScene("Main");
    driver.step();
    EXPECT_EQ(GameObject::Find("root"), root);
    EXPECT_EQ(GameObject::Find("child"), child);
}

TEST_F(SceneTest, UnknownSceneLogsItsNameAndCurrentSceneKeepsRunning) {
    SceneManager::LoadScene("Main");
    driver.step();
    struct Case {
        const char* what;
        std::function<void()> request;
        const char* mention;
    };
    // The list holds indices 0 and 1, so 2 is the first one past its end. Plain loads only log an
    // error; asynchronous ones also return null.
    std::vector<Case> cases{
        {"name", [] { SceneManager::LoadScene("9-9"); }, "\"9-9\""},
        {"index", [] { SceneManager::LoadScene(7); }, "build index 7"},
        {"negative index", [] { SceneManager::LoadScene(-1); }, "build index -1"},
        {"async name", [] { EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr); }, "\"Nowhere\""},
        {"async index", [] { EXPECT_EQ(SceneManager::LoadSceneAsync(2), nullptr); }, "build index 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Captured anew for each case, so an earlier message cannot satisfy a later check.
        LogCapture log;
        journal.clear();
        c.request();
        EXPECT_TRUE(log.contains(LogKind::Error, c.mention));
        driver.step();
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
        // One update in the frame after the bad request: the current scene was neither reloaded
        // nor halted.
        EXPECT_EQ(only(journal, "menu.update").size(), 1u);
    }
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    SceneManager::LoadScene("Main");
    driver.step();
    auto op = SceneManager::LoadSceneAsync("1-1");
    ASSERT_NE(op, nullptr);
    // Closed before the first frame, so the load cannot activate before the test looks at it.
    op->allowSceneActivation = false;
    float last = op->progress;
    for (int i = 0; i < 3; ++i) {
        driver.step();
        // Progress must grow in each of these frames and stand at the gate value after the third.
        EXPECT_GT(op->progress, last);
        last = op->progress;
    }
    EXPECT_EQ(op->progress, 0.9f) << "exactly: loaders wait for this value to open the gate";
    driver.run(5);  // held at the gate
    EXPECT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");

    op->allowSceneActivation = true;
    // The load is finished by the next frame once the gate opens, even after a long hold.
    driver.step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "1-1");
}

TEST_F(SceneTest, CallbackLoadingASceneOrDestroyingDuringLoadDoesNotCrash) {
    SceneManager::LoadScene("Main");
    driver.step();
    // A menu component that loads the level from its update, twice over.
    GameObject* button = GameObject::Create("button");
    auto* r = button->addComponent<Recorder>(journal, "button");
    r->onUpdate = [](Recorder& self) {
        SceneManager::LoadScene("1-1");
        // The object destroys itself right after asking for the load, so the request must not
        // depend on it.
        GameObject::Destroy(&self.gameObject());
    };
    driver.step();
    // A load asked for during a frame waits for the next one, so "Main" is still active here.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
    driver.step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "1-1");

    // A level component whose onDestroy makes an object while the scene unloads,
    // and whose scene-loaded listener loads yet another scene.
    struct Messy : Component {
        void onDestroy() override { GameObject::Create("orphan"); }
    };
    GameObject::Find("player")->addComponent<Messy>();
    int loads = 0;
    SceneManager::AddSceneLoaded([&loads](Scene&) {
        // Only the first notice asks for another load; the second just counts, which ends the
        // chain at two.
        if (++loads == 1) SceneManager::LoadScene("Main");
    });
    SceneManager::LoadScene("1-1");
    // The first frame reloads "1-1", the second loads "Main" as the listener asked, and the third
    // is spare and must bring no further load.
    driver.run(3);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
}

TEST_F(SceneTest, FindSeesActiveObjectsByNameAndTag) {
    GameObject* a = GameObject::Create("thing");
    a->setTag("Spike");
    GameObject* hidden = GameObject::Create("hidden");
    hidden->setActive(false);
    EXPECT_EQ(GameObject::Find("thing"), a);
    EXPECT_EQ(GameObject::FindWithTag("Spike"), a);
    // The object exists but is inactive, so Find passes over it.
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Laser"), nullptr);
}

TEST_F(SceneTest, BuildListLookups) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    EXPECT_EQ(SceneManager::BuildIndexOf("1-1"), 1);
    // Unknown names give -1 and unknown indices an empty name, without an error to catch.
    EXPECT_EQ(SceneManager::BuildIndexOf("nope"), -1);
    EXPECT_EQ(SceneManager::NameOfBuildIndex(0), "Main");
    EXPECT_EQ(SceneManager::NameOfBuildIndex(5), "");
}

}  // namespace
