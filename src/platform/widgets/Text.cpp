/*
 * Measures a label through the current text engine and draws it at its on-screen scale. Both go
 * through layoutFor, which lays out again only when an input in the key has changed. The wrapped
 * and the one-line layout have separate caches, so asking for the preferred width doesn't throw
 * away the layout being drawn. Horizontal alignment is part of the layout; draw adds the vertical
 * one.
 */
#include "platform/widgets/Text.h"

#include "platform/core/Log.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"

Text::Text() { raycastTarget = false; }

// The result refers to cache itself, so a later call with the same cache and changed inputs
// overwrites it. A new field that affects layout must go into both the comparison and the key, or
// labels keep a stale layout.
const TextLayout& Text::layoutFor(float width, bool wrap, Key& cacheKey, TextLayout& cache) {
    TextEngine* engine = TextEngine::current();
    // Compared in place: building a key (two string copies) for every label on
    // every frame cost more than drawing it.
    if (cacheKey.engine == engine && cacheKey.fontSize == fontSize && cacheKey.width == width &&
        cacheKey.lineSpacing == lineSpacing && cacheKey.alignment == static_cast<int>(alignment) &&
        cacheKey.rich == supportRichText && cacheKey.wrap == wrap && cacheKey.color == color && cacheKey.text == text &&
        cacheKey.language == language)
        return cache;
    const int align = static_cast<int>(alignment);
    // Stored before the engine check, so the empty layout is cached too; the engine pointer is in
    // the key, so installing one later forces a real layout.
    cacheKey = Key{text, fontSize, width, lineSpacing, align, supportRichText, wrap, color, language, engine};
    cache = TextLayout{};
    if (!engine) {
        static bool warned = false;
        if (!warned && !text.empty()) {
            warned = true;
            Log::warning("Text: no text engine installed; labels measure 0 and draw nothing");
        }
        return cache;
    }
    std::vector<RichTextSpan> spans;
    if (supportRichText) spans = RichText::Parse(text, fontSize, color);
    else if (!text.empty()) spans.push_back({text, fontSize, color});
    TextLayoutSettings s;
    s.boxWidth = width;
    s.wrap = wrap;
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.language = language;
    cache = engine->layout(spans, s);
    return cache;
}

const TextLayout& Text::currentLayout() {
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rectInParent().width : 0.0f;
    return layoutFor(width, horizontalOverflow == HorizontalWrapMode::Wrap, key_, layout_);
}

float Text::preferredWidth() { return layoutFor(0.0f, false, unwrappedKey_, unwrapped_).size.x; }

float Text::preferredHeight() { return currentLayout().size.y; }

void Text::draw(RenderDevice& device, const WidgetDrawContext& ctx) {
    TextEngine* engine = TextEngine::current();
    RectTransform* rt = rectTransform();
    if (!engine || !rt || text.empty()) return;
    const TextLayout& layout = currentLayout();
    // Run colours already carry `color`; the tint adds the state look and the fade.
    Color runTint{stateTint().r, stateTint().g, stateTint().b, stateTint().a * Mathf::Clamp01(ctx.alpha)};
    if (runTint.a <= 0.0f) return;
    Rect local;
    RectFrame f;
    rt->cachedRect(local, f);
    // With 100 units of height, 40 of text and a fraction of 0.5, the text starts 30 below the top
    // edge. Text taller than the rect makes spare negative and starts above it.
    float spare = local.height - layout.size.y;
    float top = local.yMax() - spare * AnchorFractionY(alignment);
    Vector2 canvasTopLeft = f.apply(Vector2{local.x, top});
    Vector2 screen{canvasTopLeft.x * ctx.canvasScale, canvasTopLeft.y * ctx.canvasScale};
    const float frameScale = f.scale.y;
    // Compared before lastFrameScale_ is overwritten: scales 0.5, 0.8, 1, 1 set the resting scale
    // only at the fourth draw.
    if (frameScale == lastFrameScale_) restingFrameScale_ = frameScale;
    lastFrameScale_ = frameScale;
    const float resting = restingFrameScale_ > 0.0f ? restingFrameScale_ : 1.0f;
    const float scale = frameScale * ctx.canvasScale;
    // Canvas y runs up and device y down, hence the subtraction from the target height.
    engine->drawScaled(device, layout, {screen.x, ctx.targetHeight - screen.y}, scale, resting * ctx.canvasScale,
                       runTint);
}
