#pragma once
// A replay: the inputs of one attempt, from level load to completion or death,
// as runs of frames with the action states held during them.
//
//   # pellimore replay 1
//   level 1-1
//   # frames horizontal jump [restart]
//   40 0 0
//   30 1 0
//
// Lines starting with '#' and blank lines are comments; the first line must be
// the header. "level W-L" is optional (a replay may be run against a map file).
// "expect completed", "expect died CAUSE" (fall, spike, blade, laser, missile,
// other) or "expect timeout" is optional too: the ending the replay must reach.
// A replay holds at most MAX_FRAMES frames in all and its file at most
// FileRead::MAX_REPLAY_BYTES; players walk it step by step (ReplayCursor), never
// expanded into one entry per frame.
#include <optional>
#include <string>
#include <vector>

#include "levelfiles/LevelFileError.h"

struct ReplayStep {
    int frames = 0;           ///< how many frames the states are held (≥ 1)
    float horizontal = 0.0f;  ///< the "Horizontal" axis, −1 … 1
    bool jump = false;        ///< "Jump" held
    bool restart = false;     ///< "Restart" held
    bool operator==(const ReplayStep&) const = default;
};

struct ReplayFile {
    static constexpr const char* HEADER = "# pellimore replay 1";
    /// One hour of frames at 60 frames per second: far beyond any attempt at a
    /// level, and small enough that playing it headless takes minutes, not days.
    static constexpr long long MAX_FRAMES = 60LL * 60 * 60;

    int world = 0;  ///< from "level W-L"; 0 when the replay names no level
    int level = 0;
    std::string expectOutcome;  ///< "completed", "died", "timeout"; empty = no expectation
    std::string expectCause;    ///< with "died": the cause
    std::vector<ReplayStep> steps;

    long long totalFrames() const;
    /// The replay as text in the format above (what the recorder writes).
    std::string toText() const;
};

/// Walks a replay frame by frame: the step held during each next frame.
class ReplayCursor {
public:
    explicit ReplayCursor(const ReplayFile& replay) : replay_(&replay) {}
    /// The step of the next frame, or nullptr once every frame was given.
    const ReplayStep* next();

private:
    const ReplayFile* replay_;
    std::size_t step_ = 0;
    int usedOfStep_ = 0;
};

struct ReplayParseResult {
    std::optional<ReplayFile> replay;
    std::optional<LevelFileError> error;  ///< names the file and the line
};

ReplayParseResult parseReplayFile(const std::string& path);
ReplayParseResult parseReplayString(const std::string& text, const std::string& source);

/// "1-7" → world 1, level 7; false on anything else.
bool parseLevelName(const std::string& text, int& world, int& level);
