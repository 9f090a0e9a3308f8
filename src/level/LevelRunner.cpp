/*
 * Plays one attempt at a level with a fixed frame length and scripted input. load comes first: it
 * plugs in the input system, loads the scene, checks the requirements and notes the jump counters.
 * run then feeds the script through step, idles until the attempt ends or times out, and builds
 * the result. The end flags, counters and injected input are global, so two runners cannot play
 * side by side.
 */
#include "level/LevelRunner.h"

#include <cmath>

#include "level/CompletionAward.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelSpecifics.h"
#include "level/PlayerController.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/LayerMask.h"
#include "shell/PellimoreStatsManager.h"

namespace {
/// Every headless frame lasts this long (seconds).
constexpr float FRAME_DELTA = 1.0f / 60.0f;

float cleanAxis(float v) {
    if (!std::isfinite(v)) return 0.0f;
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

// A completed level without a LevelSpecifics still earns one star.
int starsFor(float time) {
    const LevelSpecifics* s = LevelSpecifics::Instance;
    if (!s) return 1;
    return CompletionAward::StarsFor(time, s->getSecondStarTime(), s->getThirdStarTime());
}
}  // namespace

LevelRunner::LevelRunner(std::string sceneName) : sceneName_(std::move(sceneName)) {
    requirements_.push_back(requireComponent<PlayerController>("a player"));
    // The goal is recognised by its layer alone, since a map may give it another name. A negative
    // layer number never counts as a match.
    requirements_.push_back({"an end point", [](const Scene& scene) {
                                 const int layer = LayerMask::NameToLayer("End Point");
                                 for (const auto& obj : scene.objects())
                                     if (layer >= 0 && obj->layer() == layer) return true;
                                 return false;
                             }});
}

LevelRunner::~LevelRunner() {
    // A runner that never got as far as adding the input system leaves the frame loop alone.
    if (addedInputSystem_) FrameLoop::instance().removeSystem(&InputSystem::instance());
}

void LevelRunner::addRequirement(Requirement requirement) { requirements_.push_back(std::move(requirement)); }

bool LevelRunner::load(std::string& error) {
    // Tested before any global state is touched, so an unknown name leaves the current scene and
    // input as they were.
    if (SceneManager::BuildIndexOf(sceneName_) < 0) {
        error = "level \"" + sceneName_ + "\" is not in the build list";
        Log::error(error);
        return false;
    }
    // load may be called again on the same runner; the flag keeps the input system from being
    // added twice.
    if (!addedInputSystem_) {
        FrameLoop::instance().addSystem(&InputSystem::instance());
        addedInputSystem_ = true;
    }
    LevelController::StartingFresh();
    // Must happen before the frame below, or states injected by an earlier run would still be held
    // in the new scene's first frame.
    InputActions::clearInjected();
    SceneManager::LoadScene(sceneName_);
    FrameLoop::instance().runFrame(FRAME_DELTA);  // the load takes effect at the start of a frame
    // The loading frame counts, so a run of 30 steps reports 31 frames.
    frames_ = 1;

    Scene* scene = SceneManager::GetActiveScene();
    std::string missing;
    // Collects everything that is absent and does not stop at the first, giving a message such as
    // "missing a player, an end point".
    for (const Requirement& r : requirements_) {
        if (scene && r.present(*scene)) continue;
        missing += missing.empty() ? r.what : ", " + r.what;
    }
    // Replaces the list gathered above: what some other scene lacks says nothing about this level.
    if (!scene || scene->name() != sceneName_) missing = "its scene (it did not load)";
    if (!missing.empty()) {
        error = "level \"" + sceneName_ + "\" is refused: missing " + missing;
        Log::error(error);
        return false;
    }
    // Scripted states come in as a pad's: the gamepad and keyboard scheme.
    InputController::CurrentControlSchemeIsTouch = false;
    // The counters are not reset here, so result subtracts these starting values to get the jumps
    // of this attempt.
    jumpsAtStart_ = PellimoreStatsManager::_JumpCount;
    wallJumpsAtStart_ = PellimoreStatsManager::_WallJumpCount;
    return true;
}

bool LevelRunner::finished() { return PlayerController::IsDead || PlayerController::EndPointReached; }

void LevelRunner::step(const ScriptedFrame& frame) {
    static const InputActions::Id horizontal = InputActions::id("Horizontal");
    static const InputActions::Id jump = InputActions::id("Jump");
    static const InputActions::Id restart = InputActions::id("Restart");
    // All three states are written before every frame, so a button is released by the next frame
    // that does not ask for it.
    InputActions::setInjectedAxis(horizontal, cleanAxis(frame.horizontal));
    InputActions::setInjectedButton(jump, frame.jump);
    InputActions::setInjectedButton(restart, frame.restart);
    FrameLoop::instance().runFrame(FRAME_DELTA);
    ++frames_;
}

LevelRunner::Result LevelRunner::run(const std::vector<ScriptedFrame>& script, float timeoutSeconds) {
    for (const ScriptedFrame& frame : script) {
        // The attempt may end before the script does; the remaining rows are then dropped.
        if (finished()) break;
        step(frame);
    }
    if (!finished()) {
        const float idleUntil = Time::time() + (std::isfinite(timeoutSeconds) && timeoutSeconds > 0 ? timeoutSeconds : 0);
        // A frozen game (time scale 0) never reaches the deadline: cap the frames too.
        const long long maxIdleFrames = static_cast<long long>(std::ceil(timeoutSeconds / FRAME_DELTA)) + 600;
        // An empty frame means axis 0 and both buttons up, so whatever the script's last row held
        // is let go while waiting.
        for (long long i = 0; !finished() && Time::time() < idleUntil && i < maxIdleFrames; ++i) step({});
    }
    // Injected states outlive the runner unless they are cleared.
    InputActions::clearInjected();
    return result();
}

LevelRunner::Result LevelRunner::result() const {
    Result r;
    r.level = sceneName_;
    r.buildIndex = SceneManager::BuildIndexOf(sceneName_);
    r.frames = frames_;
    r.jumps = PellimoreStatsManager::_JumpCount - jumpsAtStart_;
    r.wallJumps = PellimoreStatsManager::_WallJumpCount - wallJumpsAtStart_;
    r.time = LevelController::Instance ? LevelController::Instance->timeSinceStart : 0.0f;
    // Reaching the goal is tested first, so an attempt with both flags set counts as completed.
    // Stars are filled in only for a completion and the cause only for a death.
    if (PlayerController::EndPointReached) {
        r.outcome = "completed";
        r.stars = starsFor(r.time);
    } else if (PlayerController::IsDead) {
        r.outcome = "died";
        r.cause = PlayerController::DeathCause;
    } else {
        r.outcome = "timeout";
    }
    return r;
}

// A count of 30 adds half a second of play at 60 frames a second; 0 or less adds nothing.
void LevelRunner::append(std::vector<ScriptedFrame>& script, int count, float horizontal, bool jump, bool restart) {
    for (int i = 0; i < count; ++i) script.push_back({horizontal, jump, restart});
}
