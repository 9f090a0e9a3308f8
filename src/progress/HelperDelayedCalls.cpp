// Helper's component side: the delayed-call routines.
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "progress/Helper.h"

namespace {

// Parameters are taken by value: they live in the coroutine frame.
Routine delayedFuncRoutine(std::function<void()> func, float delay) {
    // The routine runs on Instance, so the wait ends without a call if that component's routines
    // are dropped.
    co_await WaitForSecondsRealtime{delay};
    if (func) func();
}

Routine delayedFuncFrameRoutine(std::function<void()> func, int frameDelay) {
    // One wait per round: a frameDelay of 2 calls func at the second end-of-frame point.
    for (int i = 0; i < frameDelay; ++i) co_await WaitForEndOfFrame{};
    if (func) func();
}

}  // namespace

// The component that woke last takes over new delayed calls.
void Helper::awake() { Instance = this; }

void Helper::onDestroy() {
    // An older component destroyed after a newer one woke must not clear the newer one's
    // registration.
    if (Instance == this) Instance = nullptr;
}

void Helper::DelayedFunc(std::function<void()> func, float delay) {
    if (!Instance) {
        Log::warning("Helper.DelayedFunc: no Helper component exists; the call is dropped");
        return;
    }
    Instance->startRoutine(delayedFuncRoutine(std::move(func), delay));
}

void Helper::DelayedFuncFrame(std::function<void()> func, int frameDelay) {
    // This branch comes before the Instance check, so an immediate call works even when no
    // component exists.
    if (frameDelay <= 0) {
        if (func) func();
        return;
    }
    if (!Instance) {
        Log::warning("Helper.DelayedFuncFrame: no Helper component exists; the call is dropped");
        return;
    }
    Instance->startRoutine(delayedFuncFrameRoutine(std::move(func), frameDelay));
}
