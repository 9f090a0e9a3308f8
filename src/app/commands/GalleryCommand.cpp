// `pellimore gallery DIR [--window WxH] [--level W-L]... [--language NAME]`: pictures of the game
// for people to look at, in one window: for every shipped level (or the ones
// named) W-L-start.png (the level has come in and the player is there),
// W-L-mid.png (half-way from there to the end point in the reference replay)
// and W-L-complete.png (the end burst, just after the end point); then completed.png
// (the level-completed panel of the first level), pause.png (that level
// paused with Esc, as a player would) and level-settings.png (the settings
// opened from it), achievements.png (the achievements
// window opened from that pause window), console.png (the developer console
// over it, two commands answered), tutorial.png (1-1's tutorial window, when
// 1-1 is that level, and then completed-2-stars.png and completed-1-star.png,
// its run played later), the main menu and its windows (menu.png,
// level-select.png, settings.png, language.png, resolution.png, credits.png,
// controls.png, alert.png (the coming world's notice), confirm.png (Quit's question);
// --language NAME takes every picture in that language) and demo.png (the
// demo scene). Prints each file as it is written. A level whose map or replay is missing or whose
// replay does not reach the end point is named on stderr after the rest is
// written, and the command exits with 1. The store stays in memory: the
// player's save is never read or written. --contact-sheet also writes
// contact-sheet.png: the start frame of every shipped level, labelled, in one
// grid (GalleryContactSheet), whichever levels --level names for the rest.
//
// `pellimore gallery --check [--size WxH] FILE...` reads PNGs back and refuses
// any that is unreadable, of another size, or blank (fewer than 64 colours).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "devconsole/ConsoleCommands.h"
#include "devconsole/ConsolePanel.h"
#include "shell/AchievementManager.h"
#include "ui/AchievementsWindow.h"
#include "app/CommandRegistry.h"
#include "app/DesktopStartup.h"
#include "app/GalleryContactSheet.h"
#include "app/LevelLaunch.h"
#include "app/LevelScenes.h"
#include "app/ProgramState.h"
#include "app/WindowCommands.h"
#include "app/PngColours.h"
#include "app/demo/DemoScene.h"
#include "level/HudElements.h"
#include "level/LevelController.h"
#include "level/LevelSetup.h"
#include "level/PlayerController.h"
#include "level/TutorialController.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/Assets.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TextInput.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "platform/widgets/Button.h"
#include "shell/SettingsWindow.h"
#include "ui/AlertWindow.h"
#include "ui/ConfirmWindow.h"
#include "ui/ControlsWindow.h"
#include "ui/CreditsWindow.h"
#include "ui/LanguageWindow.h"
#include "ui/LevelLandscapeWindow.h"
#include "ui/MenuController.h"
#include "ui/PauseWindow.h"
#include "ui/ResolutionWindow.h"
#include "ui/SettingsPanel.h"

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_ARGUMENTS = 2;
constexpr float FRAME_DELTA = 1.0f / 60.0f;  ///< seconds, as every screenshot and replay
constexpr long long FRAMES_PER_SECOND = 60;
/// After the replay ran out, how long a level may take to end (s), as `levels check` waits.
constexpr long long REPLAY_TIMEOUT_FRAMES = 10 * FRAMES_PER_SECOND;
/// How long a level without a replay may take to show its player (s × frames/s);
/// the session shows it 0.6 s after the level has come in.
constexpr long long PLAYER_TIMEOUT_FRAMES = 5 * FRAMES_PER_SECOND;
/// The level session opens the completed window 1 s after the end point; its
/// entrance (0.3 s) and the reveal of the best time, the stars and the buttons
/// (2.9 s for three stars, the buttons' entrance 0.35 s) take 3.6 s more.
constexpr long long COMPLETED_PANEL_FRAMES = 5 * FRAMES_PER_SECOND;
/// The pause window's entrance after Esc (s × frames/s).
constexpr long long PAUSE_PANEL_FRAMES = FRAMES_PER_SECOND;
/// The completion's picture is taken this long after the end point (s × frames/s): the goal
/// is gone and the end burst (0.32 s) is half-way out; the frame right after shows only its seed.
constexpr long long END_BURST_FRAMES = 9;
/// The demo's picture after half a second, as the CI screenshot of it: the
/// trail and particles are going.
constexpr long long DEMO_FRAMES = 30;

int usage(const std::string& problem) {
    std::fprintf(stderr, "pellimore gallery: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: pellimore gallery DIR [--window WIDTHxHEIGHT] [--level W-L]... [--language NAME] [--contact-sheet]\n"
                 "       pellimore gallery --check [--size WIDTHxHEIGHT] FILE.png...\n");
    return EXIT_BAD_ARGUMENTS;
}

// ---------------------------------------------------------------- --check

