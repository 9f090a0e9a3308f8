/*
 * Builds the desktop front end, runs its frame loop and takes it down again. start() opens the
 * window first, then sound, text and input bindings, and hands raw pointers to the window, its
 * device and the sound back end to process-wide services. run() drives the shared FrameLoop, paces
 * it and records frame timings. The destructor detaches those services before destroying the
 * objects they point to, so that order must be kept when a part is added.
 */
#include "SdlFrontEnd.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <SDL.h>

#include "SdlAudioBackend.h"
#include "SdlCodecLibraries.h"
#include "SdlRenderDevice.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/core/Browser.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/FramePacing.h"
#include "platform/core/FrameTimes.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/text/SdlTextEngine.h"
#include "platform/widgets/TextEngine.h"
#include "platform/widgets/WidgetSystem.h"

std::unique_ptr<TextEngine> installSdlTextEngine() { return SdlTextEngine::create(); }

namespace {
// A file named in the options wins without a check that it exists; next comes bindings.json in the
// data directory if it is there, and last the one shipped with the assets. With the error code, a
// failed lookup counts as "not there" instead of throwing.
std::string pickBindings(const SdlFrontEnd::Options& o) {
    if (!o.bindingsFile.empty()) return o.bindingsFile;
    std::error_code ec;
    if (!o.dataDirectory.empty()) {
        std::string mine = o.dataDirectory + "/bindings.json";
        if (std::filesystem::is_regular_file(mine, ec)) return mine;
    }
    return Assets::path("input/bindings.json");
}
}  // namespace

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::start(const Options& options, std::string& whyNot) {
    std::unique_ptr<SdlFrontEnd> fe(new SdlFrontEnd());
    SdlCodecLibraries::preload();  // while the window and its GL context are set up
    fe->window_ = SdlWindow::open(options.window, whyNot);
    // Returning here destroys `fe`, so the destructor also runs when no system was added and
    // audio_ and text_ are null.
    if (!fe->window_) return nullptr;

    if (options.sound) {
        fe->audio_ = std::make_unique<SdlAudioBackend>();
        if (fe->audio_->open()) {
            AudioService::instance().setBackend(fe->audio_.get());
            AudioService::instance().preloadSounds();
        } else {
            // A null audio_ stands for "no sound" from here on; endingProcess() and the destructor
            // test it.
            fe->audio_.reset();
        }
    }
    fe->text_ = installSdlTextEngine();
    InputActions::loadBindings(pickBindings(options));

    InputSystem::instance().setSource(fe->window_.get());
    RenderSystem::instance().setDevice(&fe->window_->device());
    fe->addSystems();
    WidgetSystem::Install();
    return fe;
}

// Has an effect only before this object is destroyed, since the flag is read in the sound back
// end's destructor.
void SdlFrontEnd::endingProcess() {
    if (audio_) audio_->leaveDeviceToProcessExit();
}

void SdlFrontEnd::addSystems() {
    // SDL hands the address to the desktop's opener (xdg-open) as one argument, not through a shell.
    Browser::Backend = [](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; };
    FrameLoop& loop = FrameLoop::instance();
    loop.addSystem(&InputSystem::instance());
    loop.addSystem(&AudioSystem::instance());
    loop.addSystem(&RenderSystem::instance());
}

SdlFrontEnd::~SdlFrontEnd() {
    FrameLoop& loop = FrameLoop::instance();
    Browser::Backend = nullptr;
    loop.removeSystem(&RenderSystem::instance());
    loop.removeSystem(&AudioSystem::instance());
    loop.removeSystem(&InputSystem::instance());
    WidgetSystem::Uninstall();
    RenderSystem::instance().setDevice(nullptr);
    InputSystem::instance().setSource(nullptr);
    if (audio_) {
        // The music is stopped while the service still has its back end.
        AudioService::instance().stopMusic();
        AudioService::instance().setBackend(nullptr);
    }
    text_.reset();  // uninstalls itself
    audio_.reset();
    // The window goes last because it provides the render device and the input source used by the
    // parts above.
    window_.reset();
}

// Runs until maxFrames frames are done, or without limit if it is 0 or less, unless runFrame()
// returns false first. A positive fixedDelta is the time step given to every frame; otherwise the
// real clock is used. Returns the number of completed frames, not counting the one that ended the
// loop.
long long SdlFrontEnd::run(long long maxFrames, float fixedDelta, const std::function<void(long long)>& beforeFrame) {
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    // Where vertical sync is not honoured (some X servers), do not spin faster than this.
    constexpr auto MIN_FRAME_TIME = std::chrono::microseconds(1000000 / 144);
    FrameLoop& loop = FrameLoop::instance();
    const bool realTime = fixedDelta <= 0.0f;
    const auto pacedFrameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(fixedDelta));
    long long frames = 0;
    auto last = Clock::now();
    while (maxFrames <= 0 || frames < maxFrames) {
        const auto frameStart = Clock::now();
        if (beforeFrame) beforeFrame(frames + 1);
        float delta = fixedDelta;
        // Measured from frame start to frame start, so it includes the previous frame's sleep. The
        // first delta is close to zero because `last` is taken just before the loop.
        if (realTime) {
            // The desktop loop runs on the real clock; the game only sees Time.
            delta = std::chrono::duration<float>(frameStart - last).count();
            last = frameStart;
        }
        if (!loop.runFrame(delta)) break;
        ++frames;
        const auto workEnd = Clock::now();
        const auto spent = workEnd - frameStart;
        const bool lastFrame = maxFrames > 0 && frames == maxFrames;  // nothing to keep pace with after it
        window_->setVSync(FramePacing::vSyncCount() > 0);
        if (!lastFrame && realTime) {
            // The game's target frame rate paces the loop; without one, vertical sync
            // does, and MIN_FRAME_TIME only stops a spin where vertical sync is ignored.
            const int target = FramePacing::targetFrameRate();
            // A target of 50 gives 20 ms, so a frame that took 5 ms sleeps until 20 ms after its
            // start. Without a target the floor is 6944 microseconds.
            const auto frameTime =
                target > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target))
                           : std::chrono::duration_cast<Clock::duration>(MIN_FRAME_TIME);
            if (spent < frameTime) std::this_thread::sleep_until(frameStart + frameTime);
        }
        // Fixed steps run as fast as they can unless pacing is switched on. With a step of 0.02
        // and 8 ms spent, the sleep is 12 ms.
        if (!lastFrame && !realTime && paceFixedFrames_ && spent < pacedFrameTime)
            std::this_thread::sleep_for(pacedFrameTime - spent);
        const double presentMs = window_->device().takePresentSeconds() * 1000.0;
        FrameTime t;
        t.frame = frames;
        t.periodMs = Ms(Clock::now() - frameStart).count();
        // Leaves out the time the device reports for presenting: 16 ms spent with 12 ms presenting
        // counts as 4 ms of work. The period above includes the sleep as well.
        t.workMs = std::max(0.0, Ms(spent).count() - presentMs);
        FrameTimes::record(t);
    }
    // Reached by both ways out of the loop, the frame limit and runFrame() returning false.
    loop.sendApplicationQuit();
    return frames;
}
