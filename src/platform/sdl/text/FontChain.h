#pragma once
// The fonts text is drawn with, one face per writing system, and the sized
// SDL_ttf fonts opened from them. Files are looked for in the search
// directories in order (by default the game's assets/fonts, then Debian's Noto
// folders). A face whose file is missing logs an error naming the file; its
// characters then fall back to the other faces. A face's file is opened the
// first time a character is looked up in it (the CJK collection takes tens of
// milliseconds to open, and a Latin-only screen never needs it).
//
//   Sans   NotoSans-Regular.ttf         Latin (with Czech, Polish, Hungarian, Turkish letters), Cyrillic, Greek
//   Thai   NotoSansThai-Regular.ttf     Thai (shaped with the script set to "Thai")
//   CjkJP  NotoSansCJK-Regular.ttc #0   Japanese
//   CjkKR  NotoSansCJK-Regular.ttc #1   Korean
//   CjkSC  NotoSansCJK-Regular.ttc #2   Simplified Chinese
//   CjkTC  NotoSansCJK-Regular.ttc #3   Traditional Chinese
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/text/ScriptRuns.h"

typedef struct _TTF_Font TTF_Font;

class FontChain {
public:
    struct FaceFile {
        std::string file;  ///< file name
        long index = 0;    ///< face inside a collection
    };

    /// Debian's and the game's font folders.
    static std::vector<std::string> DefaultSearchDirectories();
    static FaceFile FileOf(FontFace face);

    explicit FontChain(std::vector<std::string> searchDirectories = DefaultSearchDirectories());
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    /// SDL_ttf could start (false: nothing can be measured or drawn).
    bool ready() const { return ttfReady_; }
    bool available(FontFace face) const;
    /// Full path of the face's file; "" when it was not found.
    const std::string& path(FontFace face) const;
    /// Whether the face has a glyph for cp (false for a missing face).
    bool covers(FontFace face, char32_t cp);
    /// The face opened at a pixel size (1 … 512), or nullptr when unavailable.
    TTF_Font* font(FontFace face, int pixelSize);

private:
    struct Face {
        std::string path;
        long index = 0;
        TTF_Font* probe = nullptr;  ///< for coverage queries, opened on first use
        bool opened = false;        ///< probe tried (a failure is logged once)
    };
    /// The face's probe, opening it the first time; nullptr when unavailable.
    TTF_Font* probeOf(FontFace face) const;
    mutable Face faces_[FONT_FACE_COUNT];
    std::map<std::pair<int, int>, TTF_Font*> sized_;
    std::unordered_map<std::uint64_t, bool> coverage_;
    bool ttfReady_ = false;
};
