#pragma once
// What the last frames cost on the wall clock, filled by the desktop loop and
// readable by anything that shows or logs it (a frame-rate label, --frame-times).
//   period: from the start of one frame to the start of the next, ms
//   work:   the main thread's share of it, ms: the frame without the wait for the
//           picture to be presented and without the loop's own pacing sleep
#include <cstdio>
#include <memory>
#include <string>

struct FrameTime {
    long long frame = 0;  ///< 1-based frame number of the run
    double periodMs = 0.0;
    double workMs = 0.0;
};

class FrameTimes {
public:
    /// The most recent frame measured (frame 0 before any).
    static const FrameTime& last();
    /// Records one frame; also appends it to the log file when one is open.
    static void record(const FrameTime& t);

    /// Opens FILE for one "frame period_ms work_ms" line per frame (overwriting
    /// it); false (logged, with the reason) when it cannot be opened.
    static bool openLog(const std::string& path);
    /// Flushes and closes the log; false when a write failed (logged).
    static bool closeLog();
};
