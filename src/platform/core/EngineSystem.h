#pragma once
// A service that plugs into the frame loop at fixed points (physics, input,
// rendering, audio). Systems are owned by whoever registers them and must
// unregister before they die (FrameLoop::removeSystem).
class GameObject;
class Component;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    /// Lower runs first among systems at the same point.
    virtual int systemOrder() const { return 0; }

    /// Step 1: poll events and update input state. Returns false to ask the loop to quit.
    virtual bool pollEvents() { return true; }
    /// Step 2, once per fixed step after every fixedUpdate: advance the simulation by dt
    /// seconds and deliver its callbacks.
    virtual void fixedStep(float dt) {}
    /// Step 6: draw the frame (skipped by the headless loop unless it renders).
    virtual void render() {}
    /// After lateUpdate, before render: sync caches with transforms (e.g. interpolation).
    virtual void beforeRender() {}
    /// A game object is about to be destroyed (after its components' onDestroy).
    virtual void onObjectDestroyed(GameObject& obj) {}
    /// A component is about to be destroyed (after its onDestroy).
    virtual void onComponentDestroyed(Component& c) {}
};
