#pragma once
// The desktop window: SDL video, a resizable high-DPI window with its renderer,
// and the event pump that feeds input (keyboard, mouse as touch, touch, game
// controllers with hot-plug) and window events to the engine:
//  - losing focus sends the application-pause notification (true), regaining it (false);
//  - closing the window makes poll() return false (the loop quits);
//  - F11 and Alt+Enter toggle desktop full screen; leaving it gives the window
//    back the size it had before (without a window manager SDL would keep the
//    full-screen size);
//  - the Screen always carries the size the renderer reports, checked on every
//    poll, so the camera and the canvases follow every size change.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputSystem.h"

#include "platform/input/Haptics.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;
class SdlRenderDevice;

/// Also the desktop's pad rumble, through SDL.
class SdlWindow : public InputSource, public PadRumble {
public:
    struct Options {
        std::string title = "Pellimore";
        int width = 1280;   ///< window size in screen points
        int height = 720;   ///< screen points
        bool fullScreen = false;
        bool hidden = false;
        /// Accept SDL's windowless fallback drivers ("offscreen", "dummy") even when
        /// SDL_VIDEODRIVER does not ask for them (screenshots).
        bool allowWindowless = false;
    };

    /// Opens the window; nullptr with a reason when there is no usable display.
    static std::unique_ptr<SdlWindow> open(const Options& options, std::string& whyNot);
    ~SdlWindow() override;

    SdlRenderDevice& device() { return *device_; }
    /// The SDL window itself (tests resize it behind the game's back).
    SDL_Window* handle() const { return window_; }
    bool poll() override;
    void setFullScreen(bool on);
    bool isFullScreen() const;
    /// Presenting waits for the display's vertical sync (on) or not; a driver that
    /// cannot change it keeps what it has (logged once).
    void setVSync(bool on);
    /// A window of width × height points; in full screen, the size to come back to.
    void setResolution(int width, int height);
    /// Number of game controllers open now.
    int controllerCount() const { return static_cast<int>(controllers_.size()); }

    /// Asked when the player closes the window: true = the game handles it (it asks
    /// first and quits itself), false or unset = quit now. A signal quits without asking.
    static inline std::function<bool()> OnCloseRequest;

    void rumblePads(float low, float high, int milliseconds) override;

private:
    SdlWindow() = default;
    void updateScreenMetrics();
    /// The renderer's output size differs from what the Screen carries.
    bool screenSizeStale() const;
    void openController(int deviceIndex);
    void closeController(int instanceId);
    Vector2 toScreenPixels(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    std::map<int, _SDL_GameController*> controllers_;  ///< by joystick instance id
    bool quit_ = false;
    int vSync_ = 1;  ///< what the renderer was made with (PRESENTVSYNC)
    bool textInputOn_ = true;  ///< SDL starts with text input on; the first poll turns it off
    /// Window size and position (screen points) before entering full screen; 0 × 0 = none kept.
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    int windowedX_ = 0;
    int windowedY_ = 0;
    void restoreWindowedSize();
};
