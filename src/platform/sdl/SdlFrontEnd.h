#pragma once
// Everything the desktop game needs around the frame loop: the window and its
// drawing device, sound, the text engine, input bindings, and the engine systems
// (input, audio, rendering, widgets) registered with the frame loop. Destroying it
// unregisters them again.
#include <functional>
#include <memory>
#include <string>

#include "SdlWindow.h"

class SdlAudioBackend;
class TextEngine;

class SdlFrontEnd {
public:
    struct Options {
        SdlWindow::Options window;
        bool sound = true;
        /// Input bindings file; "" = the player's copy in the data directory if there is
        /// one, else assets/input/bindings.json.
        std::string bindingsFile;
        std::string dataDirectory;  ///< for the player's bindings copy; "" = none
    };

    /// nullptr with a reason when there is no display.
    static std::unique_ptr<SdlFrontEnd> start(const Options& options, std::string& whyNot);
    ~SdlFrontEnd();

    SdlWindow& window() { return *window_; }
    /// The process ends with this front end (the game quits): the sound device
    /// is left to the exit instead of being closed (see SdlAudioBackend).
    void endingProcess();

    /// Puts the engine systems (input, sound, rendering) into the frame loop, as
    /// start() does. A caller that resets the frame loop between frames (a fresh
    /// program in the same window) calls it again.
    void addSystems();

    /// Runs frames until the window closes, Application::Quit, or maxFrames (0 = no limit)
    /// frames ran. fixedDelta > 0: every frame lasts that long, in seconds (screenshots);
    /// otherwise real time.
    /// beforeFrame(n) runs before frame n (1-based). Returns the number of frames run.
    /// Every frame's period and main-thread work go to FrameTimes.
    long long run(long long maxFrames, float fixedDelta, const std::function<void(long long)>& beforeFrame = {});

    /// With a fixed frame delta, also keep to it on the wall clock (a replay played
    /// at the speed it was recorded) instead of running frames as fast as they go.
    void setPaceFixedFrames(bool on) { paceFixedFrames_ = on; }

private:
    SdlFrontEnd() = default;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlAudioBackend> audio_;
    std::unique_ptr<TextEngine> text_;
    bool paceFixedFrames_ = false;
};

/// Installs the SDL_ttf text engine as TextEngine::current() and TextDrawer::current()
/// for as long as the returned object lives; nullptr (logged) when SDL_ttf cannot
/// start. Used by the front end, tests and benchmarks.
std::unique_ptr<TextEngine> installSdlTextEngine();
