// `pellimore soak --minutes N --seed S [--data-dir DIR]`: plays the shipped
// levels headless for N minutes of wall-clock time with random but plausible
// input (runs left and right, pauses, jumps of every length), one attempt after
// another from a fresh program that loads and saves a real save file, as a
// player quitting and restarting would. Every frame the player's position and
// velocity must be finite; after every attempt the save must decode whole and
// its attempt count must have grown. Every MENU_SESSION_EVERY-th session is
// the whole game instead, from the main menu: random key, pad, click and tap
// presses over the menu, the level select, the settings and their windows and
// the levels they open; every frame a scene must be showing, the player (when
// there is one) finite and the back-button stack short; afterwards the save
// must decode and its attempt count must not have gone down. Prints one JSON line with what was played
// and the memory growth after the first session of each kind: the resident set, and the heap
// bytes in use (a growing container shows in both, memory the allocator keeps from freed
// blocks only in the first); exits 1 at the first broken check, naming it.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/CommandRegistry.h"
#include "app/DesktopStartup.h"
#include "app/HeadlessLevels.h"
#include "app/LevelLaunch.h"
#include "app/ProgramState.h"
#include "level/LevelRunner.h"
#include "level/PlayerController.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataDirectory.h"
#include "progress/SaveSnapshot.h"
#include "progress/StandaloneDataHelper.h"
#include "level/LevelController.h"
#include "shell/GameController.h"
#include "ui/CreditsWindow.h"
#include "ui/ControlsWindow.h"
#include "ui/LanguageWindow.h"
#include "ui/LevelLandscapeWindow.h"
#include "ui/MenuController.h"
#include "ui/ResolutionWindow.h"
#include "ui/SettingsPanel.h"

namespace {

constexpr int EXIT_BROKEN = 1;
constexpr int EXIT_BAD_ARGUMENTS = 2;
/// The longest attempt before the soak moves on: 20 s of play at 60 frames per second.
constexpr int MAX_ATTEMPT_FRAMES = 20 * 60;
/// Input runs last 2 to 45 frames (1/30 s to 3/4 s), as a player's presses do.
constexpr int MIN_RUN_FRAMES = 2;
constexpr int MAX_RUN_FRAMES = 45;
/// Share of input runs that hold jump, and of those that stand still.
constexpr double JUMP_SHARE = 0.35;
constexpr double STILL_SHARE = 0.1;
/// Most runs go right, toward the end point, but not all.
constexpr double RIGHT_SHARE = 0.7;
constexpr long long SECONDS_PER_MINUTE = 60;
/// One session in this many is the whole game from the main menu (a menu
/// frame costs several level frames: the windows, and a program start each).
constexpr long long MENU_SESSION_EVERY = 5;
/// A menu session's length: 20 s of frames at 60 per second, time to open
/// windows, walk them and start a level or two.
constexpr int MENU_SESSION_FRAMES = 20 * 60;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
/// A press is held 1 to 3 frames, then nothing for up to 3/4 s.
constexpr int MAX_PRESS_FRAMES = 3;
constexpr int MAX_PAUSE_FRAMES = 45;
/// Deeper than every window open at once: a window that pushes without popping.
constexpr int MAX_BACK_STACK = 16;
/// The keys and pad buttons a player walks the menus with.
constexpr KeyCode MENU_KEYS[] = {KeyCode::UpArrow,   KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
                                 KeyCode::Return,    KeyCode::Escape,    KeyCode::Space,     KeyCode::P,
                                 KeyCode::R,         KeyCode::BackQuote};
constexpr PadButton MENU_PAD_BUTTONS[] = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight,
                                          PadButton::A,      PadButton::B,        PadButton::Start,    PadButton::Y};
constexpr int SOAK_PAD_ID = 1;

long long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long long kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

/// Heap bytes handed out and not yet freed, in KiB (0 where the C library cannot tell).
long long heapInUseKiB() {
#if defined(__GLIBC__)
    constexpr long long BYTES_PER_KIB = 1024;
    return static_cast<long long>(mallinfo2().uordblks) / BYTES_PER_KIB;
#else
    return 0;
#endif
}

bool parseNumber(const std::string& text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0';
}

struct Totals {
    long long attempts = 0, frames = 0, completed = 0, died = 0, menuSessions = 0;
    /// Frames of the menu sessions by what showed: the level select, the settings
    /// or one of their windows, a level.
    long long levelSelectFrames = 0, settingsFrames = 0, levelFrames = 0;
};

