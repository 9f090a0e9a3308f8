#pragma once
// The commands that open a window. They live in the pellimore-window executable,
// which links the window, sound, font and image libraries; `pellimore` itself
// links none of them (so the headless commands start fast) and hands these
// commands over to pellimore-window, found next to it (see launcher/).
namespace WindowCommands {
inline constexpr const char* WINDOW_EXECUTABLE = "pellimore-window";
inline constexpr const char* GALLERY = "gallery";
inline constexpr const char* GAME_SUMMARY =
    "play in a window (--level W-L, --demo, --screenshot FILE --frames N, --replay FILE, "
    "--frame-times FILE, --cloud-dir DIR, --profile desktop|phone|tv)";
inline constexpr const char* GALLERY_SUMMARY =
    "gallery DIR: pictures of every level, the panels and the demo (--check FILE...)";
}  // namespace WindowCommands
