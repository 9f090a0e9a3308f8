#pragma once
// Plays one attempt at a level headless, frame by frame, from scripted action
// states: each frame's "Horizontal", "Jump" and "Restart" enter through the
// named-action path of the gamepad and keyboard input, exactly as a pad would.
// The run ends at the end point, at a death, or timeoutSeconds of game time
// after the script ran out. Deterministic: the same script gives the same result.
//
//   LevelRunner runner("Test Level");
//   runner.addRequirement(LevelRunner::requireComponent<BottomLimit>("a BottomLimit"));
//   std::string error;
//   if (!runner.load(error)) { ... }
//   LevelRunner::Result r = runner.run(script);
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

/// The action states held during one frame.
struct ScriptedFrame {
    float horizontal = 0.0f;  ///< −1 … 1; NaN reads 0, values outside are clamped
    bool jump = false;
    bool restart = false;
};

class LevelRunner {
public:
    /// Something every playable level must hold.
    struct Requirement {
        std::string what;  ///< as the refusal names it, e.g. "a player"
        std::function<bool(const Scene&)> present;
    };
    template <class T>
    static Requirement requireComponent(std::string what) {
        return {std::move(what), [](const Scene& scene) {
                    for (const auto& obj : scene.objects())
                        if (obj->getComponent<T>()) return true;
                    return false;
                }};
    }

    struct Result {
        std::string level;      ///< scene name
        int buildIndex = -1;
        std::string outcome;    ///< "completed", "died" or "timeout"
        float time = 0.0f;      ///< the level timer at the end (seconds)
        std::string cause;      ///< after a death: "fall", "spike", "blade", "laser", "missile" or "other"
        int stars = 0;          ///< stars a first completion earns against the level's star times
        long long frames = 0;   ///< frames run from the load
        int jumps = 0;
        int wallJumps = 0;
    };

    /// sceneName: a scene in the build list. By default a level needs a player
    /// and an end point; add what else it must hold.
    explicit LevelRunner(std::string sceneName);
    /// Plugs the input step into the frame loop for the runner's life.
    ~LevelRunner();
    LevelRunner(const LevelRunner&) = delete;
    LevelRunner& operator=(const LevelRunner&) = delete;
    void addRequirement(Requirement requirement);

    /// Loads the scene (a fresh attempt) and checks it. false with a message
    /// naming the level and what is missing (also logged as an error).
    bool load(std::string& error);
    /// Plays the script, then up to timeoutSeconds of game time with no input.
    Result run(const std::vector<ScriptedFrame>& script, float timeoutSeconds = 10.0f);

    /// Frame-by-frame use: hold these states for the next frame and run it.
    void step(const ScriptedFrame& frame);
    /// The run has ended (end point or death).
    static bool finished();

    /// Expands "count horizontal jump [restart]" rows into frames.
    static void append(std::vector<ScriptedFrame>& script, int count, float horizontal, bool jump, bool restart = false);

private:
    Result result() const;

    std::string sceneName_;
    bool addedInputSystem_ = false;
    std::vector<Requirement> requirements_;
    long long frames_ = 0;
    int jumpsAtStart_ = 0;
    int wallJumpsAtStart_ = 0;
};
