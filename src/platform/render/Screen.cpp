/*
 * Holds the screen's state in file-level variables and passes requests on to handlers the back end
 * installs. With a handler, a size or full-screen request leaves the stored value alone until the
 * back end reports back through setSize or reportFullScreen; without one, the request is stored
 * directly.
 */
#include "Screen.h"

#include <cmath>

#include "platform/core/Log.h"

namespace {
int g_width = 1280;
int g_height = 720;
float g_dpi = 96.0f;
bool g_fullScreen = false;
Screen::FullScreenHandler g_handler = nullptr;
Screen::ResolutionHandler g_resolutionHandler = nullptr;
Screen::CursorHandler g_cursorHandler = nullptr;
bool g_cursorVisible = true;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return g_dpi; }
bool Screen::fullScreen() { return g_fullScreen; }

void Screen::setFullScreen(bool on) {
    // The handler may refuse or finish later, so the flag waits for reportFullScreen.
    if (g_handler) g_handler(on);
    else g_fullScreen = on;
}

void Screen::setSize(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        Log::warningf("Screen: ignoring size {}x{}", widthPixels, heightPixels);
        return;
    }
    g_width = widthPixels;
    g_height = heightPixels;
}

void Screen::setDpi(float dpi) {
    // Written as a negated comparison so that NaN fails it too; isfinite then turns away infinity.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        Log::warningf("Screen: ignoring dpi {}", dpi);
        return;
    }
    g_dpi = dpi;
}

void Screen::setFullScreenHandler(FullScreenHandler handler) { g_handler = handler; }
void Screen::setResolutionHandler(ResolutionHandler handler) { g_resolutionHandler = handler; }
void Screen::setCursorHandler(CursorHandler handler) { g_cursorHandler = handler; }
bool Screen::cursorVisible() { return g_cursorVisible; }

void Screen::setCursorVisible(bool visible) {
    if (visible == g_cursorVisible) return;
    // Stored before the handler runs, so a handler that asks cursorVisible() sees the new value.
    g_cursorVisible = visible;
    if (g_cursorHandler) g_cursorHandler(visible);
}

void Screen::setResolution(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        Log::warningf("Screen: ignoring resolution {}x{}", widthPixels, heightPixels);
        return;
    }
    if (g_resolutionHandler) g_resolutionHandler(widthPixels, heightPixels);
    else setSize(widthPixels, heightPixels);
}
void Screen::reportFullScreen(bool on) { g_fullScreen = on; }

void Screen::reset() {
    g_width = 1280;
    g_height = 720;
    g_dpi = 96.0f;
    g_fullScreen = false;
    g_cursorVisible = true;
    g_handler = nullptr;
}
