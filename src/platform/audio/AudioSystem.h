#pragma once
// Advances the mixer's transitions and the playlists once per frame, on real time.
#include "platform/core/EngineSystem.h"

class AudioSystem : public EngineSystem {
public:
    static AudioSystem& instance();
    /// Runs in the input step so it also runs headless, where rendering is skipped.
    bool pollEvents() override;
};
