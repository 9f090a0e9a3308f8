#pragma once
// One registry of the resets of the program's static state. Every file that
// owns statics (instances, flags, caches, hooks) joins it with one file-scope
// Registration; ResetAll brings them all back to what a new process starts
// with. Headless commands call it before every level so each run is
// independent of the ones before it, and tests call it between cases.
#include <string>
#include <vector>

namespace StaticState {

using ResetFn = void (*)();

/// Objects first (the frame loop destroys every object and system, whose
/// destruction may still touch statics), then the statics themselves.
enum class Phase { Objects, Statics };

/// Keep one at file scope beside the statics it resets:
///   const StaticState::Registration statics("PlayerController", &PlayerController::ResetStatics);
class Registration {
public:
    Registration(const char* name, ResetFn reset, Phase phase = Phase::Statics);
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
};

/// Runs every registered reset, phase by phase.
void ResetAll();

/// The names registered, in the order ResetAll runs them (tests, diagnostics).
std::vector<std::string> Names();

}  // namespace StaticState