/// The save's stored attempt count, or a message when it does not decode whole.
bool readSave(const std::string& path, int& attempts, std::string& problem) {
    try {
        auto bytes = AtomicFile::Read(path, StandaloneDataHelper::MAX_SAVE_BYTES);
        if (!bytes) {
            problem = path + " does not exist after a save";
            return false;
        }
        SaveSnapshot s;
        SaveSnapshotReadResult r = SaveSnapshotReader::Read(*bytes, s);
        if (!r.complete) {
            problem = path + " does not decode: " + r.error + " (" + r.where + ")";
            return false;
        }
        attempts = 0;
        for (const auto& [key, value] : s.ints)
            if (key == "TotalAttempts") attempts = value;
        return true;
    } catch (const std::exception& e) {
        problem = e.what();
        return false;
    }
}

/// One attempt at a level with random input; false with the broken check in problem.
bool playAttempt(const std::string& scene, std::mt19937& random, Totals& totals, std::string& problem) {
    LevelRunner runner(scene);
    if (!runner.load(problem)) return false;
    std::uniform_int_distribution<int> runLength(MIN_RUN_FRAMES, MAX_RUN_FRAMES);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    int frame = 0;
    while (frame < MAX_ATTEMPT_FRAMES && !LevelRunner::finished()) {
        ScriptedFrame input;
        const double direction = chance(random);
        input.horizontal = direction < STILL_SHARE ? 0.0f : chance(random) < RIGHT_SHARE ? 1.0f : -1.0f;
        input.jump = chance(random) < JUMP_SHARE;
        for (int n = runLength(random); n > 0 && frame < MAX_ATTEMPT_FRAMES && !LevelRunner::finished(); --n, ++frame) {
            runner.step(input);
            ++totals.frames;
            const PlayerController* p = PlayerController::Instance;
            if (!p) continue;
            const Vector3 at = p->transform().position();
            const Vector2 v = p->rigid ? p->rigid->velocity() : Vector2{};
            if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(v.x) || !std::isfinite(v.y)) {
                problem = fmt::format("{} frame {}: the player is at ({}, {}) moving ({}, {})", scene, frame, at.x, at.y,
                                      v.x, v.y);
                return false;
            }
        }
    }
    totals.completed += PlayerController::EndPointReached ? 1 : 0;
    totals.died += PlayerController::IsDead ? 1 : 0;
    return true;
}

/// A player's presses, each delivered in a frame's input step: a key, a pad
/// button, or a click or tap anywhere on the screen, held a few frames.
class RandomPresses : public InputSource {
public:
    explicit RandomPresses(std::mt19937& random) : random_(random) {}
    bool poll() override {
        if (!padConnected_) {
            InputFeed::padConnected(SOAK_PAD_ID);
            padConnected_ = true;
        }
        if (held_ > 0 && --held_ == 0) release_();
        else if (held_ == 0 && waiting_-- <= 0) press();
        return true;
    }

private:
    void press() {
        std::uniform_int_distribution<int> kind(0, 3), hold(1, MAX_PRESS_FRAMES), pause(0, MAX_PAUSE_FRAMES);
        held_ = hold(random_);
        waiting_ = pause(random_);
        switch (kind(random_)) {
            case 0: {
                const KeyCode k = MENU_KEYS[pick(std::size(MENU_KEYS))];
                InputFeed::key(k, true);
                release_ = [k] { InputFeed::key(k, false); };
                break;
            }
            case 1: {
                const PadButton b = MENU_PAD_BUTTONS[pick(std::size(MENU_PAD_BUTTONS))];
                InputFeed::padButton(SOAK_PAD_ID, b, true);
                release_ = [b] { InputFeed::padButton(SOAK_PAD_ID, b, false); };
                break;
            }
            default: {
                std::uniform_real_distribution<float> x(0.0f, static_cast<float>(Screen::width()));
                std::uniform_real_distribution<float> y(0.0f, static_cast<float>(Screen::height()));
                const Vector2 at{x(random_), y(random_)};
                const bool mouse = chance_(random_) < 0.5;
                if (mouse) InputFeed::mouseButton(0, true, at);
                else InputFeed::fingerDown(1, at);
                release_ = [mouse, at] {
                    if (mouse) InputFeed::mouseButton(0, false, at);
                    else InputFeed::fingerUp(1, at);
                };
            }
        }
    }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    std::mt19937& random_;
    std::uniform_real_distribution<double> chance_{0.0, 1.0};
    std::function<void()> release_;
    int held_ = 0, waiting_ = 0;
    bool padConnected_ = false;
};

