/*
 * Finds one font file per writing system and opens it on demand in two forms: a small probe font
 * that answers which characters a face has, and fonts at requested pixel sizes. The constructor
 * only looks for the files; probeOf opens a face at its first use, and available, covers and font
 * go through it, so a face that fails there is unavailable to all three. The class owns its fonts
 * and closes them before it shuts SDL_ttf down.
 */
#include "platform/sdl/text/FontChain.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Assets.h"

namespace {
/// Sized fonts kept open; beyond this the cache is emptied (sizes rarely vary that much).
constexpr size_t MAX_SIZED_FONTS = 48;
// Whether a glyph exists does not depend on the size, so one small size serves all coverage
// queries.
constexpr int PROBE_SIZE = 16;
}  // namespace

std::vector<std::string> FontChain::DefaultSearchDirectories() {
    return {Assets::path("fonts"), "/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"};
}

FontChain::FaceFile FontChain::FileOf(FontFace face) {
    switch (face) {
        case FontFace::Sans: return {"NotoSans-Regular.ttf", 0};
        case FontFace::Thai: return {"NotoSansThai-Regular.ttf", 0};
        case FontFace::CjkJP: return {"NotoSansCJK-Regular.ttc", 0};
        case FontFace::CjkKR: return {"NotoSansCJK-Regular.ttc", 1};
        case FontFace::CjkSC: return {"NotoSansCJK-Regular.ttc", 2};
        case FontFace::CjkTC: return {"NotoSansCJK-Regular.ttc", 3};
    }
    return {"NotoSans-Regular.ttf", 0};
}

FontChain::FontChain(std::vector<std::string> searchDirectories) {
    if (TTF_Init() != 0) {
        Log::errorf("FontChain: SDL_ttf failed to start: {}", TTF_GetError());
        return;
    }
    ttfReady_ = true;
    for (int i = 0; i < FONT_FACE_COUNT; ++i) {
        FaceFile f = FileOf(static_cast<FontFace>(i));
        Face& face = faces_[i];
        face.index = f.index;
        for (const std::string& dir : searchDirectories) {
            std::error_code ec;
            std::filesystem::path p = std::filesystem::path(dir) / f.file;
            // The first directory with the file wins. A directory that cannot be read counts as
            // not having it, since the error code keeps the check from throwing.
            if (std::filesystem::is_regular_file(p, ec)) {
                face.path = p.string();
                break;
            }
        }
        if (face.path.empty()) {
            std::string dirs;
            for (const auto& d : searchDirectories) dirs += (dirs.empty() ? "" : ", ") + d;
            Log::errorf("FontChain: font file {} not found (looked in {}); its characters fall back to other fonts",
                        f.file, dirs);
        }
    }
}

TTF_Font* FontChain::probeOf(FontFace which) const {
    Face& face = faces_[static_cast<int>(which)];
    if (face.opened) return face.probe;
    // Set before the attempt, so a face that fails is neither opened nor logged again.
    face.opened = true;
    if (face.path.empty()) return nullptr;
    face.probe = TTF_OpenFontIndex(face.path.c_str(), PROBE_SIZE, face.index);
    if (!face.probe) {
        Log::errorf("FontChain: cannot open font {} (face {}): {}", face.path, face.index, TTF_GetError());
        face.path.clear();
        return nullptr;
    }
    // Complex scripts need HarfBuzz inside SDL_ttf; without it Thai marks collide.
    if (which == FontFace::Thai && TTF_SetFontScriptName(face.probe, "Thai") != 0)
        Log::warning("FontChain: this SDL_ttf shapes no scripts (built without HarfBuzz); Thai is drawn unshaped");
    return face.probe;
}

FontChain::~FontChain() {
    for (auto& [key, f] : sized_) TTF_CloseFont(f);
    for (Face& face : faces_)
        if (face.probe) TTF_CloseFont(face.probe);
    if (ttfReady_) TTF_Quit();
}

bool FontChain::available(FontFace face) const { return probeOf(face) != nullptr; }

const std::string& FontChain::path(FontFace face) const { return faces_[static_cast<int>(face)].path; }

bool FontChain::covers(FontFace face, char32_t cp) {
    TTF_Font* probe = probeOf(face);
    if (!probe) return false;
    // The face fills the upper 32 bits and the character the lower: face 1 with U+0E01 gives
    // 0x100000E01. Negative answers are cached too.
    std::uint64_t key = (static_cast<std::uint64_t>(face) << 32) | cp;
    auto it = coverage_.find(key);
    if (it != coverage_.end()) return it->second;
    bool has = TTF_GlyphIsProvided32(probe, static_cast<Uint32>(cp)) != 0;
    coverage_.emplace(key, has);
    return has;
}

TTF_Font* FontChain::font(FontFace face, int pixelSize) {
    if (!probeOf(face)) return nullptr;
    const Face& f = faces_[static_cast<int>(face)];
    // Clamped before the key is made, so 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(static_cast<int>(face), pixelSize);
    if (auto it = sized_.find(key); it != sized_.end()) return it->second;
    // Emptying the cache closes fonts returned earlier, so a caller has to ask again for a font
    // instead of keeping the pointer across calls.
    if (sized_.size() >= MAX_SIZED_FONTS) {
        for (auto& [k, open] : sized_) TTF_CloseFont(open);
        sized_.clear();
    }
    TTF_Font* opened = TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
    if (!opened) {
        Log::errorf("FontChain: cannot open font {} at {} px: {}", f.path, pixelSize, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontDirection(opened, TTF_DIRECTION_LTR);
    sized_.emplace(key, opened);
    return opened;
}
