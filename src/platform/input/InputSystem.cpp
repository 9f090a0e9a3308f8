/*
 * Runs one frame's input: the source delivers its events between beginFrame and endFrame, and
 * having no source means keep running.
 */
#include "InputSystem.h"

#include "Input.h"
#include "platform/core/Time.h"

InputSystem& InputSystem::instance() {
    static InputSystem s;
    return s;
}

bool InputSystem::pollEvents() {
    InputFeed::beginFrame(Time::unscaledTime());
    const bool keepRunning = source_ ? source_->poll() : true;
    InputFeed::endFrame();
    return keepRunning;
}
