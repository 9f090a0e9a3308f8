/*
 * Keeps the engine pointer that widgets share, and lays out single strings through the engine's
 * own layout method.
 */
#include "platform/widgets/TextEngine.h"

namespace {
TextEngine* currentEngine = nullptr;
}

TextEngine* TextEngine::current() { return currentEngine; }
// Stores a bare pointer without taking ownership, so the engine must stay alive until another one
// or nullptr is set.
void TextEngine::setCurrent(TextEngine* engine) { currentEngine = engine; }

TextLayout TextEngine::layoutString(std::string_view text, float size, Color color, std::string language,
                                    bool richText) {
    std::vector<RichTextSpan> spans;
    if (richText) spans = RichText::Parse(text, size, color);
    else if (!text.empty()) spans.push_back({std::string(text), size, color});
    TextLayoutSettings settings;
    settings.language = std::move(language);
    return layout(spans, settings);
}
