#pragma once
// The frame loop. One frame:
//  1. systems' pollEvents (input), then earlyUpdate of the components that run
//     it (the input components: a key read now moves the player in this frame)
//  2. while the game-time accumulator holds a fixed step: every fixedUpdate
//     (execution order), then each system's fixedStep (physics + callbacks)
//  3. every update (execution order)
//  4. due named delayed calls, then routines, then tweens
//  5. every lateUpdate
//  6. systems' beforeRender and render, then end-of-frame routines, then
//     destruction of objects destroyed this frame
// A pending scene load is applied before step 1 (after the clock advanced).
// Components added during a pass join from the next pass on (start first);
// destroyed ones stop at once and are freed at the end of the frame.
#include <vector>

class Component;
class EngineSystem;
class GameObject;

class FrameLoop {
public:
    /// The loop the game and tests drive.
    static FrameLoop& instance();

    /// realDelta: seconds since the last frame (headless passes its fixed delta).
    /// Returns false when a system asked to quit or Application::Quit was called.
    bool runFrame(float realDelta);
    void runFrames(int count, float realDelta = 1.0f / 60.0f);

    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);

    /// Focus lost/regained: onApplicationPause on every component.
    void sendApplicationPause(bool paused);
    /// onApplicationQuit on every component (once).
    void sendApplicationQuit();

    bool renderingEnabled() const { return renderingEnabled_; }
    void setRenderingEnabled(bool on) { renderingEnabled_ = on; }

    /// Destroys every object (persistent ones too, with their callbacks), clears
    /// systems, observers, time, delayed calls, routines, tweens, the build list
    /// and scene-loaded listeners: a fresh program for the next test. The
    /// rendering switch is left as it is.
    void resetForTests();
    /// End of the program: onApplicationQuit (if not sent yet), then every object
    /// is destroyed with its callbacks while the systems are still there.
    void shutdown();

private:
    friend class SceneManager;
    enum class Pass { Early, Fixed, Update, Late };
    void runPass(Pass pass);
    static void mergeAddedComponents();
    static unsigned char passesOf(const Component* c);
    static void runStarts();
    static bool runnable(const Component* c, const GameObject* go);
    static void sortSystems();
    static void destroyAllObjects();
    /// Frees the memory of everything destroyed so far; never during a pass.
    static void freeDestroyed();
    bool renderingEnabled_ = true;
};

class Application {
public:
    static void Quit();
    static bool quitRequested();
};