int check(const std::vector<std::string>& files, int width, int height) {
    int refused = 0;
    for (const std::string& file : files) {
        const PngColours::Count c = PngColours::count(file);
        std::string why = PngColours::blankReason(c);
        if (why.empty() && width > 0 && (c.width != width || c.height != height))
            why = fmt::format("{} x {} pixels; {} x {} expected", c.width, c.height, width, height);
        if (!why.empty()) {
            // A read error names the file itself.
            if (c.error.empty()) why = file + ": " + why;
            std::fprintf(stderr, "pellimore gallery: %s\n", why.c_str());
            ++refused;
            continue;
        }
        std::printf("%s: %d x %d, %zu colours\n", file.c_str(), c.width, c.height, c.colours);
    }
    return refused > 0 ? EXIT_FAILED : 0;
}

// ---------------------------------------------------------------- what to shoot

/// One shipped level and its reference replay.
struct GalleryLevel {
    std::string name;  ///< "1-3"
    int buildIndex = -1;
    int world = 0;
    std::shared_ptr<const ReplayFile> replay;  ///< null: start picture only
};

/// Key presses fed into the frame's input after the window's own events: the
/// pause picture opens the pause window with Esc, through the path a player's key takes.
class KeyPresses : public InputSource {
public:
    explicit KeyPresses(InputSource* window) : window_(window) {}
    void queue(KeyCode key, bool down) { pending_.push_back({key, down}); }
    /// Text typed into a field that has the keyboard, as the system's text input delivers it.
    void queueText(const std::string& utf8) { text_ += utf8; }
    bool poll() override {
        const bool open = !window_ || window_->poll();
        for (const auto& [key, down] : pending_) InputFeed::key(key, down);
        pending_.clear();
        if (!text_.empty()) TextInputFeed::text(text_);
        text_.clear();
        return open;
    }

private:
    InputSource* window_;
    std::vector<std::pair<KeyCode, bool>> pending_;
    std::string text_;
};

/// One run of a scene from its load; before(k) runs before the pass's frame k
/// (1-based: frame 1 applies the load) and returns false once the pass is over
/// (that frame then belongs to the next pass).
class Pass {
public:
    virtual ~Pass() = default;
    virtual bool before(long long k) = 0;
};

/// What the passes share: the window, the levels, the shots of the coming frame and the failures.
struct Gallery {
    std::filesystem::path dir;
    SdlFrontEnd* frontEnd = nullptr;
    KeyPresses* keys = nullptr;
    const std::vector<LevelScenes::CatalogueEntry>* catalogue = nullptr;
    std::vector<std::string> failures;
    std::vector<std::string> shots;  ///< file names to write at the end of the coming frame
    int written = 0;
    bool started = false;  ///< the progress layer has begun (DesktopStartup)
    bool broken = false;   ///< no fresh program can be made: nothing more can be shot
    std::string language;  ///< --language NAME: every picture in this language ("" = the system's)
    GalleryContactSheet* sheet = nullptr;  ///< --contact-sheet: where start frames go
    std::vector<std::pair<std::string, int>> sheetShots;  ///< label and world of the coming frame's sheet cell

    /// Every pass starts from a fresh program in the same window, as a new
    /// `pellimore --level W-L --replay FILE --screenshot` run does: game time
    /// from 0, so a replay runs exactly as in `levels check`.
    bool freshProgram(bool withMenu = false) {
        if (started) DesktopStartup::end();
        ProgramState::Reset();
        frontEnd->addSystems();
        InputActions::loadBindings(Assets::path("input/bindings.json"));  // shipped: Esc pauses
        DesktopStartup::Options startup;
        startup.useSaveFile = false;  // progress made here is kept in memory only
        DesktopStartup::begin(startup);
        started = true;
        std::string error;
        if (!LevelSetup::loadProjectSettings())
            error = "the project settings " + LevelSetup::projectSettingsPath() + " cannot be read";
        else if (withMenu) LevelLaunch::addMenuAndLevels(error);
        else LevelLaunch::addLevels(*catalogue, error);
        if (error.empty() && !language.empty()) {
            SettingsWindow::ChangeLanguage(language);
            if (SettingsWindow::GetLanguage() != language) error = "--language \"" + language + "\" is not one of the game's languages";
        }
        if (!error.empty()) {
            fail(error);
            broken = true;
        }
        return !broken;
    }

    void shoot(const std::string& name) { shots.push_back(name + ".png"); }
    void shootForSheet(const std::string& label, int world) {
        if (sheet) sheetShots.emplace_back(label, world);
    }
    bool shootsThisFrame() const { return !shots.empty() || !sheetShots.empty(); }
    void fail(const std::string& what) { failures.push_back(what); }

