#pragma once
// The screen the game draws on, as the back end reports it. Screen points are in
// pixels with the origin at the bottom-left and y up (as touches report them).
class Screen {
public:
    static int width();    ///< pixels
    static int height();   ///< pixels
    static float dpi();    ///< dots per inch; 96 when the back end cannot tell
    static bool fullScreen();
    /// Asks the window to enter or leave full screen (no effect headless).
    static void setFullScreen(bool on);
    /// Asks for a window of width × height pixels (in full screen: the size it
    /// returns to when leaving it). Headless, the size is simply taken.
    static void setResolution(int widthPixels, int heightPixels);

    /// The mouse pointer drawn over the window (no effect headless beyond the flag).
    static bool cursorVisible();
    static void setCursorVisible(bool visible);

    // Back ends.
    static void setSize(int widthPixels, int heightPixels);
    static void setDpi(float dpi);
    /// The back end's full-screen switch; called by setFullScreen.
    using FullScreenHandler = void (*)(bool on);
    static void setFullScreenHandler(FullScreenHandler handler);
    using ResolutionHandler = void (*)(int widthPixels, int heightPixels);
    static void setResolutionHandler(ResolutionHandler handler);
    using CursorHandler = void (*)(bool visible);
    static void setCursorHandler(CursorHandler handler);
    static void reportFullScreen(bool on);
    /// 1280 × 720 at 96 dpi, windowed (tests).
    static void reset();
};
