#include "platform/core/FramePacing.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"

namespace {
/// Above this a frame is shorter than a sleep can keep (frames per second).
constexpr int MAX_TARGET_FRAME_RATE = 1000;
int g_targetFrameRate = 0;
int g_vSyncCount = 1;
}  // namespace

void FramePacing::setTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond < 0 || framesPerSecond > MAX_TARGET_FRAME_RATE) {
        Log::warningf("FramePacing: target frame rate {} refused (0 to {} frames per second)", framesPerSecond,
                      MAX_TARGET_FRAME_RATE);
        return;
    }
    g_targetFrameRate = framesPerSecond;
}

int FramePacing::targetFrameRate() { return g_targetFrameRate; }

void FramePacing::setVSyncCount(int count) { g_vSyncCount = count > 0 ? 1 : 0; }

int FramePacing::vSyncCount() { return g_vSyncCount; }

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration framePacingStatics("FramePacing", [] {
    g_targetFrameRate = 0;
    g_vSyncCount = 1;
});
}  // namespace