    /// Hands this frame's shots to the device, written once the frame is drawn.
    void flushShots() {
        if (!shootsThisFrame()) return;
        frontEnd->window().device().onNextFrameEnd([this, names = std::move(shots),
                                                    cells = std::move(sheetShots)](SdlRenderDevice& d) {
            for (const std::string& name : names) {
                const std::string path = (dir / name).string();
                if (d.savePng(path)) {
                    std::printf("%s\n", path.c_str());
                    std::fflush(stdout);
                    ++written;
                } else {
                    fail(fmt::format("{}: could not be written", path));
                }
            }
            // After the single pictures: the sheet's label is drawn over the frame.
            for (const auto& [label, world] : cells)
                if (!sheet->add(d, label, world)) fail(fmt::format("{}: its start frame could not be read back", label));
        });
        shots.clear();
        sheetShots.clear();
    }
};

/// Loads a level in a fresh program, as a player starting it from the menu; false when the program cannot be made.
bool loadLevel(Gallery& g, int buildIndex) {
    if (!g.freshProgram()) return false;
    // The pictures show the levels themselves, not the first levels' tutorial windows over them.
    TutorialController::Enabled = false;
    LevelController::StartingFresh();
    SceneManager::LoadScene(buildIndex);
    return true;
}

bool playerShown() { return PlayerController::Instance && PlayerController::Instance->isActive; }

/// Frames of a replayed run, found by playing it once without drawing.
struct RunFrames {
    long long playerShown = -1;  ///< first pass frame after which the player is there
    long long endPoint = -1;     ///< pass frame in which the end point was reached
    /// Half-way from the player's first frame to the end point.
    long long midway() const { return (std::max(playerShown, 1LL) + endPoint) / 2 + 1; }
};

/// Plays the replay (nothing drawn: it shoots nothing) to find where the end point is reached.
class ProbePass : public Pass {
public:
    ProbePass(Gallery& g, const GalleryLevel& level, RunFrames& out)
        : g_(g), level_(level), out_(out), input_(LevelLaunch::replayInput(*level.replay)) {}
    bool before(long long k) override {
        if (k == 1) return loadLevel(g_, level_.buildIndex);
        if (out_.playerShown < 0 && playerShown()) out_.playerShown = k - 1;
        if (PlayerController::EndPointReached || PlayerController::IsDead ||
            k > level_.replay->totalFrames() + 1 + REPLAY_TIMEOUT_FRAMES) {
            if (PlayerController::EndPointReached) out_.endPoint = k - 1;
            else if (PlayerController::IsDead)
                g_.fail(fmt::format("{}: the reference replay dies ({}) at frame {}", level_.name,
                                    PlayerController::DeathCause, k - 1));
            else g_.fail(fmt::format("{}: the reference replay does not reach the end point", level_.name));
            InputActions::clearInjected();
            return false;
        }
        input_(k);
        return true;
    }

private:
    Gallery& g_;
    const GalleryLevel& level_;
    RunFrames& out_;
    std::function<void(long long)> input_;
};

/// The level's own pictures: start, mid, complete, and the completed panel when asked.
/// With sheetOnly, the start frame goes to the contact sheet alone.
class ShootPass : public Pass {
public:
    ShootPass(Gallery& g, const GalleryLevel& level, const RunFrames& run, bool completedPanel, bool sheetOnly = false)
        : g_(g), level_(level), run_(run), completedPanel_(completedPanel), sheetOnly_(sheetOnly) {
        if (level.replay) input_ = LevelLaunch::replayInput(*level.replay);
    }
    bool before(long long k) override {
        if (k == 1) return loadLevel(g_, level_.buildIndex);
        if (!startShot_ && playerShown()) {
            startShot_ = true;
            if (!sheetOnly_) g_.shoot(level_.name + "-start");
            g_.shootForSheet(level_.name, level_.world);
        }
        if (run_.endPoint < 0 || sheetOnly_) {  // no replay to follow, or one that fails: the start only
            if (startShot_) return ++framesAfterStart_ <= 1;
            // The replay's first (idle) frames, as in the full pass: its start frame shows the same.
            if (input_) input_(k);
            if (k > PLAYER_TIMEOUT_FRAMES) {
                g_.fail(fmt::format("{}: the player did not appear within {} s", level_.name,
                                    PLAYER_TIMEOUT_FRAMES / FRAMES_PER_SECOND));
                return false;
            }
            return true;
        }
        const long long mid = run_.midway();
        const long long complete = run_.endPoint + 1;
        const long long burst = run_.endPoint + END_BURST_FRAMES;
        const long long panel = complete + COMPLETED_PANEL_FRAMES;
        if (k == mid) g_.shoot(level_.name + "-mid");
        if (k == complete) {
            if (!PlayerController::EndPointReached) {
                g_.fail(fmt::format("{}: the replay ran differently when drawn (no end point at frame {})",
                                    level_.name, run_.endPoint));
                return false;
            }
            InputActions::clearInjected();  // the attempt is over: no stray press reaches the panel
        }
        if (k == burst) g_.shoot(level_.name + "-complete");
        if (k == panel && completedPanel_) g_.shoot("completed");
        if (k > (completedPanel_ ? panel : burst)) return false;
        if (k < complete) input_(k);
        return true;
    }

private:
    Gallery& g_;
    const GalleryLevel& level_;
    const RunFrames& run_;
    bool completedPanel_;
    bool sheetOnly_;
    bool startShot_ = false;
    int framesAfterStart_ = 0;
    std::function<void(long long)> input_;
};

