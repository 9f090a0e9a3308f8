#pragma once
// Text on SDL_ttf (FreeType + HarfBuzz): lays out rich text for the widgets
// (TextEngine) and draws plain runs for the drawing device (TextDrawer).
// Each string is split into runs per script and per font (see ScriptRuns.h),
// shaped with the run's script, wrapped at spaces (and between CJK
// characters) and drawn as textures on the device, cached per
// (device, text, font, pixel size); runs made only of digits and separators
// (timers, counters) are drawn from cached single glyphs instead. On devices that update parts of a texture
// the cached runs share a few atlas pages, so a screen of labels is one batch.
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
    void drawScaled(RenderDevice& device, const TextLayout& layout, Vector2 topLeft, float scale, float rasterScale,
                    Color tint) override;

    // TextDrawer
    float drawText(RenderDevice& device, const TextRun& run) override;
    Vector2 measureText(const TextRun& run) override;

    /// Font runs of one string (script and fallback split) with the faces chosen.
    std::vector<FontRun> fontRuns(std::string_view utf8, std::string_view language, int* missing = nullptr);

    /// Cached rasterised runs (for tests and benchmarks).
    int cachedTextureCount() const { return static_cast<int>(cache_.size()); }
    /// Atlas pages made on the current device (0 when it keeps one texture per run).
    int atlasPageCount() const { return static_cast<int>(pages_.size()); }
    /// Textures rasterised since start (cache misses).
    long long rasterisedCount() const { return rasterised_; }

private:
    struct Piece;
    struct CachedTexture {
        TextureId texture = 0;  ///< an atlas page's or the run's own
        DeviceRect uv{0, 0, 1, 1};  ///< the run's part of texture
        int page = -1;  ///< index into pages_, or -1 for a texture of its own
        int width = 0;
        int height = 0;
        int offsetX = 0;  ///< where the inked box starts inside the run's line box, pixels
        int offsetY = 0;
        int advance = 0;  ///< pen advance of a single glyph drawn on its own, pixels
        std::list<std::string>::iterator lru;
    };
    /// Rows ("shelves") of runs packed left to right.
    struct Shelf {
        int y = 0;
        int height = 0;
        int nextX = 0;
    };
    struct AtlasPage {
        TextureId texture = 0;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        long long lastUse = 0;  ///< useTick_ when a run on it was last drawn
        std::vector<std::string> keys;  ///< runs placed on it
    };
    /// Puts width × height pixels on an atlas page; false when the device cannot.
    bool placeInAtlas(RenderDevice& device, CachedTexture& t, const std::uint8_t* pixels);
    /// Empties the page drawn longest ago and forgets the runs on it.
    int reclaimPage(RenderDevice& device);
    /// Draws a run of digits and separators glyph by glyph from cached glyphs, so a
    /// counting timer never rasterises or uploads anything after its first second.
    /// Glyph by glyph from origin, each raster stretched by stretch (1: pixel exact).
    void drawGlyphWise(RenderDevice& device, const TextLayoutRun& run, FontFace face, Script script, int px,
                       Vector2 origin, Color color, float stretch);
    std::vector<Piece> piecesOf(const RichTextSpan& span, const std::string& language, int& missing);
    Vector2 measure(const std::string& text, FontFace face, Script script, int pixelSize);
    const CachedTexture* texture(RenderDevice& device, const std::string& text, FontFace face, Script script,
                                 int pixelSize);

    FontChain fonts_;
    std::uint64_t cacheDevice_ = 0;
    std::unordered_map<std::string, CachedTexture> cache_;
    std::list<std::string> lru_;  ///< most recently used first
    std::vector<AtlasPage> pages_;
    bool atlasRefused_ = false;  ///< the device cannot update part of a texture
    long long useTick_ = 0;
    long long rasterised_ = 0;
    bool installed_ = false;
    std::string keyScratch_;  ///< texture()'s cache key, reused
};
