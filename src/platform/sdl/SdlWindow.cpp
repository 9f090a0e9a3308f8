/*
 * Opens an SDL window with its renderer and turns SDL's event queue into the engine's input,
 * pause, size and quit signals. SdlWindow::open builds the window, then registers it in g_active
 * and gives Screen free functions, so a full-screen or resolution request made elsewhere comes
 * back to the live window. Each poll drains the queue, passes keys, pointers and pads to
 * InputFeed, and ends by comparing the renderer's output size with Screen's. Pointer positions are
 * scaled with the size stored in Screen, so updateScreenMetrics has to run after a size change.
 * The destructor undoes the registrations before it frees the SDL objects.
 */
#include "SdlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/TextInput.h"
#include "platform/core/Assets.h"
#include "platform/render/Screen.h"
#include "SdlRenderDevice.h"

namespace {
// Not an owner: open sets it only once the window, renderer and device exist, and the destructor
// clears it only if it still points at the window being destroyed, so a newer window keeps its
// registration.
SdlWindow* g_active = nullptr;

// Letters, digits and function keys are mapped by offset, so KeyCode has to keep the 26 letters
// from A, the ten digits from Alpha0 and the twelve keys from F1 as unbroken runs in SDL's order.
// SDLK_c, for example, lies 2 after SDLK_a and becomes the value KeyCode::A + 2. A key without a
// counterpart gives KeyCode::None.
KeyCode keyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back key is Esc
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    default: return KeyCode::None;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3, while the game counts left 0, right 1, middle
// 2, so subtracting one would swap the last two. Extra side buttons give -1.
int mouseButtonIndex(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// A Sint16 reaches one step further down than up: -32768 / 32767 is about -1.00003, which the max
// brings back to -1. The top end, 32767, gives exactly 1.
float axisValue(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }

void fullScreenHandler(bool on) {
    if (g_active) g_active->setFullScreen(on);
}

void resolutionHandler(int width, int height) {
    if (g_active) g_active->setResolution(width, height);
}

void cursorHandler(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void releaseEverything() {
    // Keys held while focus goes away never get their "up": release them now.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) InputFeed::key(static_cast<KeyCode>(k), false);
    for (int b = 0; b < 3; ++b) InputFeed::mouseButton(b, false, Input::mousePosition());
    InputFeed::cancelTouches();
}
}  // namespace

// Failure at any step returns nullptr with the reason in whyNot. The handlers are registered after
// the last step that can return nullptr, so a half-built window is never reachable through
// g_active.
std::unique_ptr<SdlWindow> SdlWindow::open(const Options& options, std::string& whyNot) {
    // The game reads touches itself; the mouse must not turn into SDL touch events
    // (touches still turn into mouse events, which the pump ignores).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Closing the window is asked about (OnCloseRequest); SDL_QUIT then comes only from a signal.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");  // pixels, not scaled points, on Windows too
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        whyNot = std::string("no display available (") + SDL_GetError() + ")";
        return nullptr;
    }
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL may fall back to a driver that draws to no display, and its start then still succeeds.
    // Such a driver is accepted only when the caller allows it or SDL_VIDEODRIVER is set to
    // something non-empty; otherwise it is reported like a missing display.
    if (!options.allowWindowless && (!requested || !*requested) && (driver == "offscreen" || driver == "dummy")) {
        whyNot = "no display available (SDL found only its \"" + driver + "\" driver; is DISPLAY or WAYLAND_DISPLAY set?)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        return nullptr;
    }

    // From here on the destructor cleans up: an early return destroys w, which frees whatever was
    // made so far and quits the subsystems. It therefore has to cope with a null window_,
    // renderer_ and device_.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_) {
        whyNot = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        whyNot = std::string("cannot make a renderer (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->device_ = std::make_unique<SdlRenderDevice>(w->renderer_);

    // SDL carries its own game controller database; a player's extra mappings may
    // sit next to the bindings (same format as SDL_GAMECONTROLLERCONFIG_FILE).
    const std::string extra = Assets::path("input/gamecontrollerdb.txt");
    std::error_code ec;
    if (std::filesystem::is_regular_file(extra, ec) && SDL_GameControllerAddMappingsFromFile(extra.c_str()) < 0)
        Log::errorf("Cannot read controller mappings {}: {}", extra, SDL_GetError());

    g_active = w.get();
    Haptics::setPads(w.get());
    Screen::setFullScreenHandler(&fullScreenHandler);
    Screen::setResolutionHandler(&resolutionHandler);
    Screen::setCursorHandler(&cursorHandler);
    Screen::reportFullScreen(false);
    // Opened as a window and then switched, so that leaving full screen gives the size asked for.
    if (options.fullScreen) w->setFullScreen(true);
    w->updateScreenMetrics();
    return w;
}

SdlWindow::~SdlWindow() {
    if (Haptics::pads() == this) Haptics::setPads(nullptr);
    if (g_active == this) {
        g_active = nullptr;
        Screen::setFullScreenHandler(nullptr);
        Screen::setResolutionHandler(nullptr);
        Screen::setCursorHandler(nullptr);
    }
    for (auto& [id, gc] : controllers_) SDL_GameControllerClose(gc);
    // The device was built on renderer_, so it goes first, then the renderer, then the window it
    // draws to. Left to the automatic member destruction, the device would outlive its renderer.
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void SdlWindow::updateScreenMetrics() {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (pw > 0 && ph > 0) Screen::setSize(pw, ph);
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
        // Window points → pixels scale, so the dpi matches the pixels touches report.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // A window 1280 points wide with 2560 pixels of output gives scale 2, so a display
        // reporting 110 dpi is passed on as 220.
        const float scale = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
        Screen::setDpi(ddpi * scale);
    } else {
        Screen::setDpi(96.0f);
    }
}

// Turns window points with y down into output pixels with y up. With a 1280 × 720 window and a
// 2560 × 1440 output, the point (640, 180) becomes (1280, 1440 - 360) = (1280, 1080). The max with
// 1 guards the division when the window reports no size.
Vector2 SdlWindow::toScreenPixels(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, wh));
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
}