/// One frame's checks of the whole game; false with the broken one in problem.
bool checkGameFrame(long long frame, std::string& problem) {
    if (!SceneManager::GetActiveScene()) {
        problem = fmt::format("menu session frame {}: no scene is showing", frame);
        return false;
    }
    if (const PlayerController* p = PlayerController::Instance) {
        const Vector3 at = p->transform().position();
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
            problem = fmt::format("menu session frame {}: the player is at ({}, {})", frame, at.x, at.y);
            return false;
        }
    }
    if (GameController::BackButtonCallbackCount() > MAX_BACK_STACK) {
        problem = fmt::format("menu session frame {}: {} back-button callbacks are stacked (a window pushes without popping)",
                              frame, GameController::BackButtonCallbackCount());
        return false;
    }
    return true;
}

/// What a menu session's frame showed, for the report.
void tally(Totals& totals) {
    if (LevelController::Instance) ++totals.levelFrames;
    const MenuController* menu = MenuController::Instance;
    if (!menu) return;
    if (menu->levelSelect && menu->levelSelect->isOpen()) ++totals.levelSelectFrames;
    const MenuWindow* settingsWindows[] = {menu->settings.get(), menu->language.get(), menu->resolution.get(),
                                           menu->credits.get(), menu->controls.get()};
    for (const MenuWindow* w : settingsWindows)
        if (w && w->isOpen()) {
            ++totals.settingsFrames;
            break;
        }
}

/// The game from its main menu for MENU_SESSION_FRAMES with random presses, on
/// the save in dataDir; false with the broken check in problem. A Quit chosen
/// and confirmed ends the session early, as it ends the game.
bool playMenus(const std::string& dataDir, std::mt19937& random, Totals& totals, std::string& problem) {
    ProgramState::Reset();
    FrameLoop::instance().addSystem(&InputSystem::instance());
    RandomPresses presses(random);
    InputSystem::instance().setSource(&presses);
    DesktopStartup::Options options;
    options.dataDirectory = dataDir;
    DesktopStartup::begin(options);
    bool ok = LevelLaunch::openMainMenu(problem);
    for (int frame = 0; ok && frame < MENU_SESSION_FRAMES && !Application::quitRequested(); ++frame) {
        FrameLoop::instance().runFrame(FRAME_SECONDS);
        ++totals.frames;
        ok = checkGameFrame(frame, problem);
        tally(totals);
    }
    DesktopStartup::end();
    InputSystem::instance().setSource(nullptr);
    ProgramState::Reset();
    ++totals.menuSessions;
    return ok;
}

/// A menu session, then the save: it decodes and its attempt count has not gone down.
bool menuSession(const std::string& dataDir, const std::string& savePath, std::mt19937& random, Totals& totals,
                 int& storedAttempts, std::string& problem) {
    if (!playMenus(dataDir, random, totals, problem)) return false;
    int attempts = 0;
    if (!readSave(savePath, attempts, problem)) return false;
    if (attempts < storedAttempts) {
        problem = fmt::format("the save's attempt count went from {} to {} in the menus", storedAttempts, attempts);
        return false;
    }
    storedAttempts = attempts;
    return true;
}

/// A fresh program plays one attempt at level with random input; then the save
/// decodes and its attempt count has grown. false with the broken check in problem.
bool attemptSession(const HeadlessLevels::Storage& storage, const std::vector<LevelScenes::CatalogueEntry>& catalogue,
                    const std::string& level, const std::string& savePath, std::mt19937& random, Totals& totals,
                    int& storedAttempts, std::string& problem) {
    if (!HeadlessLevels::prepare(storage, catalogue, problem)) return false;
    if (!playAttempt(level, random, totals, problem)) return false;
    ++totals.attempts;
    if (!HeadlessLevels::finish(storage, problem)) return false;
    int attempts = 0;
    if (!readSave(savePath, attempts, problem)) return false;
    if (attempts <= storedAttempts) {
        problem = fmt::format("the save's attempt count went from {} to {} after an attempt", storedAttempts, attempts);
        return false;
    }
    storedAttempts = attempts;
    return true;
}

/// Memory after the first session of each kind, from which growth counts.
struct MemoryBaseline {
    long long rssKiB = 0, heapKiB = 0;
    bool taken = false;
};

