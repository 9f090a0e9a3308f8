/*
 * Runs the shared frame loop one fixed-length frame at a time and counts the frames that ran. The
 * other run methods all go through step(), so a quit request ends each of them early. The
 * constructor saves the loop's rendering switch and the destructor puts it back.
 */
#include "platform/headless/HeadlessDriver.h"

#include <cmath>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"

HeadlessDriver::HeadlessDriver(float frameDelta)
    : frameDelta_(frameDelta), previousRendering_(FrameLoop::instance().renderingEnabled()) {
    // The negated comparison also catches NaN, for which every ordering test is false.
    if (!(frameDelta_ > 0.0f) || !std::isfinite(frameDelta_)) {
        Log::warningf("HeadlessDriver: frame delta {} is not a positive number of seconds; using 1/60", frameDelta);
        frameDelta_ = DEFAULT_FRAME_DELTA;
    }
    FrameLoop::instance().setRenderingEnabled(false);
}

HeadlessDriver::~HeadlessDriver() { FrameLoop::instance().setRenderingEnabled(previousRendering_); }

bool HeadlessDriver::step() {
    if (Application::quitRequested()) return false;
    FrameLoop::instance().runFrame(frameDelta_);
    ++framesRun_;
    return true;
}

int HeadlessDriver::run(int count) {
    int ran = 0;
    while (ran < count && step()) ++ran;
    return ran;
}

int HeadlessDriver::runFor(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    // The small slack keeps 1.0 s at 1/60 from rounding up to 61 frames.
    int frames = static_cast<int>(std::ceil(seconds / frameDelta_ - 1e-4));
    return run(frames);
}

int HeadlessDriver::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (!step()) return -1;
        // With an empty done, all maxFrames run and the result is -1.
        if (done && done()) return i + 1;
    }
    return -1;
}

void HeadlessDriver::setRendering(bool on) { FrameLoop::instance().setRenderingEnabled(on); }
