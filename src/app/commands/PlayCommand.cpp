// The windowed game: `pellimore [--screenshot FILE --frames N] [--window WxH] [--data-dir DIR]
// [--cloud-dir DIR] [--profile desktop|phone|tv]`.
// Without --level it opens the main menu (--test-level: the playable test level built in
// code, for developers; --demo: the front end's demo scene).
// With --screenshot it renders N frames of 1/60 s, writes frame N as a PNG and exits;
// --replay FILE (with --level) drives those frames with a recorded attempt. Without
// --screenshot a replay plays at its own speed (1/60 s frames on the wall clock),
// until --frames N if given (without a replay too: N real frames, then the game
// quits, to time a start). --frame-times FILE logs what every frame cost.
// The game keeps its progress in the data directory's save file; a screenshot run
// keeps it in memory unless --data-dir is given.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/CommandRegistry.h"
#include "app/DesktopStartup.h"
#include "app/LevelLaunch.h"
#include "app/ReplayRecorder.h"
#include "app/SplashScene.h"
#include "app/WindowCommands.h"
#include "app/PlayableTestLevel.h"
#include "app/demo/DemoScene.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/FrameTimes.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/render/Screen.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "shell/SettingsWindow.h"
#include "ui/ConfirmWindow.h"
#include "ui/MenuController.h"
#include "ui/UiTerms.h"

namespace {

/// Shows the quit question; false when it cannot be asked or is already up (quit now).
bool AskToQuit() {
    ConfirmWindow* confirm = ConfirmWindow::Instance.get();
    if (!confirm || confirm->isOpen()) return false;
    ConfirmWindow::ShowMsg(UiTerms::text("Quit Text"), "", UiTerms::text("Yes"), UiTerms::text("No"),
                           [] { Application::Quit(); }, {});
    return true;
}
constexpr int EXIT_BAD_ARGUMENTS = 2;
constexpr float SCREENSHOT_FRAME_DELTA = 1.0f / 60.0f;
/// Replays hold one line per 1/60 s frame, as headless runs play them.
constexpr float REPLAY_FRAME_DELTA = 1.0f / 60.0f;

struct PlayOptions {
    std::string screenshot;
    long long frames = 1;
    int width = 1280;
    int height = 720;
    std::string dataDir;
    bool dataDirGiven = false;
    std::string level;   ///< --level W-L: open this level
    std::string record;  ///< --record FILE: write each attempt as a replay
    std::string replay;  ///< --replay FILE: play a recorded attempt
    std::string frameTimes;  ///< --frame-times FILE: one line per frame
    bool windowGiven = false;  ///< --window WxH: this size, whatever the settings say
    bool demo = false;   ///< --demo: the front end's demo scene instead of the menu
    bool testLevel = false;  ///< --test-level: the level built in code instead of the menu
    std::optional<std::string> cloudDir;  ///< --cloud-dir DIR: the folder shared with other computers
    Helper::BuildProfile profile = Helper::BuildProfile::Desktop();  ///< --profile desktop|phone|tv
};

bool parseInt(const std::string& s, long long& out) {
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0') return false;
    out = v;
    return true;
}

/// false with a message on stderr for a word we do not understand.
bool parse(const std::vector<std::string>& args, PlayOptions& o) {
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "pellimore: %s needs a value\n", a.c_str());
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!parseInt(v, o.frames) || o.frames < 1) {
                std::fprintf(stderr, "pellimore: --frames needs a whole number of at least 1, got \"%s\"\n", v.c_str());
                return false;
            }
            framesGiven = true;
        } else if (a == "--window") {
            if (!value(v)) return false;
            o.windowGiven = true;
            if (!parseWindowSize(v, o.width, o.height)) {
                std::fprintf(stderr, "pellimore: --window needs WIDTHxHEIGHT (64 to 16384), got \"%s\"\n", v.c_str());
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            o.dataDirGiven = true;
        } else if (a.starts_with("--data-dir=")) {
            o.dataDir = a.substr(11);
            o.dataDirGiven = true;
        } else if (a == "--level") {
            if (!value(o.level)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--replay") {
            if (!value(o.replay)) return false;
        } else if (a == "--frame-times") {
            if (!value(o.frameTimes)) return false;
        } else if (a == "--cloud-dir") {
            if (!value(v)) return false;
            o.cloudDir = v;
        } else if (a.starts_with("--cloud-dir=")) {
            o.cloudDir = a.substr(12);
        } else if (a == "--profile") {
            if (!value(v)) return false;
            auto profile = Helper::BuildProfile::Named(v);
            if (!profile) {
                std::fprintf(stderr, "pellimore: --profile needs desktop, phone or tv, got \"%s\"\n", v.c_str());
                return false;
            }
            o.profile = *profile;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--test-level") {
            o.testLevel = true;
        } else {
            std::fprintf(stderr, "pellimore: unknown option \"%s\"\n", a.c_str());
            return false;
        }
    }
    if (!o.record.empty() && o.level.empty()) {
        std::fprintf(stderr, "pellimore: --record FILE goes with --level W-L\n");
        return false;
    }
    if (!o.replay.empty() && o.level.empty()) {
        std::fprintf(stderr, "pellimore: --replay FILE goes with --level W-L\n");
        return false;
    }
    std::string problem;
    if (o.dataDirGiven && !DataDirectory::CheckArgument(o.dataDir, problem)) {
        std::fprintf(stderr, "pellimore: %s\n", problem.c_str());
        return false;
    }
    if (o.cloudDir && !o.cloudDir->empty() && !o.screenshot.empty() && o.dataDir.empty()) {
        std::fprintf(stderr, "pellimore: --cloud-dir goes with --data-dir in a --screenshot run (which keeps no progress otherwise)\n");
        return false;
    }
    if (!framesGiven && o.screenshot.empty()) o.frames = 0;  // until the window closes
    return true;
}