// A zero size does not count as stale: updateScreenMetrics would not store it, so each poll would
// repeat the update for nothing.
bool SdlWindow::screenSizeStale() const {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return pw > 0 && ph > 0 && (pw != Screen::width() || ph != Screen::height());
}

void SdlWindow::setResolution(int width, int height) {
    if (isFullScreen()) {
        windowedWidth_ = width;
        windowedHeight_ = height;
        return;
    }
    SDL_SetWindowSize(window_, width, height);
    updateScreenMetrics();
}

void SdlWindow::setFullScreen(bool on) {
    if (on == isFullScreen()) {
        Screen::reportFullScreen(on);
        return;
    }
    if (on) {
        // This has to come before the border, position and size are changed below, or the
        // display's bounds would be kept as the windowed ones.
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        // Without a window manager (X servers of test machines) SDL's switch
        // alone leaves the window as it was while reporting the display's
        // size: the game would draw a picture larger than the window. Cover the
        // display first; a window manager then takes over with its own full screen.
        SDL_Rect bounds{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warningf("Cannot switch full screen: {}", SDL_GetError());
        on = false;
    }
    // A failed attempt to enter full screen also ends here with on set to false, because the
    // border and size may already have been changed to cover the display.
    if (!on) restoreWindowedSize();
    Screen::reportFullScreen(on);
    updateScreenMetrics();
}

void SdlWindow::restoreWindowedSize() {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    if (windowedWidth_ <= 0 || windowedHeight_ <= 0) return;
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
}

void SdlWindow::setVSync(bool on) {
    const int want = on ? 1 : 0;
    if (want == vSync_ || !renderer_) return;
    // Stored before the call, so a driver that refuses is not asked again, nor the warning
    // repeated, until the other setting is wanted.
    vSync_ = want;
    if (SDL_RenderSetVSync(renderer_, want) != 0)
        Log::warningf("SdlWindow: vertical sync {} not available ({})", on ? "on" : "off", SDL_GetError());
}

bool SdlWindow::isFullScreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// deviceIndex is only a place in SDL's current device list. Everything later uses the joystick
// instance id, which stays with the pad while it is connected and is what the removal, button and
// axis events carry.
void SdlWindow::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::warningf("Cannot open game controller {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    // Opening a pad that is already open returns the same controller with one more reference;
    // closing drops that reference and leaves the entry in controllers_ usable.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(gc);
        return;
    }
    controllers_[id] = gc;
    InputFeed::padConnected(id);
    const char* name = SDL_GameControllerName(gc);
    Log::messagef("Gamepad connected: {}", name ? name : "unknown");
}

