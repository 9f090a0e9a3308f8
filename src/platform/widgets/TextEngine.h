#pragma once
// Text measurement and drawing as the widgets (and anything else that shows
// text: the demo scene, benchmarks) call it. The desktop back end implements
// it with SDL_ttf and a font chain per script (platform/sdl/text/SdlTextEngine.h),
// which also serves the drawing device's TextDrawer hook.
//
// Layout happens in canvas units (1 unit = 1 pixel at scale 1); drawing takes
// the on-screen scale so glyphs are rasterised at the size they are shown.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderDevice.h"
#include "platform/widgets/LayoutMath.h"
#include "platform/widgets/RichText.h"

/// One shaped stretch of text: a single font, size, colour and script.
struct TextLayoutRun {
    std::string text;  ///< UTF-8
    int face = 0;      ///< engine's font id
    int script = 0;    ///< engine's script id (shaping)
    float size = 0.0f; ///< font size, canvas units
    Color color;
    Vector2 position;  ///< top-left from the layout's top-left, y down, canvas units
    Vector2 extent;    ///< width and line height, canvas units
};

struct TextLayout {
    std::vector<TextLayoutRun> runs;
    Vector2 size;         ///< width of the widest line, total height; canvas units
    int lineCount = 0;
    int missingGlyphs = 0;  ///< characters no font in the chain has
};

struct TextLayoutSettings {
    /// Width of the box lines are aligned in; with wrap, lines break to fit it.
    float boxWidth = 0.0f;
    bool wrap = false;
    /// Horizontal placement of each line in the box (only the x part is used).
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;  ///< multiple of the font's line height
    /// Language of the text ("ja", "zh-TW", …): picks the CJK face for Han
    /// characters. Empty: the engine's default language.
    std::string language;
};

class TextEngine {
public:
    virtual ~TextEngine() = default;

    /// Lays styled spans out into lines of runs. Never fails: characters no
    /// font provides are counted in missingGlyphs and drawn by the first font.
    virtual TextLayout layout(const std::vector<RichTextSpan>& spans, const TextLayoutSettings& settings) = 0;

    /// Draws a layout onto device with its top-left at topLeft (device pixels:
    /// origin top-left, y down); every canvas unit becomes `scale` pixels.
    /// tint multiplies every run's colour (its alpha fades the whole text).
    virtual void draw(RenderDevice& device, const TextLayout& layout, Vector2 topLeft, float scale, Color tint) = 0;
    /// As draw, with the glyphs rasterised for rasterScale and stretched to
    /// scale: a label whose scale animates (a window popping in) keeps the one
    /// raster of its resting size instead of a new one per frame. Engines that
    /// rasterise nothing draw at scale.
    virtual void drawScaled(RenderDevice& device, const TextLayout& layout, Vector2 topLeft, float scale,
                            float rasterScale, Color tint) {
        (void)rasterScale;
        draw(device, layout, topLeft, scale, tint);
    }

    /// Language used when a layout names none (the game's current language).
    virtual void setDefaultLanguage(std::string language) { defaultLanguage_ = std::move(language); }
    const std::string& defaultLanguage() const { return defaultLanguage_; }

    /// Convenience: plain (or marked-up) text in one colour, no wrap.
    TextLayout layoutString(std::string_view text, float size, Color color, std::string language = {},
                            bool richText = true);

    /// The engine widgets use; nullptr until a back end installs one (text then measures 0 and draws nothing).
    static TextEngine* current();
    static void setCurrent(TextEngine* engine);

protected:
    std::string defaultLanguage_;
};