/// The completed panel of a slower run: the first level's replay started
/// waitFrames later, so its time earns fewer stars (shot as `name`).
class SlowerRunPass : public Pass {
public:
    SlowerRunPass(Gallery& g, const GalleryLevel& level, long long waitFrames, std::string name)
        : g_(g), level_(level), wait_(waitFrames), name_(std::move(name)), input_(LevelLaunch::replayInput(*level.replay)) {}
    bool before(long long k) override {
        if (k == 1) return loadLevel(g_, level_.buildIndex);
        // The end point of this run: the flag of the last one stays up until the level is in.
        if (playerShown()) playing_ = true;
        if (reachedAt_ < 0 && playing_ && PlayerController::EndPointReached) {
            reachedAt_ = k;
            InputActions::clearInjected();
        }
        if (reachedAt_ < 0) {
            if (k > wait_ + level_.replay->totalFrames() + REPLAY_TIMEOUT_FRAMES) {
                g_.fail(fmt::format("{}: the replay started {} frames late did not reach the end point", level_.name, wait_));
                return false;
            }
            if (k > wait_) input_(k - wait_);
            return true;
        }
        if (k == reachedAt_ + COMPLETED_PANEL_FRAMES) g_.shoot(name_);
        return k <= reachedAt_ + COMPLETED_PANEL_FRAMES;  // the shot is drawn in this frame
    }

private:
    Gallery& g_;
    const GalleryLevel& level_;
    long long wait_;
    std::string name_;
    std::function<void(long long)> input_;
    long long reachedAt_ = -1;
    bool playing_ = false;
};

/// The first level's tutorial window, as a first attempt shows it.
class TutorialPass : public Pass {
public:
    TutorialPass(Gallery& g, const GalleryLevel& level) : g_(g), level_(level) {}
    bool before(long long k) override {
        if (k == 1) {
            if (!loadLevel(g_, level_.buildIndex)) return false;
            TutorialController::Enabled = true;  // loadLevel turned it off for the other pictures
            return true;
        }
        if (k == SHOT_FRAME) {
            if (TutorialController::IsWindowOpen()) g_.shoot("tutorial");
            else g_.fail(fmt::format("{}: no tutorial window on a first attempt", level_.name));
            TutorialController::Enabled = false;
        }
        return k <= SHOT_FRAME;
    }

private:
    /// The transition, the player's 0.6 s and the window's pop-in are over by then.
    static constexpr long long SHOT_FRAME = 3 * FRAMES_PER_SECOND;
    Gallery& g_;
    const GalleryLevel& level_;
};

/// A key pressed on frame at and let go on the next; true when k was one of them.
bool tap(Gallery& g, long long k, long long at, KeyCode key) {
    if (k == at) g.keys->queue(key, true);
    else if (k == at + 1) g.keys->queue(key, false);
    return k == at || k == at + 1;
}

/// A window opened over a level half-way through its replay, by the keys a
/// player presses: the replay runs to half-way, the player lets go of the
/// run, the keys and typed texts come at their frames (counted from that
/// half-way frame), and the picture is taken once opened() holds.
struct KeysAtMidway {
    std::string shot;                                       ///< picture name
    std::function<void()> prepare;                          ///< after the level is loaded
    std::vector<std::pair<long long, KeyCode>> taps;        ///< frame after half-way, key
    std::vector<std::pair<long long, std::string>> texts;   ///< frame after half-way, text typed
    long long shotAt = 0;                                   ///< frame after half-way
    std::function<bool()> opened;                           ///< the window the keys should open is there
    std::string failure;                                    ///< what went wrong when it is not
    /// Further steps after the shot: at a frame after half-way, do something
    /// (press a button of the window), or take another picture when its check holds.
    struct Step {
        long long at = 0;
        std::function<void()> action;  ///< or, when empty, a picture:
        std::string shot;
        std::function<bool()> opened;
        std::string failure;
    };
    std::vector<Step> then;
    long long lastFrame() const { return then.empty() ? shotAt : std::max(shotAt, then.back().at); }
};

