#pragma once
// Records what the player does as replay files: every frame's "Horizontal",
// "Jump" and "Restart" states after the input step, one file per attempt (an
// attempt runs from a load of a level scene to the next load). The first
// attempt goes to the given path, the next ones to PATH-2, PATH-3, … (before
// the extension). A file is written when its attempt ends and when recording
// stops.
#include <string>

#include "levelfiles/ReplayFile.h"
#include "platform/core/EngineSystem.h"

class ReplayRecorder : public EngineSystem {
public:
    /// path: where the first attempt goes. Starts listening for scene loads.
    explicit ReplayRecorder(std::string path);
    /// Writes the attempt in progress and unplugs from the loop.
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// After the input step.
    int systemOrder() const override { return 100; }
    bool pollEvents() override;

    /// The file of attempt n (1-based).
    std::string pathOf(int attempt) const;

private:
    void sceneLoaded();
    void writeAttempt();

    std::string path_;
    int listenerId_ = 0;
    int attempt_ = 0;  ///< 0 before the first level load
    bool skipLoadFrame_ = false;
    ReplayFile current_;
};
