/*
 * Feeds the frame's unscaled delta to AudioService and never asks the loop to quit.
 */
#include "AudioSystem.h"

#include "AudioService.h"
#include "platform/core/Time.h"

AudioSystem& AudioSystem::instance() {
    static AudioSystem s;
    return s;
}

bool AudioSystem::pollEvents() {
    AudioService::instance().update(Time::unscaledDeltaTime());
    return true;
}