/// The one JSON line of what was played and the memory growth.
void report(long long minutes, unsigned seed, const Totals& totals, MemoryBaseline base, bool broken) {
    const long long rssEnd = residentKiB();
    const long long heapEnd = heapInUseKiB();
    // Too short a run to have a baseline: nothing measured, no growth.
    if (!base.taken) base = {rssEnd, heapEnd, true};
    std::printf("{\"minutes\":%lld,\"seed\":%u,\"attempts\":%lld,\"menuSessions\":%lld,"
                "\"menuFrames\":{\"levelSelect\":%lld,\"settings\":%lld,\"level\":%lld},\"frames\":%lld,"
                "\"completed\":%lld,\"died\":%lld,"
                "\"rssAfterFirstKiB\":%lld,\"rssEndKiB\":%lld,\"rssGrowthKiB\":%lld,"
                "\"heapInUseAfterFirstKiB\":%lld,\"heapInUseEndKiB\":%lld,\"heapInUseGrowthKiB\":%lld,\"ok\":%s}\n",
                minutes, seed, totals.attempts, totals.menuSessions, totals.levelSelectFrames, totals.settingsFrames,
                totals.levelFrames, totals.frames, totals.completed, totals.died,
                base.rssKiB, rssEnd, rssEnd - base.rssKiB, base.heapKiB, heapEnd, heapEnd - base.heapKiB,
                broken ? "false" : "true");
}

int soak(long long minutes, unsigned seed, std::string dataDir) {
    Log::setSink([](LogKind kind, const std::string& line) {
        if (kind != LogKind::Message) std::fprintf(stderr, "%s\n", line.c_str());
    });
    namespace fs = std::filesystem;
    bool ownDir = false;
    if (dataDir.empty()) {
        std::string name = (fs::temp_directory_path() / "pellimore-soak-XXXXXX").string();
        if (!::mkdtemp(name.data())) {
            std::fprintf(stderr, "pellimore soak: cannot make a data directory in %s\n", fs::temp_directory_path().c_str());
            return EXIT_BAD_ARGUMENTS;
        }
        dataDir = name;
        ownDir = true;
    }
    HeadlessLevels::Storage storage;
    storage.dataDir = dataDir;
    std::string problem;
    auto catalogue = HeadlessLevels::prepare(storage, problem);
    if (!catalogue) {
        std::fprintf(stderr, "pellimore soak: %s\n", problem.c_str());
        return EXIT_BAD_ARGUMENTS;
    }
    std::vector<std::string> levels;
    for (const auto& e : *catalogue)
        if (e.file()) levels.push_back(LevelScenes::sceneName(e.world, e.level));
    if (levels.empty()) {
        std::fprintf(stderr, "pellimore soak: no playable level in the catalogue\n");
        return EXIT_BAD_ARGUMENTS;
    }

    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, levels.size() - 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(minutes * SECONDS_PER_MINUTE);
    const std::string savePath = (fs::path(dataDir) / "PellimoreSave.local").string();
    Totals totals;
    int storedAttempts = 0;
    MemoryBaseline baseline;
    bool broken = false;
    long long session = 0;
    do {
        if (++session % MENU_SESSION_EVERY == 0) {
            if (!menuSession(dataDir, savePath, random, totals, storedAttempts, problem)) break;
            // Growth counts from here: both kinds of session have run once (translations, windows).
            if (session == MENU_SESSION_EVERY) baseline = {residentKiB(), heapInUseKiB(), true};
            continue;
        }
        if (!attemptSession(storage, *catalogue, levels[pick(random)], savePath, random, totals, storedAttempts, problem))
            break;
    } while (std::chrono::steady_clock::now() < deadline);
    broken = !problem.empty();
    report(minutes, seed, totals, baseline, broken);
    if (ownDir) {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    if (broken) {
        std::fprintf(stderr, "pellimore soak: %s\n", problem.c_str());
        return EXIT_BROKEN;
    }
    return 0;
}

int runSoakCommand(const std::vector<std::string>& args) {
    long long minutes = -1, seed = 1;
    std::string dataDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--minutes" && hasValue && parseNumber(args[i + 1], minutes) && minutes >= 0) {
            ++i;
        } else if (args[i] == "--seed" && hasValue && parseNumber(args[i + 1], seed) && seed >= 0) {
            ++i;
        } else if (args[i] == "--data-dir" && hasValue) {
            dataDir = args[++i];
            std::string problem;
            if (!DataDirectory::CheckArgument(dataDir, problem)) {
                std::fprintf(stderr, "pellimore soak: %s\n", problem.c_str());
                return EXIT_BAD_ARGUMENTS;
            }
        } else {
            std::fprintf(stderr, "usage: pellimore soak --minutes N [--seed S] [--data-dir DIR]\n");
            return EXIT_BAD_ARGUMENTS;
        }
    }
    if (minutes < 0) {
        std::fprintf(stderr, "usage: pellimore soak --minutes N [--seed S] [--data-dir DIR]\n");
        return EXIT_BAD_ARGUMENTS;
    }
    return soak(minutes, static_cast<unsigned>(seed), dataDir);
}

}  // namespace

static CommandRegistrar reg("soak", "play random input over every level for N minutes, checking each frame and save",
                            &runSoakCommand);
