#pragma once
// A text label. The text may carry rich-text tags (see RichText.h); fonts,
// scripts and fallback between fonts are the TextEngine's business. Sizes are
// in canvas units; the label lays out in its rect's width and draws at the
// on-screen size.
#include <string>

#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutMath.h"
#include "platform/widgets/TextEngine.h"

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

class Text : public Graphic {
public:
    std::string text;                ///< UTF-8, tags allowed when supportRichText
    float fontSize = 14.0f;          ///< canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1.0f;
    /// Language code of the text ("ja", "zh-TW", …); empty = the game's current language.
    std::string language;

    Text();

    /// Width the text needs on one line per paragraph, canvas units.
    float preferredWidth();
    /// Height the text needs when wrapped to the rect's width, canvas units.
    float preferredHeight();
    /// The layout for the current settings and rect width (cached).
    const TextLayout& currentLayout();

    void draw(RenderDevice& device, const WidgetDrawContext& ctx) override;

private:
    struct Key {
        std::string text;
        float fontSize = 0, width = 0, lineSpacing = 0;
        int alignment = 0;
        bool rich = false, wrap = false;
        Color color;
        std::string language;
        TextEngine* engine = nullptr;
        bool operator==(const Key&) const = default;
    };
    const TextLayout& layoutFor(float width, bool wrap, Key& cacheKey, TextLayout& cache);

    Key key_;
    TextLayout layout_;
    Key unwrappedKey_;
    TextLayout unwrapped_;
    /// The rect frame's scale at the last draw, and the last one that held for
    /// two draws in a row (0: none yet): while the scale animates the text is
    /// drawn from the raster of that resting scale (1 before any rest).
    float lastFrameScale_ = -1.0f;
    float restingFrameScale_ = 0.0f;
};