class KeysAtMidwayPass : public Pass {
public:
    KeysAtMidwayPass(Gallery& g, const GalleryLevel& level, const RunFrames& run, KeysAtMidway script)
        : g_(g), level_(level), run_(run), script_(std::move(script)), input_(LevelLaunch::replayInput(*level.replay)) {}
    bool before(long long k) override {
        if (run_.endPoint < 0) return false;  // its replay failed: no half-way point to press at
        if (k == 1) {
            if (!loadLevel(g_, level_.buildIndex)) return false;
            if (script_.prepare) script_.prepare();
            return true;
        }
        const long long press = run_.midway();
        if (k < press) {
            input_(k);
            return true;
        }
        if (k == press) InputActions::clearInjected();  // the player lets go of the run to reach for the keys
        for (const auto& [at, key] : script_.taps)
            if (tap(g_, k, press + at, key)) return true;
        for (const auto& [at, text] : script_.texts)
            if (k == press + at) g_.keys->queueText(text);
        if (k == press + script_.shotAt) {
            if (script_.opened()) g_.shoot(script_.shot);
            else g_.fail(fmt::format("{}: {}", level_.name, script_.failure));
        }
        for (const KeysAtMidway::Step& step : script_.then) {
            if (k != press + step.at) continue;
            if (step.action) step.action();
            else if (step.opened()) g_.shoot(step.shot);
            else g_.fail(fmt::format("{}: {}", level_.name, step.failure));
        }
        return k <= press + script_.lastFrame();
    }

private:
    Gallery& g_;
    const GalleryLevel& level_;
    const RunFrames& run_;
    KeysAtMidway script_;
    std::function<void(long long)> input_;
};

/// The level paused with Esc, then its Settings button pressed.
KeysAtMidway pauseScript() {
    KeysAtMidway s;
    s.shot = "pause";
    s.taps = {{0, KeyCode::Escape}};
    s.shotAt = PAUSE_PANEL_FRAMES;
    s.opened = [] {
        const LevelController* session = LevelController::Instance;
        return session && session->pauseWindow && session->pauseWindow->isVisible();
    };
    s.failure = "Esc did not open the pause window";
    // The settings as a level shows them: over the level, opened from the pause window.
    s.then.push_back({PAUSE_PANEL_FRAMES + 1, [] {
                          const LevelController* session = LevelController::Instance;
                          if (auto* pause = session ? dynamic_cast<PauseWindow*>(session->pauseWindow.get()) : nullptr)
                              if (pause->btnSettings) pause->btnSettings->press();
                      }, "", {}, ""});
    s.then.push_back({2 * PAUSE_PANEL_FRAMES, {}, "level-settings",
                      [] { return SettingsPanel::Instance && SettingsPanel::Instance->isOpen(); },
                      "the pause window's Settings did not open the settings"});
    return s;
}

/// The achievements window over the paused level: Esc, then Right twice to
/// the Achievements button and Return, as a player would; two achievements
/// are earned beforehand so both states show.
KeysAtMidway achievementsScript() {
    KeysAtMidway s;
    s.shot = "achievements";
    s.prepare = [] {
        AchievementManager::ReportAchievementProgress("World1Tier1");
        AchievementManager::ReportAchievementProgress("Stars10");
    };
    const long long right1 = PAUSE_PANEL_FRAMES, right2 = right1 + 4, enter = right2 + 4;
    s.taps = {{0, KeyCode::Escape}, {right1, KeyCode::RightArrow}, {right2, KeyCode::RightArrow}, {enter, KeyCode::Return}};
    s.shotAt = enter + PAUSE_PANEL_FRAMES;
    s.opened = [] { return AchievementsWindow::IsOpen(); };
    s.failure = "the pause window's Achievements button did not open the window";
    return s;
}

/// The developer console over the level on an admitted computer: the console
/// key, then "ShowFPS" and "Unlock 1-5" typed and entered.
KeysAtMidway consoleScript() {
    KeysAtMidway s;
    s.shot = "console";
    s.prepare = [] { ConsoleCommands::EnableConsole(); };  // in memory: this run's store is thrown away
    const long long first = PAUSE_PANEL_FRAMES, second = first + 10;
    s.taps = {{0, KeyCode::BackQuote}, {first + 2, KeyCode::Return}, {second + 2, KeyCode::Return}};
    s.texts = {{first, "ShowFPS"}, {second, "Unlock 1-5"}};
    // The frame-rate display reads again every half second.
    s.shotAt = second + PAUSE_PANEL_FRAMES;
    s.opened = [] { return ConsolePanel::Instance && ConsolePanel::Instance->isOpen(); };
    s.failure = "the console key did not open the console";
    return s;
}

class DemoPass : public Pass {
public:
    explicit DemoPass(Gallery& g) : g_(g) {}
    bool before(long long k) override {
        if (k == 1) {
            if (!g_.freshProgram()) return false;
            SceneManager::AddToBuildList(Demo::SCENE_NAME, &Demo::BuildScene);
            SceneManager::LoadScene(Demo::SCENE_NAME);
        }
        if (k == DEMO_FRAMES) g_.shoot("demo");
        return k <= DEMO_FRAMES;
    }

private:
    Gallery& g_;
};

