#pragma once
// Static state of the whole game, back to what a new process starts with.
// Headless commands call it before every level so each run is independent
// of the ones before it; tests call it between cases.
namespace ProgramState {
/// StaticState::ResetAll: every object and system registration goes (the
/// frame loop first), then every file's statics that joined the registry.
void Reset();
}  // namespace ProgramState
