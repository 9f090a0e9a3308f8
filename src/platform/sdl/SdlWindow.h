#pragma once
// The desktop window: SDL video, a resizable high-DPI window with its renderer,
// and the event pump that feeds input (keyboard, mouse as touch, touch, game
// controllers with hot-plug) and window events to the engine:
//  - losing focus sends the application-pause notification (true), regaining it (false);
//  - closing the window makes poll() return false (the loop quits);
//  - F11 and Alt+Enter toggle full screen.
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

/// Also the desktop's haptics: pads rumble through SDL; there is no vibrator.
class SdlWindow : public InputSource, public HapticsDevice {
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
    bool poll() override;
    void setFullScreen(bool on);
    bool isFullScreen() const;
    /// Number of game controllers open now.
    int controllerCount() const { return static_cast<int>(controllers_.size()); }

    void vibrate(long long) override {}
    void vibrate(const std::vector<long long>&, int) override {}
    void rumblePads(float low, float high, int milliseconds) override;

private:
    SdlWindow() = default;
    void updateScreenMetrics();
    void openController(int deviceIndex);
    void closeController(int instanceId);
    Vector2 toScreenPixels(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    std::map<int, _SDL_GameController*> controllers_;  ///< by joystick instance id
    bool quit_ = false;
};
