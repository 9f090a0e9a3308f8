#pragma once
// Static state of the whole game, back to what a new process starts with.
// Headless commands call it before every level so each run is independent
// of the ones before it; tests call it between cases.
namespace ProgramState {
/// Destroys every object and system registration (FrameLoop::resetForTests)
/// and clears the statics of the level, input, statistics and progress code.
void Reset();
}  // namespace ProgramState