/// The main menu and each of its windows, opened through their buttons as a
/// player's press would: menu.png, level-select.png, settings.png,
/// language.png, resolution.png and credits.png.
class MenuPass : public Pass {
public:
    explicit MenuPass(Gallery& g) : g_(g) {}
    bool before(long long k) override {
        // Each step: the frame it runs before, and what it does; a window has come in 1 s later.
        using Step = std::pair<long long, std::function<void()>>;
        const long long S = MENU_STEP_FRAMES;
        MenuController* m = MenuController::Instance;
        const std::vector<Step> steps = {
            {1, [this] {
                 if (g_.freshProgram(true)) SceneManager::LoadScene(MenuController::SCENE_NAME);
             }},
            {S, [this] { g_.shoot("menu"); }},
            {S + 1, [m] { if (m) m->btnPlay->press(); }},
            {2 * S, [this] { g_.shoot("level-select"); }},
            {2 * S + 1, [m] { if (m && m->levelSelect) m->levelSelect->btnClose->press(); }},
            {3 * S, [m] { if (m) m->btnSettings->press(); }},
            {4 * S, [this] { g_.shoot("settings"); }},
            {4 * S + 1, [m] { if (m && m->settings) m->settings->btnLanguage->press(); }},
            {5 * S, [this] { g_.shoot("language"); }},
            {5 * S + 1, [m] { if (m && m->language) m->language->btnClose->press(); }},
            {6 * S, [m] { if (m && m->settings) m->settings->btnResolution->press(); }},
            {7 * S, [this] { g_.shoot("resolution"); }},
            {7 * S + 1, [m] { if (m && m->resolution) m->resolution->btnClose->press(); }},
            {8 * S, [m] { if (m && m->settings) m->settings->btnCredits->press(); }},
            {9 * S, [this] { g_.shoot("credits"); }},
            {9 * S + 1, [m] { if (m && m->credits) m->credits->btnClose->press(); }},
            {10 * S, [m] { if (m && m->settings) m->settings->btnControls->press(); }},
            {11 * S, [this] { g_.shoot("controls"); }},
            {11 * S + 1, [m] { if (m && m->controls) m->controls->btnClose->press(); }},
            {12 * S, [m] { if (m && m->settings) m->settings->btnClose->press(); }},
            // The alert: the coming world's tab; the confirmation: Quit's question.
            {13 * S, [m] { if (m) m->btnPlay->press(); }},
            {14 * S, [m] { if (m && m->levelSelect && m->levelSelect->btnLevel4) m->levelSelect->btnLevel4->press(); }},
            {15 * S, [this] { g_.shoot("alert"); }},
            {15 * S + 1, [] { if (AlertWindow::Instance) AlertWindow::Instance->okay(); }},
            {16 * S, [m] { if (m && m->levelSelect) m->levelSelect->btnClose->press(); }},
            {17 * S, [m] { if (m) m->btnQuit->press(); }},
            {18 * S, [this] { g_.shoot("confirm"); }},
            {18 * S + 1, [] { if (ConfirmWindow::Instance) ConfirmWindow::Instance->cancel(); }},
        };
        for (const Step& step : steps)
            if (step.first == k) step.second();
        if (k > 1 && !MenuController::Instance && !reported_) {
            g_.fail("the main menu did not open");
            reported_ = true;
            return false;
        }
        return k <= 18 * S + 1;
    }

private:
    /// Frames between the menu's steps: every window's pop-in is over well within it.
    static constexpr long long MENU_STEP_FRAMES = FRAMES_PER_SECOND;
    Gallery& g_;
    bool reported_ = false;
};

// ---------------------------------------------------------------- which levels

