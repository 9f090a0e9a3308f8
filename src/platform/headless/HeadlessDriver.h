#pragma once
// Drives the frame loop without a window or a clock: every frame lasts exactly
// frameDelta seconds, so the same input gives the same run bit for bit.
// Rendering is off while a driver lives (turn it on for image tests).
//
//   HeadlessDriver driver;              // 1/60 s frames
//   driver.runFor(2.0f);                // 120 frames
//   driver.runUntil([&]{ return done; }, 600);
#include <functional>

class HeadlessDriver {
public:
    static constexpr float DEFAULT_FRAME_DELTA = 1.0f / 60.0f;  ///< seconds

    /// frameDelta in seconds; a value that is not positive falls back to the default with a warning.
    explicit HeadlessDriver(float frameDelta = DEFAULT_FRAME_DELTA);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    float frameDelta() const { return frameDelta_; }
    /// Frames run by this driver so far.
    long long framesRun() const { return framesRun_; }

    /// One frame. false once the game asked to quit (the frame did not run).
    bool step();
    /// Up to count frames; returns how many ran (fewer when the game quits).
    int run(int count);
    /// Enough frames to cover seconds of real time (rounded up).
    int runFor(float seconds);
    /// Frames until done() is true (checked after each frame) or maxFrames ran.
    /// Returns the frames run, or -1 when done() never became true.
    int runUntil(const std::function<bool()>& done, int maxFrames);

    /// Render systems draw each frame (off by default).
    void setRendering(bool on);

private:
    float frameDelta_;
    long long framesRun_ = 0;
    bool previousRendering_;
};
