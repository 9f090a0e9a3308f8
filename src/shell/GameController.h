#pragma once
// The application controller, as the level reaches it: the world's music and
// the music's low-pass filter. The rest of the controller (back button, quit,
// version check, cloud notifications) comes later.
class GameController {
public:
    /// Starts the music playlist of world 1..3 ("World 1" …) unless it already plays;
    /// world 0 (a test level) keeps whatever plays.
    static void initMusic(int worldNo);
    /// Muffles the music (true) while a window covers the level, or clears it.
    static void setLowpassMusicFilter(bool on);
};