/// The shipped levels (catalogued, with a map), or the ones named; what is
/// missing goes to failures. false (message on stderr) for a name that is not a level.
bool pickLevels(const std::vector<LevelScenes::CatalogueEntry>& catalogue, const std::vector<std::string>& named,
                std::vector<GalleryLevel>& levels, std::vector<std::string>& failures) {
    std::set<std::string> wanted;
    for (const std::string& name : named) {
        int world = 0, level = 0;
        if (!parseLevelName(name, world, level)) {
            usage("--level \"" + name + "\" is not W-L (for example 1-3)");
            return false;
        }
        bool catalogued = false;
        for (const auto& e : catalogue) catalogued = catalogued || (e.world == world && e.level == level);
        if (!catalogued) {
            usage("level " + name + " is not in the catalogue");
            return false;
        }
        wanted.insert(LevelScenes::sceneName(world, level));
    }
    for (const auto& e : catalogue) {
        const std::string name = LevelScenes::sceneName(e.world, e.level);
        if (!wanted.empty() && !wanted.count(name)) continue;
        const std::string replayPath = LevelScenes::replayPath(e.world, e.level);
        std::error_code ec;
        const bool hasReplay = std::filesystem::exists(replayPath, ec);
        if (!e.mapPresent) {
            // A level nobody has made yet is not shipped; one that is asked for, or
            // has a replay, has lost its map.
            if (!wanted.empty() || hasReplay) failures.push_back(fmt::format("{}: no map ({} is missing)", name, e.mapPath));
            continue;
        }
        if (!e.file()) {
            failures.push_back(fmt::format("{}: {}", name, e.error()));
            continue;
        }
        GalleryLevel level{name, e.buildIndex, e.world, nullptr};
        if (!hasReplay) {
            failures.push_back(fmt::format("{}: no reference replay ({} is missing)", name, replayPath));
        } else {
            ReplayParseResult r = parseReplayFile(replayPath);
            if (r.replay) level.replay = std::make_shared<const ReplayFile>(std::move(*r.replay));
            else failures.push_back(fmt::format("{}: {}", name, r.error->text()));
        }
        levels.push_back(std::move(level));
    }
    if (!wanted.empty()) return true;
    // A replay beside no catalogued level: its level was dropped or renamed.
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(LevelScenes::levelsDirectory(), ec)) {
        if (f.path().extension() != ".replay") continue;
        int world = 0, level = 0;
        if (!parseLevelName(f.path().stem().string(), world, level)) continue;
        bool catalogued = false;
        for (const auto& e : catalogue) catalogued = catalogued || (e.world == world && e.level == level);
        if (!catalogued) failures.push_back(fmt::format("{}: {} is the replay of a level not in the catalogue",
                                                        f.path().stem().string(), f.path().string()));
    }
    return true;
}

// ---------------------------------------------------------------- the run

