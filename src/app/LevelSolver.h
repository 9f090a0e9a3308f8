#pragma once
// Finds a fast input sequence that completes a level, on the same
// deterministic headless simulation `pellimore run` plays.
//
// A beam search over short held-input segments: every state of the beam is
// tried with each of eight inputs (left or right; Jump held or not; right
// with Jump from the segment's middle, or, from the ground, tapped at one of
// three moments of it) for one segment, the new states are scored by their distance to the end point along
// the level's free space (ProgressField), states already reached earlier
// (same place, speed and contacts, quantised) are dropped, and the closest
// ones form the next beam. The first segment in which any state reaches the
// end point gives the pass's replay. Passes are repeated with a wider beam
// while time remains and they keep finding faster replays.
//
// The simulation cannot be copied inside the program, so each state lives in
// its own paused process: expanding a state forks one child per input, the
// child plays its segment, reports to the search over a pipe and waits to be
// expanded or killed. Nothing is ever played twice, and expansions run on
// several cores at once.
#include <functional>
#include <string>

#include "levelfiles/ReplayFile.h"
#include "platform/core/Math.h"

class LevelRunner;
class ProgressField;

namespace LevelSolver {

struct Options {
    /// Wall-clock seconds the search may take (the verifying run comes after).
    double budgetSeconds = 120.0;
    /// States expanded at once, each in its own process.
    int jobs = 4;
    /// States kept per segment in the first pass; each later pass doubles it.
    int beamWidth = 32;
    /// The widest pass tried.
    int maxBeamWidth = 768;
    /// Frames one input is held (1/60 s each): a tenth of a second, about
    /// the shortest push away from a wall the shipped replays use (5 frames).
    int segmentFrames = 6;
    /// Game time after which a pass gives up (seconds): longer than any level should take.
    float maxLevelSeconds = 180.0f;
    /// Told one line at the end of every pass (beam, segments, time, best so far); may be empty.
    std::function<void(const std::string&)> progress;
};

struct Outcome {
    bool completed = false;
    ReplayFile replay;           ///< the fastest completing inputs found (when completed)
    long long frames = 0;        ///< frames of the replay, the load's frame included
    float levelTime = 0.0f;      ///< the level timer at the completion (seconds)
    float startDistance = 0.0f;  ///< units from the start to the end point along free space
    float closestDistance = 0.0f;  ///< the nearest any state came (units)
    Vector2 closestPoint;        ///< where that state was
    long long states = 0;        ///< segments played
    int passes = 0;
    int widestBeam = 0;
    double seconds = 0.0;        ///< wall-clock time of the search
    std::string stopReason;      ///< why the search ended
};

/// runner: the level loaded and not yet stepped. Plays it (forking the
/// process) and returns the best replay found. The caller's own simulation is
/// left part-played: load a fresh one to check the replay.
Outcome solve(LevelRunner& runner, const ProgressField& field, const Options& options);

}  // namespace LevelSolver