void printHeadlessCommands() {
    std::fprintf(stderr, "Commands that work without a display:\n");
    for (const Command* c : CommandRegistry::all()) {
        if (c->name == CommandRegistry::GAME_COMMAND) continue;
        std::fprintf(stderr, "  pellimore %-10s %s\n", c->name.c_str(), c->summary.c_str());
    }
}

int runPlayCommand(const std::vector<std::string>& args) {
    PlayOptions o;
    if (!parse(args, o)) return EXIT_BAD_ARGUMENTS;
    const bool screenshot = !o.screenshot.empty();
    // An unreadable replay is refused before a window opens.
    std::function<void(long long)> replayInput;
    if (!o.replay.empty()) {
        ReplayParseResult replay = parseReplayFile(o.replay);
        if (!replay.replay) {
            std::fprintf(stderr, "pellimore: %s\n", replay.error->text().c_str());
            return EXIT_BAD_ARGUMENTS;
        }
        replayInput = LevelLaunch::replayInput(*replay.replay);
    }

    SdlFrontEnd::Options fo;
    fo.window.width = o.width;
    fo.window.height = o.height;
    fo.window.allowWindowless = screenshot;
    fo.sound = !screenshot;
    if (!o.dataDir.empty()) DataDirectory::Set(o.dataDir);
    fo.dataDirectory = DataDirectory::Get();
    // Opened before the window, so a bad path is refused before anything shows.
    if (!o.frameTimes.empty() && !FrameTimes::openLog(o.frameTimes)) {
        std::fprintf(stderr, "pellimore: cannot write the frame times to %s\n", o.frameTimes.c_str());
        return EXIT_BAD_ARGUMENTS;
    }
    std::string whyNot;
    auto frontEnd = SdlFrontEnd::start(fo, whyNot);
    if (!frontEnd) {
        std::fprintf(stderr, "pellimore: cannot start the game: %s.\n", whyNot.c_str());
        printHeadlessCommands();
        return EXIT_BAD_ARGUMENTS;
    }

    DesktopStartup::Options startup;
    startup.dataDirectory = o.dataDir;
    startup.useSaveFile = !screenshot || !o.dataDir.empty();
    startup.cloudDir = o.cloudDir;
    startup.profile = o.profile;
    DesktopStartup::begin(startup);
    // The player's window size and full screen from the settings, when chosen there
    // (a screenshot run and --window keep the size asked for).
    if (!screenshot && !o.windowGiven) {
        // A television starts at its automatic size; a desktop keeps the window it opened with.
        if (PlayerPrefsWrapper::GetString(SettingsWindow::SETTINGS_RESOLUTION, "0") != "0" || Helper::IsAndroidTV()) {
            const SettingsWindow::Resolution r = SettingsWindow::GetResolution();
            Screen::setResolution(r.width, r.height);
        }
        if (PlayerPrefsWrapper::HasKey(SettingsWindow::SETTINGS_FULL_SCREEN))
            Screen::setFullScreen(SettingsWindow::GetFullScreen() == SettingsWindow::Value::On);
    }

    std::unique_ptr<ReplayRecorder> recorder;
    if (!o.level.empty()) {
        std::string error;
        // The menu first, so that quitting the level goes back to it.
        if (!LevelLaunch::addMenuAndLevels(error) || !LevelLaunch::openLevel(o.level, error)) {
            std::fprintf(stderr, "pellimore: %s\n", error.c_str());
            DesktopStartup::end();
            return EXIT_BAD_ARGUMENTS;
        }
        if (!o.record.empty()) recorder = std::make_unique<ReplayRecorder>(o.record);
    } else if (o.demo) {
        if (SceneManager::BuildIndexOf(Demo::SCENE_NAME) < 0)
            SceneManager::AddToBuildList(Demo::SCENE_NAME, &Demo::BuildScene);
        SceneManager::LoadScene(Demo::SCENE_NAME);
    } else if (o.testLevel) {
        SceneManager::LoadScene(PlayableTestLevel::Register());
    } else {
        std::string error;
        if (!LevelLaunch::addMenuAndLevels(error)) {
            std::fprintf(stderr, "pellimore: %s\n", error.c_str());
            DesktopStartup::end();
            return EXIT_BAD_ARGUMENTS;
        }
        // The title screen fades in and loads the main menu behind it.
        SceneManager::LoadScene(SplashScene::Register(MenuController::SCENE_NAME));
    }

    const bool timesOk = [&] {
        if (screenshot) return true;
        // Closing the window asks first where the game can ask; asked again, it quits.
        SdlWindow::OnCloseRequest = [] { return AskToQuit(); };
        if (replayInput) {
            // A replay needs the frames it was recorded with, shown at their pace.
            frontEnd->setPaceFixedFrames(true);
            frontEnd->run(o.frames, REPLAY_FRAME_DELTA, replayInput);
        } else {
            frontEnd->run(o.frames, 0.0f);
        }
        SdlWindow::OnCloseRequest = nullptr;
        return FrameTimes::closeLog();
    }();
    if (!screenshot) {
        DesktopStartup::end();  // the save written, the cloud file too
        recorder.reset();       // the attempt being recorded written
        // Nothing is left to keep: the process ends here and leaves the window, its GL
        // context and the sound device to the system. Closing them one by one took
        // 20-30 ms under Xvfb (the software renderer's threads and buffers).
        std::fflush(nullptr);
        std::_Exit(timesOk ? 0 : 1);
    }
    bool written = false;
    SdlFrontEnd* fe = frontEnd.get();
    std::vector<std::uint8_t> picture;
    int pictureWidth = 0, pictureHeight = 0;
    const long long ran = fe->run(o.frames, SCREENSHOT_FRAME_DELTA, [&](long long n) {
        if (replayInput) replayInput(n);
        if (n != o.frames) return;
        // The pixels are read before the picture is shown (afterwards they are
        // undefined on GL); the PNG is encoded once it has been shown.
        fe->window().device().onNextFrameEnd(
            [&](SdlRenderDevice& d) { d.readPixels(picture, pictureWidth, pictureHeight); });
        fe->window().device().onNextFramePresented(
            [&] { written = SdlRenderDevice::writePng(o.screenshot, picture, pictureWidth, pictureHeight); });
    });
    const bool screenshotTimesOk = FrameTimes::closeLog();
    DesktopStartup::end();
    fe->endingProcess();
    if (ran < o.frames) {
        std::fprintf(stderr, "pellimore: the game quit after %lld of %lld frames; no screenshot\n", ran, o.frames);
        return 1;
    }
    if (!written) {
        std::fprintf(stderr, "pellimore: could not write the screenshot %s\n", o.screenshot.c_str());
        return 1;
    }
    std::printf("%s\n", o.screenshot.c_str());
    return screenshotTimesOk ? 0 : 1;
}

static CommandRegistrar reg(CommandRegistry::GAME_COMMAND, WindowCommands::GAME_SUMMARY, &runPlayCommand);
}  // namespace