int shootAll(const std::filesystem::path& dir, int width, int height, const std::vector<std::string>& named,
             const std::string& language, bool contactSheet) {
    // Warnings and errors only: a level's progress messages would bury them.
    Log::Sink shown = Log::setSink({});
    Log::setSink([shown](LogKind kind, const std::string& line) {
        if (kind != LogKind::Message) shown(kind, line);
    });
    // Names that are not levels are refused before a window opens.
    const std::vector<LevelScenes::CatalogueEntry> catalogue = LevelScenes::readCatalogue();
    std::vector<GalleryLevel> levels;
    std::vector<std::string> missing;
    if (!pickLevels(catalogue, named, levels, missing)) return EXIT_BAD_ARGUMENTS;
    // The contact sheet holds every shipped level; the levels not named get a start frame for it only.
    std::vector<GalleryLevel> sheetLevels;
    if (contactSheet && !named.empty()) {
        std::vector<std::string> sheetMissing;
        pickLevels(catalogue, {}, sheetLevels, sheetMissing);
        for (const std::string& m : sheetMissing)
            if (std::find(missing.begin(), missing.end(), m) == missing.end()) missing.push_back(m);
    }

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "pellimore gallery: %s is not a directory that can be made\n", dir.string().c_str());
        return EXIT_BAD_ARGUMENTS;
    }

    SdlFrontEnd::Options fo;
    fo.window.width = width;
    fo.window.height = height;
    fo.window.allowWindowless = true;
    fo.sound = false;
    fo.dataDirectory = "";  // the shipped key bindings: Esc is the pause key in every picture
    std::string whyNot;
    auto frontEnd = SdlFrontEnd::start(fo, whyNot);
    if (!frontEnd) {
        std::fprintf(stderr, "pellimore gallery: cannot open a window: %s.\n", whyNot.c_str());
        return EXIT_BAD_ARGUMENTS;
    }
    Gallery g;
    g.dir = dir;
    g.frontEnd = frontEnd.get();
    g.catalogue = &catalogue;
    g.language = language;
    g.failures = std::move(missing);
    GalleryContactSheet sheet;
    if (contactSheet) g.sheet = &sheet;

    // Every level: a first run finds where the end point is reached, a second one
    // takes the pictures. The first level with a replay also shows its completed
    // panel and, in a third run, its pause window.
    std::vector<RunFrames> runs(levels.size());
    std::vector<std::unique_ptr<Pass>> passes;
    std::optional<size_t> first;
    const RunFrames noRun;
    size_t nextNamed = 0;  // the next of levels, which are in catalogue order as sheetLevels are
    auto addLevel = [&](size_t i) {
        if (levels[i].replay) passes.push_back(std::make_unique<ProbePass>(g, levels[i], runs[i]));
        const bool isFirst = levels[i].replay && !first;
        if (isFirst) first = i;
        passes.push_back(std::make_unique<ShootPass>(g, levels[i], runs[i], isFirst));
    };
    for (const GalleryLevel& level : sheetLevels) {
        if (nextNamed < levels.size() && levels[nextNamed].name == level.name) addLevel(nextNamed++);
        else passes.push_back(std::make_unique<ShootPass>(g, level, noRun, false, true));
    }
    for (; nextNamed < levels.size(); ++nextNamed) addLevel(nextNamed);
    if (first) {
        for (KeysAtMidway script : {pauseScript(), achievementsScript(), consoleScript()})
            passes.push_back(std::make_unique<KeysAtMidwayPass>(g, levels[*first], runs[*first], std::move(script)));
        if (levels[*first].name == "1-1") {
            passes.push_back(std::make_unique<TutorialPass>(g, levels[*first]));
            // 1-1's reference run takes 3.87 s (third star by 4.3 s, second by 6.5 s): 1.5 s
            // more earns two stars, 4 s more one.
            passes.push_back(std::make_unique<SlowerRunPass>(g, levels[*first], 3 * FRAMES_PER_SECOND / 2, "completed-2-stars"));
            passes.push_back(std::make_unique<SlowerRunPass>(g, levels[*first], 4 * FRAMES_PER_SECOND, "completed-1-star"));
        }
    }
    passes.push_back(std::make_unique<MenuPass>(g));
    passes.push_back(std::make_unique<DemoPass>(g));

    KeyPresses keys(&frontEnd->window());
    g.keys = &keys;
    InputSystem::instance().setSource(&keys);
    size_t current = 0;
    long long k = 0;
    const long long ran = frontEnd->run(0, FRAME_DELTA, [&](long long) {
        while (current < passes.size() && !passes[current]->before(++k)) {
            current = g.broken ? passes.size() : current + 1;
            k = 0;
        }
        if (current == passes.size()) Application::Quit();
        // Only the frames shot are drawn: the game moves on the same way (trails,
        // particles and the camera move in the update passes), in a fraction of the time.
        FrameLoop::instance().setRenderingEnabled(g.shootsThisFrame());
        g.flushShots();
    });
    InputSystem::instance().setSource(&frontEnd->window());
    frontEnd->window().device().onNextFrameEnd({});  // a shot the closed window never drew must not outlive g
    FrameLoop::instance().setRenderingEnabled(true);
    if (current < passes.size())
        g.fail(fmt::format("the window closed after {} frames, before every picture was taken", ran));
    if (g.started) DesktopStartup::end();
    if (contactSheet) {
        int sw = 0, sh = 0;
        const std::vector<std::uint8_t> pixels = sheet.compose(sw, sh);
        const std::string path = (dir / "contact-sheet.png").string();
        if (sheet.count() == 0) g.fail("the contact sheet has no level's start frame");
        else if (!SdlRenderDevice::writePng(path, pixels, sw, sh)) g.fail(path + ": could not be written");
        else {
            std::printf("%s\n", path.c_str());
            ++g.written;
        }
    }

    for (const std::string& f : g.failures) std::fprintf(stderr, "pellimore gallery: %s\n", f.c_str());
    std::fprintf(stderr, "pellimore gallery: %d picture(s) written to %s from %zu level(s) in %lld frames\n",
                 g.written, dir.string().c_str(), levels.size(), ran);
    return g.failures.empty() ? 0 : EXIT_FAILED;
}

int runGalleryCommand(const std::vector<std::string>& args) {
    std::optional<std::string> dir;
    std::vector<std::string> named, files;
    std::string language;
    bool checking = false, contactSheet = false;
    int width = 1280, height = 720;  // the window the game opens by default (pixels)
    bool sizeGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--check") {
            checking = true;
        } else if (a == "--contact-sheet") {
            contactSheet = true;
        } else if (a == "--window" || a == "--size") {
            if (!hasValue || !parseWindowSize(args[++i], width, height))
                return usage(a + " needs WIDTHxHEIGHT (64 to 16384)");
            sizeGiven = true;
        } else if (a == "--level") {
            if (!hasValue) return usage("--level needs W-L");
            named.push_back(args[++i]);
        } else if (a == "--language") {
            if (!hasValue) return usage("--language needs a language name (for example Japanese)");
            language = args[++i];
        } else if (a.starts_with("-")) {
            return usage("unknown option \"" + a + "\"");
        } else {
            files.push_back(a);
        }
    }
    if (checking) {
        if (files.empty()) return usage("--check needs the PNG files to check");
        return check(files, sizeGiven ? width : 0, sizeGiven ? height : 0);
    }
    if (files.size() != 1) return usage("give one directory for the pictures");
    return shootAll(files.front(), width, height, named, language, contactSheet);
}

}  // namespace

static CommandRegistrar reg(WindowCommands::GALLERY, WindowCommands::GALLERY_SUMMARY, &runGalleryCommand);
