// Order of the component callbacks within a frame, and objects created and
// destroyed while a frame runs.
#include "CoreFixture.h"

#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace {

using LifecycleTest = CoreTest;

TEST_F(LifecycleTest, FirstFrameRunsStartsThenPassesInExecutionOrder) {
    GameObject* a = GameObject::Create("a");
    // Added in the order late, early, mid and spread over two objects, so a sorted result can only
    // come from executionOrder.
    a->addComponent<Recorder>(j, "late", 10);
    a->addComponent<Recorder>(j, "early", -5);
    GameObject* b = GameObject::Create("b");
    b->addComponent<Recorder>(j, "mid", 0);

    // awake then onEnable at creation, in creation order.
    EXPECT_EQ(j, (Journal{"late.awake", "late.onEnable", "early.awake", "early.onEnable", "mid.awake", "mid.onEnable"}));
    j.clear();

    // One frame lasts one fixed step, so fixedUpdate runs once. Each pass goes through all
    // components before the next pass begins.
    driver.step();
    EXPECT_EQ(j, (Journal{"early.start", "mid.start", "late.start",                          //
                          "early.fixedUpdate", "mid.fixedUpdate", "late.fixedUpdate",        //
                          "early.update", "mid.update", "late.update",                       //
                          "early.lateUpdate", "mid.lateUpdate", "late.lateUpdate"}));
    j.clear();
    // The second frame has no start entry: start runs once per component.
    driver.step();
    EXPECT_EQ(only(j, "early."), (Journal{"early.fixedUpdate", "early.update", "early.lateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOfInactiveObjectWaitsForActivation) {
    GameObject* obj = GameObject::Create("sleeper");
    // Switched off before the component is added, so even awake has to wait.
    obj->setActive(false);
    obj->addComponent<Recorder>(j, "r");
    driver.run(2);
    EXPECT_TRUE(j.empty());

    obj->setActive(true);
    // Both callbacks run inside setActive, before any frame; start waits for the next step.
    EXPECT_EQ(j, (Journal{"r.awake", "r.onEnable"}));
    driver.step();
    // The journal was not cleared, so entries 0 and 1 are awake and onEnable.
    EXPECT_EQ(j[2], "r.start");
    EXPECT_EQ(j[3], "r.fixedUpdate");
}

TEST_F(LifecycleTest, ComponentActivatedMidPassStartsAtItsPlaceEvenWithoutPerFrameCallbacks) {
    // Only start: the passes have nothing of it to call, yet a pooled object
    // switched on during update must start in that pass, between its neighbours.
    class StartsOnly : public Component {
    public:
        explicit StartsOnly(Journal& journal) : journal_(&journal) {}
        void start() override { journal_->push_back("pooled.start"); }

    private:
        Journal* journal_;
    };
    auto* first = GameObject::Create("first")->addComponent<Recorder>(j, "first");
    GameObject* pooled = GameObject::Create("pooled");
    pooled->setActive(false);
    pooled->addComponent<StartsOnly>(j);
    GameObject::Create("last")->addComponent<Recorder>(j, "last");
    // Lets the two neighbours have their start now, so that the journal below can hold only the
    // pooled one.
    driver.step();
    j.clear();

    // The object is switched on while the update pass is at "first". It was created between the
    // two recorders, so its start belongs after first.update and before last.update, not in the
    // next frame.
    first->onUpdate = [pooled](Recorder&) { pooled->setActive(true); };
    driver.step();
    EXPECT_EQ(j, (Journal{"first.fixedUpdate", "last.fixedUpdate", "first.update", "pooled.start", "last.update",
                          "first.lateUpdate", "last.lateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrUpdated) {
    class DisablesItself : public Recorder {
    public:
        using Recorder::Recorder;
        void awake() override {
            Recorder::awake();
            // Disabled inside awake, before onEnable would be called. With that, onEnable, start
            // and the per-frame callbacks all stay away, and onDisable too, as the component was
            // never enabled.
            setEnabled(false);
        }
    };
    GameObject::Create("x")->addComponent<DisablesItself>(j, "d");
    driver.run(2);
    EXPECT_EQ(j, (Journal{"d.awake"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateJoinsLaterPassesOnly) {
    GameObject* spawner = GameObject::Create("spawner");
    auto* r = spawner->addComponent<Recorder>(j, "spawner");
    bool spawned = false;
    r->onUpdate = [&](Recorder&) {
        // onUpdate runs every frame; the flag keeps it to a single child.
        if (spawned) return;
        spawned = true;
        // Order -100 sorts before the spawner, a place the running update pass has already gone
        // by.
        GameObject::Create("child")->addComponent<Recorder>(j, "new", -100);
    };
    driver.step();
    // Only a minimum size is asserted next, so the test leaves open whether start or lateUpdate
    // also run in the frame of creation.
    Journal fresh = only(j, "new.");
    // Created inside the update pass: awake and onEnable at once, no update this frame.
    ASSERT_GE(fresh.size(), 2u);
    EXPECT_EQ(fresh[0], "new.awake");
    EXPECT_EQ(fresh[1], "new.onEnable");
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), "new.update"), 0);
    j.clear();
    driver.step();
    // Its execution order puts it before the spawner from now on.
    EXPECT_EQ(only(j, "new.update").size(), 1u);
    // Looks for the first update entry of either recorder, so it shows the order between them and
    // not just that the child was updated.
    auto firstUpdate = std::find_if(j.begin(), j.end(), [](const std::string& s) { return s.ends_with(".update"); });
    EXPECT_EQ(*firstUpdate, "new.update");
}

TEST_F(LifecycleTest, DestroyingOwnObjectInUpdateStopsItsCallbacksAndFreesAtFrameEnd) {
    GameObject* doomed = GameObject::Create("doomed");
    auto* first = doomed->addComponent<Recorder>(j, "first", 0);
    doomed->addComponent<Recorder>(j, "second", 1);
    GameObject* bystander = GameObject::Create("bystander");
    bystander->addComponent<Recorder>(j, "bystander", 2);
    driver.step();
    j.clear();

    // Turns false once its target is destroyed, which lets the test ask about the object without
    // touching a dead pointer.
    Ref<GameObject> ref(doomed);
    // The callback being run belongs to the component it destroys, so that component's memory has
    // to last until the call returns. The teardown callbacks run inside Destroy, right after the
    // "update" entry.
    first->onUpdate = [](Recorder& self) { GameObject::Destroy(&self.gameObject()); };
    driver.step();
    EXPECT_EQ(only(j, "first."), (Journal{"first.fixedUpdate", "first.update", "first.onDisable", "first.onDestroy"}));
    // The second component is torn down at once and never updated again.
    EXPECT_EQ(only(j, "second."), (Journal{"second.fixedUpdate", "second.onDisable", "second.onDestroy"}));
    // The pass goes on to the components behind the destroyed ones and updates them once.
    EXPECT_EQ(only(j, "bystander.update").size(), 1u);
    EXPECT_FALSE(ref);
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
    // Just the bystander is left, so the object has been taken off the scene's list by the end of
    // the frame.
    EXPECT_EQ(SceneManager::GetActiveScene()->objects().size(), 1u);
    driver.run(3);  // nothing dangles
}

TEST_F(LifecycleTest, DestroyingAnotherObjectLaterInOrderSkipsItsUpdate) {
    GameObject* killer = GameObject::Create("killer");
    auto* k = killer->addComponent<Recorder>(j, "killer", 0);
    GameObject* victim = GameObject::Create("victim");
    victim->addComponent<Recorder>(j, "victim", 5);
    GameObject* child = GameObject::Create("victimChild");
    // Destroying the parent takes this object along, though nothing calls Destroy on it.
    child->transform().setParent(&victim->transform());
    child->addComponent<Recorder>(j, "child", 6);
    driver.step();
    j.clear();
    // The killer has order 0 and the others 5 and 6. All three have had fixedUpdate when the
    // update pass reaches the killer, and the two victims are still to come in it.
    k->onUpdate = [victim](Recorder&) { GameObject::Destroy(victim); };
    driver.step();
    EXPECT_EQ(only(j, "victim."), (Journal{"victim.fixedUpdate", "victim.onDisable", "victim.onDestroy"}));
    EXPECT_EQ(only(j, "child."), (Journal{"child.fixedUpdate", "child.onDisable", "child.onDestroy"}));
}

TEST_F(LifecycleTest, DestroyedComponentAloneLeavesItsObjectRunning) {
    GameObject* obj = GameObject::Create("obj");
    auto* gone = obj->addComponent<Recorder>(j, "gone");
    obj->addComponent<Recorder>(j, "kept");
    driver.step();
    j.clear();
    Ref<Recorder> ref(gone);
    // Called between frames: onDisable and onDestroy still run inside the call, and the Ref is
    // false straight after.
    GameObject::Destroy(gone);
    EXPECT_EQ(j, (Journal{"gone.onDisable", "gone.onDestroy"}));
    EXPECT_FALSE(ref);
    // The lookup has to pass over the destroyed recorder and find the kept one of the same type.
    EXPECT_EQ(obj->getComponent<Recorder>()->gameObject().name(), "obj");
    driver.step();
    // The list of components is checked only after a further frame, not right after Destroy.
    EXPECT_EQ(obj->components().size(), 1u);
    EXPECT_EQ(only(j, "kept.update").size(), 1u);
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationEnablesThem) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform().setParent(&parent->transform());
    parent->addComponent<Recorder>(j, "p");
    child->addComponent<Recorder>(j, "c");
    driver.step();
    j.clear();

    parent->setActive(false);
    // The parent's component is told before the child's, in both directions.
    EXPECT_EQ(j, (Journal{"p.onDisable", "c.onDisable"}));
    // The child's own flag is untouched; only the state that also counts its ancestors changes.
    // That is how reactivating the parent can bring the child back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    j.clear();
    driver.step();
    EXPECT_TRUE(j.empty());
    parent->setActive(true);
    // No awake and no start this time: a component that has already run them only gets onEnable.
    EXPECT_EQ(j, (Journal{"p.onEnable", "c.onEnable"}));
}

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachActiveComponents) {
    struct Listener : Component {
        std::vector<std::string>* log;
        explicit Listener(std::vector<std::string>* l) : log(l) {}
        void onApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
        void onApplicationQuit() override { log->push_back("quit"); }
    };
    std::vector<std::string> log;
    GameObject::Create("a")->addComponent<Listener>(&log);
    GameObject* off = GameObject::Create("off");
    // Added while the object is active and switched off afterwards, so this listener is fully set
    // up and is passed over only because its object is inactive. Otherwise each entry would appear
    // twice.
    off->addComponent<Listener>(&log);
    off->setActive(false);
    FrameLoop::instance().sendApplicationPause(true);
    FrameLoop::instance().sendApplicationPause(false);
    FrameLoop::instance().sendApplicationQuit();
    FrameLoop::instance().sendApplicationQuit();  // once only
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(LifecycleTest, QuitRequestEndsTheLoop) {
    // The request comes from within update, and the frame it came in still counts: run returns 1,
    // not 0.
    GameObject::Create("q")->addComponent<Recorder>(j, "q")->onUpdate = [](Recorder&) { Application::Quit(); };
    EXPECT_EQ(driver.run(10), 1);
    // The request stays in force: a later attempt to run a frame is refused with false.
    EXPECT_FALSE(FrameLoop::instance().runFrame(1.0f / 60.0f));
}

}  // namespace

namespace {

/// Writes each hook the loop calls into the journal.
class JournalSystem : public EngineSystem {
public:
    explicit JournalSystem(Journal& j) : j_(&j) {}
    // The comma expression notes the call and then returns true, which keeps the loop going; false
    // would ask it to end.
    bool pollEvents() override { return note("poll"), true; }
    void fixedStep(float dt) override { note("fixedStep"); }
    void beforeRender() override { note("beforeRender"); }
    void render() override { note("render"); }
    void onComponentDestroyed(Component&) override { note("componentGone"); }
    void onObjectDestroyed(GameObject&) override { note("objectGone"); }

private:
    void note(const char* s) { j_->push_back(std::string("system.") + s); }
    Journal* j_;
};

// Marks the end of each frame for as long as its owner lives, to show where that wait falls among
// the system hooks.
Routine endOfFrameNote(Journal& j) {
    for (;;) {
        co_await WaitForEndOfFrame{};
        j.push_back("routine.endOfFrame");
    }
}

TEST_F(LifecycleTest, SystemsAndComponentsInterleaveInFrameOrder) {
    JournalSystem system(j);
    // The loop is handed the address of a local, so the system has to be removed again before this
    // test returns.
    FrameLoop::instance().addSystem(&system);
    auto* r = GameObject::Create("r")->addComponent<Recorder>(j, "r");
    r->startRoutine(endOfFrameNote(j));
    driver.step();
    j.clear();

    // A 1/60 s frame at scale 2 brings 2/60 s of game time. In each of the two steps the
    // components' fixedUpdate comes before the system's fixedStep, so a system sees what the
    // components set in that step.
    Time::setTimeScale(2.0f);  // two fixed steps per frame
    driver.step();
    EXPECT_EQ(j, (Journal{"system.poll", "r.fixedUpdate", "system.fixedStep", "r.fixedUpdate", "system.fixedStep",
                          "r.update", "r.lateUpdate", "system.beforeRender", "routine.endOfFrame"}))
        << "headless frames skip render";
    j.clear();

    driver.setRendering(true);
    // At scale 0 there are no fixed steps, yet update, lateUpdate and the render hooks still run.
    // With rendering on, render falls between beforeRender and the end-of-frame routines.
    Time::setTimeScale(0.0f);
    driver.step();
    EXPECT_EQ(j, (Journal{"system.poll", "r.update", "r.lateUpdate", "system.beforeRender", "system.render",
                          "routine.endOfFrame"}));
    j.clear();

    GameObject::Destroy(&r->gameObject());
    // Components get their own callbacks first, then systems hear of the component and last of its
    // object. The routine leaves no entry.
    EXPECT_EQ(j, (Journal{"r.onDisable", "r.onDestroy", "system.componentGone", "system.objectGone"}));
    FrameLoop::instance().removeSystem(&system);
    j.clear();
    // Object and system are both gone, so a whole frame writes nothing.
    driver.step();
    EXPECT_TRUE(j.empty());
}

TEST_F(LifecycleTest, SystemAskingToQuitEndsTheRunAfterItsFrame) {
    struct Quitter : EngineSystem {
        bool pollEvents() override { return false; }
    } quitter;
    FrameLoop::instance().addSystem(&quitter);
    // The condition never holds, so the result is -1 although the run ended early. The frame in
    // which the system asked to quit is still counted.
    EXPECT_EQ(driver.runUntil([] { return false; }, 10), -1);
    EXPECT_EQ(driver.framesRun(), 1);
}

TEST_F(LifecycleTest, HeadlessDriverCountsFramesOfItsFixedDelta) {
    EXPECT_EQ(driver.runFor(1.0f), 60);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    int frames = 0;
    // The seventh check gives a count of seven frames, so the condition is tested once after each
    // frame and not before the first.
    EXPECT_EQ(driver.runUntil([&] { return ++frames == 7; }, 100), 7);
    HeadlessDriver slow(0.1f);
    // The driver's own delta sets the count: 1 s in frames of 0.1 s is exactly ten, with no extra
    // frame from rounding.
    EXPECT_EQ(slow.runFor(1.0f), 10);
    LogCapture log;
    // The warning comes from the constructor, so the log capture has to exist before it. A
    // negative delta falls back to the default.
    HeadlessDriver bad(-1.0f);
    EXPECT_FLOAT_EQ(bad.frameDelta(), HeadlessDriver::DEFAULT_FRAME_DELTA);
    EXPECT_TRUE(log.contains(LogKind::Warning, "-1"));
}

}  // namespace
