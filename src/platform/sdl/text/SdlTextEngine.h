#pragma once
// Text on SDL_ttf (FreeType + HarfBuzz): lays out rich text for the widgets
// (TextEngine) and draws plain runs for the drawing device (TextDrawer).
// Each string is split into runs per script and per font (see ScriptRuns.h),
// shaped with the run's script, wrapped at spaces (and between CJK
// characters) and drawn as textures on the device, cached per
// (device, text, font, pixel size).
//
//   SdlTextEngine text;          // after SDL is up; needs no window
//   text.install();              // TextEngine::current() and TextDrawer::current()
//   device.drawText({"日本語", "", 24, Color::white(), {10, 10}, "ja"});
//
// install() makes it the engine of both hooks until uninstall() or destruction.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/TextDrawer.h"
#include "platform/sdl/text/FontChain.h"
#include "platform/widgets/TextEngine.h"

class SdlTextEngine : public TextEngine, public TextDrawer {
public:
    explicit SdlTextEngine(std::vector<std::string> fontDirectories = FontChain::DefaultSearchDirectories());
    ~SdlTextEngine() override;

    /// A new engine on the default font folders, already installed; nullptr when
    /// SDL_ttf cannot start (logged).
    static std::unique_ptr<SdlTextEngine> create();

    void install();
    void uninstall();

    FontChain& fonts() { return fonts_; }

    // TextEngine
    TextLayout layout(const std::vector<RichTextSpan>& spans, const TextLayoutSettings& settings) override;
    void draw(RenderDevice& device, const TextLayout& layout, Vector2 topLeft, float scale, Color tint) override;

    // TextDrawer
    float drawText(RenderDevice& device, const TextRun& run) override;
    Vector2 measureText(const TextRun& run) override;

    /// Font runs of one string (script and fallback split) with the faces chosen.
    std::vector<FontRun> fontRuns(std::string_view utf8, std::string_view language, int* missing = nullptr);

    /// Cached textures (for tests and benchmarks).
    int cachedTextureCount() const { return static_cast<int>(cache_.size()); }
    /// Textures rasterised since start (cache misses).
    long long rasterisedCount() const { return rasterised_; }

private:
    struct Piece;
    struct CachedTexture {
        TextureId texture = 0;
        int width = 0;
        int height = 0;
        int offsetX = 0;  ///< where the inked box starts inside the run's line box, pixels
        int offsetY = 0;
        std::list<std::string>::iterator lru;
    };
    std::vector<Piece> piecesOf(const RichTextSpan& span, const std::string& language, int& missing);
    Vector2 measure(const std::string& text, FontFace face, Script script, int pixelSize);
    const CachedTexture* texture(RenderDevice& device, const std::string& text, FontFace face, Script script,
                                 int pixelSize);

    FontChain fonts_;
    std::uint64_t cacheDevice_ = 0;
    std::unordered_map<std::string, CachedTexture> cache_;
    std::list<std::string> lru_;  ///< most recently used first
    long long rasterised_ = 0;
    bool installed_ = false;
};
