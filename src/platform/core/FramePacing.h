#pragma once
// How fast the desktop loop presents frames: a target frame rate the loop
// keeps to by sleeping out the rest of each frame, and whether presenting
// waits for the display's vertical sync. The game sets them once at start;
// the window's loop reads them every frame.
class FramePacing {
public:
    /// Frames per second; 0 = no target (vertical sync or the loop's own cap paces it).
    /// A negative or absurd rate is refused with a warning.
    static void setTargetFrameRate(int framesPerSecond);
    static int targetFrameRate();
    /// Display refreshes per presented frame: 0 = vertical sync off, 1 = on (the default).
    static void setVSyncCount(int count);
    static int vSyncCount();
};