void SdlWindow::rumblePads(float low, float high, int milliseconds) {
    // SDL takes motor strengths as 0 … 0xFFFF.
    constexpr float FULL = 65535.0f;
    // Clamping first keeps the cast within Uint16: 1.5 gives 65535, and 0.5 gives 32767 because
    // the fraction is cut off.
    const auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * FULL); };
    const Uint32 ms = static_cast<Uint32>(std::max(0, milliseconds));
    for (auto& [id, gc] : controllers_) SDL_GameControllerRumble(gc, strength(low), strength(high), ms);
}

void SdlWindow::closeController(int instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    InputFeed::padDisconnected(instanceId);
    Log::message("Gamepad disconnected");
}

bool SdlWindow::poll() {
    // The system's text input (layouts, compose keys, on-screen keyboards) runs only while a field wants it.
    if (TextInput::active() != textInputOn_) {
        textInputOn_ = TextInput::active();
        if (textInputOn_) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:  // a signal (SIGTERM, SIGINT): quit without asking
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Input is released before the pause notification, so the game does not enter the
                // pause with keys or buttons still held.
                releaseEverything();
                FrameLoop::instance().sendApplicationPause(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                FrameLoop::instance().sendApplicationPause(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                updateScreenMetrics();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                quit_ = !(OnCloseRequest && OnCloseRequest());
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (down && !e.key.repeat &&
                (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                setFullScreen(!isFullScreen());
            // The console key is the one left of 1 by its place, so every layout has it (a ^ or § there too).
            const KeyCode key = e.key.keysym.scancode == SDL_SCANCODE_GRAVE ? KeyCode::BackQuote : keyFromSdl(e.key.keysym.sym);
            if (!e.key.repeat) InputFeed::key(key, down);
            // Held Backspace keeps deleting, as in every text field.
            if (down && e.key.keysym.sym == SDLK_BACKSPACE) TextInputFeed::backspace();
            break;
        }
        case SDL_TEXTINPUT:
            TextInputFeed::text(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // Mouse events SDL makes out of touches are dropped, since the same touch also arrives
            // as finger events and would count twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID) InputFeed::mouseMove(toScreenPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                InputFeed::mouseButton(mouseButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                       toScreenPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEWHEEL:
            // A flipped wheel reports its steps with the sign reversed, so y is negated back: a
            // flipped 1 is passed on as -1.
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                InputFeed::mouseWheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        // On a 1280 × 720 Screen a finger at (0.25, 0.25) gives x = 320 and y = 0.75 × 720 = 540.
        // Screen's size is enough here because no window points are involved.
        case SDL_FINGERUP: {
            // Normalised to the window; y up in pixels for the game.
            const Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                            (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
            if (e.type == SDL_FINGERDOWN) InputFeed::fingerDown(e.tfinger.fingerId, p);
            else if (e.type == SDL_FINGERMOTION) InputFeed::fingerMove(e.tfinger.fingerId, p);
            else InputFeed::fingerUp(e.tfinger.fingerId, p);
            break;
        }
        // For an added pad, which is a device index; for the removal below it is an instance id.
        case SDL_CONTROLLERDEVICEADDED:
            openController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // SDL's button order is the game's PadButton order.
            if (e.cbutton.button < static_cast<Uint8>(PadButton::Count))
                InputFeed::padButton(e.cbutton.which, static_cast<PadButton>(e.cbutton.button),
                                     e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis >= static_cast<Uint8>(PadAxis::Count)) break;
            const auto axis = static_cast<PadAxis>(e.caxis.axis);
            // A stick pushed fully up reports -32768, becomes -1 here and 1 after the flip below.
            // The other axes keep their sign.
            float v = axisValue(e.caxis.value);
            if (axis == PadAxis::LeftY || axis == PadAxis::RightY) v = -v;  // SDL's y points down
            InputFeed::padAxis(e.caxis.which, axis, v);
            break;
        }
        default:
            break;
        }
    }
    // A size change the events did not tell (a full-screen switch made by the
    // system, a display without a window manager) still reaches the game.
    if (screenSizeStale()) updateScreenMetrics();
    return !quit_;
}
